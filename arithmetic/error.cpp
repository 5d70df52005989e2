#include "arithmetic/error.h"

#include <string>

namespace arithmetic {

ArithmeticError::ArithmeticError(ArithmeticErrorKind kind, ArithmeticOperation operation)
    : std::runtime_error(std::string(kindName(kind)) + " in " + operationName(operation)), m_kind(kind),
      m_operation(operation)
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
