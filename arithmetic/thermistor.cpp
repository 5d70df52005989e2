#include "arithmetic/thermistor.h"

#include "arithmetic/error.h"

#include <cfenv>
#include <cmath>
#include <limits>
#include <optional>

namespace arithmetic {

namespace {

constexpr int kFaultFlags = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Rounds to the nearest whole number, halfway cases to the even one; none
// when that lies outside the 16-bit range (or r is no number).
std::optional<Value> rounded(double r) noexcept
{
    // nearbyint honours the default rounding mode (ties to even) and, unlike
    // rint, raises no inexact flag.
    const double whole = std::nearbyint(r);
    constexpr double lowest = std::numeric_limits<Value>::min();
    constexpr double highest = std::numeric_limits<Value>::max();
    if (!(whole >= lowest && whole <= highest))
        return std::nullopt;
    return static_cast<Value>(whole);
}

// One evaluation of a formula: it clears the flags when it begins, so a
// check point sees what was raised since then, and its failures name the
// formula and the temperature it was given.
class Formula {
public:
    Formula(ArithmeticOperation operation, Value argument) noexcept : m_operation(operation), m_argument(argument)
    {
        std::feclearexcept(FE_ALL_EXCEPT);
    }

    [[noreturn]] void fail(ArithmeticErrorKind kind) const { throw ArithmeticError(kind, m_operation, m_argument); }

    void checkPoint() const
    {
        if (std::fetestexcept(kFaultFlags) != 0)
            fail(ArithmeticErrorKind::FloatingPointFault);
    }

    // The result as RealToValue gives it, with this formula's Overflow.
    [[nodiscard]] Value result(double r) const
    {
        const std::optional<Value> value = rounded(r);
        if (!value)
            fail(ArithmeticErrorKind::Overflow);
        return *value;
    }

private:
    ArithmeticOperation m_operation;
    Value m_argument;
};

} // namespace

Value RealToValue(double r)
{
    const std::optional<Value> value = rounded(r);
    if (!value)
        throw ArithmeticError(ArithmeticErrorKind::Overflow, ArithmeticOperation::RealToValue);
    return *value;
}

Value FahrenheitToCelsius(Value t)
{
    const Formula formula(ArithmeticOperation::FahrenheitToCelsius, t);
    const int u = t - kFahrenheitOffset;
    if (u < std::numeric_limits<Value>::min())
        formula.fail(ArithmeticErrorKind::Overflow);
    const double q = u / kDegreesFPerC;
    formula.checkPoint();
    return formula.result(q);
}

Value CelsiusToFahrenheit(Value t)
{
    const Formula formula(ArithmeticOperation::CelsiusToFahrenheit, t);
    const double r = t * kDegreesFPerC + kFahrenheitOffset;
    formula.checkPoint();
    return formula.result(r);
}

Value SensorResistance(Value t)
{
    const Formula formula(ArithmeticOperation::SensorResistance, t);
    const double s = t + kKelvinOffset;
    const double a = 1.0 / s;
    const double c = 1.0 / kKelvinOffset;
    const double d = a - c;
    const double x = d * kBeta;
    formula.checkPoint();
    const double p = std::pow(kPowerBase, x);
    const double r = p * kResistanceAtZero;
    // The power's own overflow flag counts here, after the multiplication.
    formula.checkPoint();
    return formula.result(r);
}

} // namespace arithmetic
