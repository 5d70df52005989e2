#include "arithmetic/thermistor.h"

#include "arithmetic/error.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace arithmetic {

namespace {

constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Each formula clears the flags when it begins, so a check point sees what
// was raised since then.
void beginFormula() noexcept { std::feclearexcept(FE_ALL_EXCEPT); }

void checkPoint(ArithmeticOperation operation)
{
    if (std::fetestexcept(kFaultFlags) != 0)
        throw ArithmeticError(ArithmeticErrorKind::FloatingPointFault, operation);
}

Value roundToValue(double r, ArithmeticOperation operation)
{
    // nearbyint honours the default rounding mode (ties to even) and, unlike
    // rint, raises no inexact flag.
    const double whole = std::nearbyint(r);
    constexpr double lowest = std::numeric_limits<Value>::min();
    constexpr double highest = std::numeric_limits<Value>::max();
    if (!(whole >= lowest && whole <= highest))
        throw ArithmeticError(ArithmeticErrorKind::Overflow, operation);
    return static_cast<Value>(whole);
}

} // namespace

Value RealToValue(double r) { return roundToValue(r, ArithmeticOperation::RealToValue); }

Value FahrenheitToCelsius(Value t)
{
    beginFormula();
    const int u = t - kFahrenheitOffset;
    if (u < std::numeric_limits<Value>::min())
        throw ArithmeticError(ArithmeticErrorKind::Overflow, ArithmeticOperation::FahrenheitToCelsius);
    const double q = u / kDegreesFPerC;
    checkPoint(ArithmeticOperation::FahrenheitToCelsius);
    return roundToValue(q, ArithmeticOperation::FahrenheitToCelsius);
}

Value CelsiusToFahrenheit(Value t)
{
    beginFormula();
    const double r = t * kDegreesFPerC + kFahrenheitOffset;
    checkPoint(ArithmeticOperation::CelsiusToFahrenheit);
    return roundToValue(r, ArithmeticOperation::CelsiusToFahrenheit);
}

Value SensorResistance(Value t)
{
    beginFormula();
    const double s = t + kKelvinOffset;
    const double a = 1.0 / s;
    const double c = 1.0 / kKelvinOffset;
    const double d = a - c;
    const double x = d * kBeta;
    checkPoint(ArithmeticOperation::SensorResistance);
    const double p = std::pow(kPowerBase, x);
    const double r = p * kResistanceAtZero;
    // The power's own overflow flag counts here, after the multiplication.
    checkPoint(ArithmeticOperation::SensorResistance);
    return roundToValue(r, ArithmeticOperation::SensorResistance);
}

} // namespace arithmetic
