// Every 16-bit argument of every numeric operation, against an independent
// evaluation in long double and against the failure ranges the operations
// are documented to have.

#include "arithmetic/thermistor.h"

#include "expect.h"

#include <cmath>
#include <limits>

namespace arithmetic::testing {
namespace {

constexpr int kLowest = std::numeric_limits<Value>::min();
constexpr int kHighest = std::numeric_limits<Value>::max();

Outcome fitted(long double exact)
{
    const long double whole = std::nearbyintl(exact);
    if (whole < kLowest || whole > kHighest)
        return Overflow;
    return static_cast<Value>(whole);
}

Outcome modelResistance(int t)
{
    const long double s = t + 273.5L;
    const long double x = 3589.0L * (1.0L / s - 1.0L / 273.5L);
    const long double p = std::pow(static_cast<long double>(2.718), x);
    const long double r = p * 6064.0L;
    constexpr long double largestDouble = std::numeric_limits<double>::max();
    if (p > largestDouble || r > largestDouble)
        return FloatingPointFault;
    return fitted(r);
}

Outcome modelFahrenheitToCelsius(int t)
{
    if (t - 32 < kLowest)
        return Overflow;
    return fitted((t - 32) * 5.0L / 9.0L);
}

Outcome modelCelsiusToFahrenheit(int t) { return fitted(t * 9.0L / 5.0L + 32.0L); }

// The documented failure ranges, written out independently of both the
// model and the implementation.
Outcome documentedFailure(int t)
{
    if (t >= -273 && t <= -269)
        return FloatingPointFault;
    if (t >= -268 && t <= -32)
        return Overflow;
    return Value{};
}

TEST(SweepTest, SensorResistanceMatchesModelAndFailureTable)
{
    for (int t = kLowest; t <= kHighest; ++t) {
        const Outcome actual = outcomeOf([&] { return SensorResistance(static_cast<Value>(t)); });
        ASSERT_EQ(actual, modelResistance(t)) << t << " °C";
        const Outcome failure = documentedFailure(t);
        if (std::holds_alternative<ArithmeticErrorKind>(failure))
            ASSERT_EQ(actual, failure) << t << " °C";
        else
            ASSERT_TRUE(std::holds_alternative<Value>(actual)) << t << " °C";
    }
}

TEST(SweepTest, ResistanceNeverRisesWithTemperatureFromMinus31)
{
    Value previous = SensorResistance(-31);
    for (int t = -30; t <= kHighest; ++t) {
        const Value r = SensorResistance(static_cast<Value>(t));
        ASSERT_LE(r, previous) << t << " °C";
        previous = r;
    }
    EXPECT_EQ(previous, 0);
}

TEST(SweepTest, ScaleConversionsMatchModel)
{
    for (int t = kLowest; t <= kHighest; ++t) {
        const auto v = static_cast<Value>(t);
        ASSERT_EQ(outcomeOf([&] { return FahrenheitToCelsius(v); }), modelFahrenheitToCelsius(t)) << t;
        ASSERT_EQ(outcomeOf([&] { return CelsiusToFahrenheit(v); }), modelCelsiusToFahrenheit(t)) << t;
        const bool fahrenheitFails = t < -32736;
        const bool celsiusFails = t < -18222 || t > 18186;
        ASSERT_EQ(std::holds_alternative<ArithmeticErrorKind>(modelFahrenheitToCelsius(t)), fahrenheitFails) << t;
        ASSERT_EQ(std::holds_alternative<ArithmeticErrorKind>(modelCelsiusToFahrenheit(t)), celsiusFails) << t;
    }
}

TEST(SweepTest, RoundTripsBetweenTheScales)
{
    for (int c = -18204; c <= 18186; ++c)
        ASSERT_EQ(FahrenheitToCelsius(CelsiusToFahrenheit(static_cast<Value>(c))), c) << c << " °C";
    for (int c = -18222; c <= -18205; ++c)
        ASSERT_THROW((void)FahrenheitToCelsius(CelsiusToFahrenheit(static_cast<Value>(c))), ArithmeticError) << c;
    // Fahrenheit there and back moves by at most 1 °F, and only once.
    for (int f = -32736; f <= kHighest; ++f) {
        const Value back = CelsiusToFahrenheit(FahrenheitToCelsius(static_cast<Value>(f)));
        ASSERT_LE(std::abs(back - f), 1) << f << " °F";
        ASSERT_EQ(CelsiusToFahrenheit(FahrenheitToCelsius(back)), back) << f << " °F";
    }
}

TEST(SweepTest, FahrenheitCalculationFailsWhereDocumented)
{
    for (int f = kLowest; f <= kHighest; ++f) {
        const Outcome actual =
            outcomeOf([&] { return SensorResistance(FahrenheitToCelsius(static_cast<Value>(f))); });
        if (f < -32736 || (f >= -451 && f <= -25))
            ASSERT_EQ(actual, Outcome{Overflow}) << f << " °F";
        else if (f >= -460 && f <= -452)
            ASSERT_EQ(actual, Outcome{FloatingPointFault}) << f << " °F";
        else
            ASSERT_TRUE(std::holds_alternative<Value>(actual)) << f << " °F";
    }
    EXPECT_EQ(SensorResistance(FahrenheitToCelsius(-24)), 32450);
    EXPECT_EQ(SensorResistance(FahrenheitToCelsius(1276)), 1);
    EXPECT_EQ(SensorResistance(FahrenheitToCelsius(1277)), 0);
}

} // namespace
} // namespace arithmetic::testing
