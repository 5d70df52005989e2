#pragma once

// A second reading of the number grammar of arithmetic/text.h, built apart
// from TextToValue so that each can check the other: the grammar walked as a
// table of states, and the rounding done on the digit strings with schoolbook
// decimal arithmetic. Slow and plain on purpose.

#include "arithmetic/error.h"
#include "arithmetic/value.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace reference {

struct Reading {
    std::optional<arithmetic::Value> value; // set when the text reads
    arithmetic::ArithmeticErrorKind error = arithmetic::ArithmeticErrorKind::TypeMismatch; // otherwise

    friend bool operator==(const Reading &, const Reading &) = default;
};

// What TextToValue(text, separator) must give.
[[nodiscard]] Reading readNumber(std::u16string_view text, char16_t separator);

// True when the text spells a number of the grammar, whatever its size.
[[nodiscard]] bool spellsNumber(std::u16string_view text, char16_t separator);

// The index of the first unit that takes the text out of the grammar, or
// npos when none does; for blanks after which the number would have gone on
// ("2 5"), the first of them.
[[nodiscard]] std::size_t strayAt(std::u16string_view text, char16_t separator);

// "25", "Overflow", ... for messages.
[[nodiscard]] std::string describe(const Reading &reading);

// The text with every unit outside printable ASCII as \uXXXX, for messages.
[[nodiscard]] std::string escaped(std::u16string_view text);

} // namespace reference
