#include "arithmetic/error.h"

#include <string>

namespace arithmetic {

namespace {

// "Overflow in SensorResistance(-32)"
std::string message(ArithmeticErrorKind kind, ArithmeticOperation operation, std::optional<Value> argument)
{
    std::string text = std::string(kindName(kind)) + " in " + operationName(operation);
    if (argument)
        text += "(" + std::to_string(*argument) + ")";
    return text;
}

} // namespace

ArithmeticError::ArithmeticError(ArithmeticErrorKind kind, ArithmeticOperation operation, std::optional<Value> argument)
    : std::runtime_error(message(kind, operation, argument)), m_kind(kind), m_operation(operation), m_argument(argument)
{
}

const char *kindName(ArithmeticErrorKind kind) noexcept
{
    switch (kind) {
    case ArithmeticErrorKind::Overflow:
        return "Overflow";
    case ArithmeticErrorKind::TypeMismatch:
        return "TypeMismatch";
    case ArithmeticErrorKind::FloatingPointFault:
        return "FloatingPointFault";
    }
    return "ArithmeticError";
}

const char *operationName(ArithmeticOperation operation) noexcept
{
    switch (operation) {
    case ArithmeticOperation::TextToValue:
        return "TextToValue";
    case ArithmeticOperation::RealToValue:
        return "RealToValue";
    case ArithmeticOperation::FahrenheitToCelsius:
        return "FahrenheitToCelsius";
    case ArithmeticOperation::CelsiusToFahrenheit:
        return "CelsiusToFahrenheit";
    case ArithmeticOperation::SensorResistance:
        return "SensorResistance";
    }
    return "arithmetic";
}

} // namespace arithmetic
