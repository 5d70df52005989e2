#include "arithmetic/boundaries.h"

#include "arithmetic/error.h"
#include "arithmetic/thermistor.h"

namespace arithmetic {

namespace {

constexpr Value kLowest = std::numeric_limits<Value>::min();
constexpr Value kHighest = std::numeric_limits<Value>::max();

bool succeeds(Value (*operation)(Value), Value argument)
{
    try {
        (void)operation(argument);
        return true;
    } catch (const ArithmeticError &) {
        return false;
    }
}

// The scale conversions are monotonic, so the arguments they convert are
// the run around 0 that ends at the first failure on either side; walking
// out to it spares an error for every argument beyond.
Range convertibleAroundZero(Value (*conversion)(Value))
{
    Range run;
    for (int t = 0; t <= kHighest && succeeds(conversion, static_cast<Value>(t)); ++t)
        run.add(static_cast<Value>(t));
    for (int t = -1; t >= kLowest && succeeds(conversion, static_cast<Value>(t)); --t)
        run.add(static_cast<Value>(t));
    return run;
}

} // namespace

Boundaries sweep()
{
    Boundaries found;
    for (int t = kLowest; t <= kHighest; ++t) {
        const auto celsius = static_cast<Value>(t);
        try {
            (void)SensorResistance(celsius);
        } catch (const ArithmeticError &error) {
            found.celsius.any.add(celsius);
            (error.kind() == ArithmeticErrorKind::Overflow ? found.celsius.tooHigh : found.celsius.fault).add(celsius);
        }
    }
    found.convertibleF = convertibleAroundZero(&FahrenheitToCelsius);
    for (int t = kLowest; t <= kHighest; ++t) {
        const auto fahrenheit = static_cast<Value>(t);
        if (!found.convertibleF.contains(fahrenheit)) {
            found.fahrenheit.any.add(fahrenheit);
            continue;
        }
        // The same Celsius temperature fails the same way.
        const Value celsius = FahrenheitToCelsius(fahrenheit);
        if (found.celsius.tooHigh.contains(celsius))
            found.fahrenheit.tooHigh.add(fahrenheit);
        else if (found.celsius.fault.contains(celsius))
            found.fahrenheit.fault.add(fahrenheit);
        else
            continue;
        found.fahrenheit.any.add(fahrenheit);
    }
    found.convertibleC = convertibleAroundZero(&CelsiusToFahrenheit);
    return found;
}

} // namespace arithmetic
