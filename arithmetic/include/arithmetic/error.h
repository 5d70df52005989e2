#pragma once

// The one error type of the arithmetic core. A failing operation gives no
// value and changes nothing; the error passes unchanged to the caller.

#include "arithmetic/value.h"

#include <optional>
#include <stdexcept>

namespace arithmetic {

enum class ArithmeticErrorKind {
    Overflow, // a 16-bit value would leave -32768..32767
    TypeMismatch, // a text does not read as a number
    FloatingPointFault, // invalid, division by zero or overflow at a check point
};

// Which operation failed, so that a report can say what was out of range.
enum class ArithmeticOperation { TextToValue, RealToValue, FahrenheitToCelsius, CelsiusToFahrenheit, SensorResistance };

class ArithmeticError : public std::runtime_error {
public:
    // A formula names the 16-bit temperature it was given; the readings of a
    // text or a double have none.
    ArithmeticError(ArithmeticErrorKind kind, ArithmeticOperation operation,
                    std::optional<Value> argument = std::nullopt);

    [[nodiscard]] ArithmeticErrorKind kind() const noexcept { return m_kind; }
    [[nodiscard]] ArithmeticOperation operation() const noexcept { return m_operation; }
    [[nodiscard]] std::optional<Value> argument() const noexcept { return m_argument; }

private:
    ArithmeticErrorKind m_kind;
    ArithmeticOperation m_operation;
    std::optional<Value> m_argument;
};

[[nodiscard]] const char *kindName(ArithmeticErrorKind kind) noexcept;
[[nodiscard]] const char *operationName(ArithmeticOperation operation) noexcept;

} // namespace arithmetic
