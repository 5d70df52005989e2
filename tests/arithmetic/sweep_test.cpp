// Every 16-bit argument of every numeric operation, against an independent
// evaluation in long double and against the failure ranges the operations
// are documented to have; and the failure-limit finder against those ranges.

#include "arithmetic/boundaries.h"
#include "arithmetic/thermistor.h"

#include "expect.h"

#include <cmath>
#include <limits>
#include <ostream>

namespace arithmetic {

// Found by argument-dependent lookup, for readable failures.
void PrintTo(const Range &range, std::ostream *os) { *os << range.lowest << ".." << range.highest; }

namespace checks {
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
constexpr Range kFaultC{.lowest = -273, .highest = -269};
constexpr Range kTooHighC{.lowest = -268, .highest = -32};
// Calculated from °F, through FahrenheitToCelsius.
constexpr Range kFaultF{.lowest = -460, .highest = -452};
constexpr Range kTooHighF{.lowest = -451, .highest = -25};
// The arguments each scale conversion converts.
constexpr Range kConvertibleF{.lowest = -32736, .highest = kHighest};
constexpr Range kConvertibleC{.lowest = -18222, .highest = 18186};

Outcome documentedFailure(int t)
{
    if (kFaultC.contains(static_cast<Value>(t)))
        return FloatingPointFault;
    if (kTooHighC.contains(static_cast<Value>(t)))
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
        const bool fahrenheitFails = !kConvertibleF.contains(v);
        const bool celsiusFails = !kConvertibleC.contains(v);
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
        const Outcome actual = outcomeOf([&] { return SensorResistance(FahrenheitToCelsius(static_cast<Value>(f))); });
        const auto v = static_cast<Value>(f);
        if (!kConvertibleF.contains(v) || kTooHighF.contains(v))
            ASSERT_EQ(actual, Outcome{Overflow}) << f << " °F";
        else if (kFaultF.contains(v))
            ASSERT_EQ(actual, Outcome{FloatingPointFault}) << f << " °F";
        else
            ASSERT_TRUE(std::holds_alternative<Value>(actual)) << f << " °F";
    }
    EXPECT_EQ(SensorResistance(FahrenheitToCelsius(-24)), 32450);
    EXPECT_EQ(SensorResistance(FahrenheitToCelsius(1276)), 1);
    EXPECT_EQ(SensorResistance(FahrenheitToCelsius(1277)), 0);
}

TEST(SweepTest, FailureLimitsFoundAreTheDocumentedOnes)
{
    const Boundaries found = sweep();
    EXPECT_EQ(found.celsius.fault, kFaultC);
    EXPECT_EQ(found.celsius.tooHigh, kTooHighC);
    EXPECT_EQ(found.celsius.any, (Range{.lowest = kFaultC.lowest, .highest = kTooHighC.highest}));
    EXPECT_EQ(found.celsius.computedFrom(), -31);
    EXPECT_EQ(found.fahrenheit.fault, kFaultF);
    EXPECT_EQ(found.fahrenheit.tooHigh, kTooHighF);
    // Below the convertible range every temperature fails in the conversion.
    EXPECT_EQ(found.fahrenheit.any, (Range{.lowest = kLowest, .highest = kTooHighF.highest}));
    EXPECT_EQ(found.fahrenheit.computedFrom(), -24);
    EXPECT_EQ(found.convertibleF, kConvertibleF);
    EXPECT_EQ(found.convertibleC, kConvertibleC);
}

} // namespace
} // namespace checks
} // namespace arithmetic
