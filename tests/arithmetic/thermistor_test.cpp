#include "arithmetic/error.h"
#include "arithmetic/thermistor.h"

#include "expect.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace arithmetic::checks {
namespace {

struct Case {
    int argument;
    Outcome expected;
};

std::string rowName(int argument) { return (argument < 0 ? "minus_" : "") + std::to_string(std::abs(argument)); }

class SensorResistanceTest : public testing::TestWithParam<Case> {};

TEST_P(SensorResistanceTest, MatchesReferenceTable)
{
    const Case &row = GetParam();
    EXPECT_EQ(outcomeOf([&] { return SensorResistance(static_cast<Value>(row.argument)); }), row.expected);
}

INSTANTIATE_TEST_SUITE_P(Reference, SensorResistanceTest,
                         testing::Values(Case{-32768, Value{0}}, Case{-274, Value{0}}, Case{-273, FloatingPointFault},
                                         Case{-269, FloatingPointFault}, Case{-268, Overflow}, Case{-32, Overflow},
                                         Case{-31, Value{32450}}, Case{-30, Value{30537}}, Case{-20, Value{17074}},
                                         Case{-10, Value{9977}}, Case{0, Value{6064}}, Case{10, Value{3817}},
                                         Case{20, Value{2480}}, Case{25, Value{2021}}, Case{37, Value{1270}},
                                         Case{50, Value{798}}, Case{85, Value{270}}, Case{100, Value{181}},
                                         Case{150, Value{58}}, Case{200, Value{24}}, Case{233, Value{14}},
                                         Case{300, Value{6}}, Case{691, Value{1}}, Case{692, Value{0}},
                                         Case{32767, Value{0}}),
                         [](const auto &row) { return rowName(row.param.argument); });

struct ScaleCase {
    int t;
    Outcome fahrenheitToCelsius;
    Outcome celsiusToFahrenheit;
};

class ScaleConversionTest : public testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleConversionTest, MatchesReferenceTable)
{
    const ScaleCase &row = GetParam();
    const auto t = static_cast<Value>(row.t);
    EXPECT_EQ(outcomeOf([&] { return FahrenheitToCelsius(t); }), row.fahrenheitToCelsius);
    EXPECT_EQ(outcomeOf([&] { return CelsiusToFahrenheit(t); }), row.celsiusToFahrenheit);
}

INSTANTIATE_TEST_SUITE_P(
    Reference, ScaleConversionTest,
    testing::Values(ScaleCase{-40, Value{-40}, Value{-40}}, ScaleCase{0, Value{-18}, Value{32}},
                    ScaleCase{21, Value{-6}, Value{70}}, ScaleCase{22, Value{-6}, Value{72}},
                    ScaleCase{25, Value{-4}, Value{77}}, ScaleCase{32, Value{0}, Value{90}},
                    ScaleCase{37, Value{3}, Value{99}}, ScaleCase{70, Value{21}, Value{158}},
                    ScaleCase{71, Value{22}, Value{160}}, ScaleCase{98, Value{37}, Value{208}},
                    ScaleCase{100, Value{38}, Value{212}}, ScaleCase{212, Value{100}, Value{414}},
                    ScaleCase{18186, Value{10086}, Value{32767}}, ScaleCase{18187, Value{10086}, Overflow},
                    ScaleCase{-18222, Value{-10141}, Value{-32768}}, ScaleCase{-18223, Value{-10142}, Overflow},
                    ScaleCase{-32736, Value{-18204}, Overflow}, ScaleCase{-32737, Overflow, Overflow},
                    ScaleCase{32767, Value{18186}, Overflow}),
    [](const auto &row) { return rowName(row.param.t); });

// A Fahrenheit number is turned into a whole Celsius degree before the
// formula: the resistance changes every 1.8 °F, two neighbours can give the
// same one, and the way back can land a degree off (the README's example).
TEST(FahrenheitStepsTest, ResistanceFollowsWholeCelsiusDegrees)
{
    const struct {
        int fahrenheit;
        int celsius;
        int ohms;
    } rows[] = {{76, 24, 2104}, {77, 25, 2021}, {78, 26, 1941}, {79, 26, 1941}, {80, 27, 1865}};
    for (const auto &row : rows) {
        const Value celsius = FahrenheitToCelsius(static_cast<Value>(row.fahrenheit));
        EXPECT_EQ(celsius, row.celsius) << row.fahrenheit << " °F";
        EXPECT_EQ(SensorResistance(celsius), row.ohms) << row.fahrenheit << " °F";
    }
    EXPECT_EQ(CelsiusToFahrenheit(FahrenheitToCelsius(78)), 79);
}

TEST(RealToValueTest, RoundsHalfToEvenAndGuardsTheRange)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double r;
        Outcome expected;
    } rows[] = {{0.5, Value{0}},           {1.5, Value{2}},         {2.5, Value{2}},          {-0.5, Value{0}},
                {-1.5, Value{-2}},         {0.4995, Value{0}},      {32767.49, Value{32767}}, {32767.5, Overflow},
                {-32768.5, Value{-32768}}, {-32768.51, Overflow},   {1e300, Overflow},        {inf, Overflow},
                {-inf, Overflow},          {std::nan(""), Overflow}};
    for (const auto &row : rows)
        EXPECT_EQ(outcomeOf([&] { return RealToValue(row.r); }), row.expected) << row.r;
}

// A report names the temperature a formula failed for.
TEST(ArithmeticErrorTest, AFormulaNamesItselfAndItsArgument)
{
    const auto failure = [](auto operation) -> ArithmeticError {
        try {
            operation();
        } catch (const ArithmeticError &error) {
            return error;
        }
        ADD_FAILURE() << "no error";
        return ArithmeticError(TypeMismatch, ArithmeticOperation::TextToValue);
    };
    const struct {
        ArithmeticError error;
        ArithmeticErrorKind kind;
        ArithmeticOperation operation;
        std::optional<Value> argument;
    } rows[] = {
        {failure([] { (void)SensorResistance(-32); }), Overflow, ArithmeticOperation::SensorResistance, -32},
        {failure([] { (void)SensorResistance(-270); }), FloatingPointFault, ArithmeticOperation::SensorResistance,
         -270},
        {failure([] { (void)FahrenheitToCelsius(-32737); }), Overflow, ArithmeticOperation::FahrenheitToCelsius,
         -32737},
        {failure([] { (void)CelsiusToFahrenheit(18187); }), Overflow, ArithmeticOperation::CelsiusToFahrenheit, 18187},
        {failure([] { (void)RealToValue(1e9); }), Overflow, ArithmeticOperation::RealToValue, std::nullopt},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(row.error.kind(), row.kind) << row.error.what();
        EXPECT_EQ(row.error.operation(), row.operation) << row.error.what();
        EXPECT_EQ(row.error.argument(), row.argument) << row.error.what();
    }
    EXPECT_STREQ(rows[0].error.what(), "Overflow in SensorResistance(-32)");
}

TEST(FloatingPointCheckTest, FlagsLeftOverFromEarlierWorkDoNotCount)
{
    for (const int flag : {FE_OVERFLOW, FE_DIVBYZERO, FE_INVALID}) {
        std::feraiseexcept(flag);
        EXPECT_EQ(SensorResistance(25), 2021);
        std::feraiseexcept(flag);
        EXPECT_EQ(FahrenheitToCelsius(77), 25);
        std::feraiseexcept(flag);
        EXPECT_EQ(CelsiusToFahrenheit(25), 77);
    }
}

TEST(FloatingPointCheckTest, UnderflowIsNoFault)
{
    // At -274 °C and below the power underflows to zero: a result, since
    // the check points test for invalid operation, division by zero and
    // overflow only. Whether the underflow flag is still raised afterwards
    // is the C library's affair (MinGW-w64's nearbyint clears every flag).
    for (const int t : {-274, -1000, -32768})
        EXPECT_EQ(SensorResistance(static_cast<Value>(t)), 0) << t;
}

} // namespace
} // namespace arithmetic::checks
