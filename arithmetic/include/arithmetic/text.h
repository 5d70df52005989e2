#pragma once

// Text to and from 16-bit values.
//
// TextToValue reads this grammar, and nothing else:
//
//     text    = blanks [sign] number blanks
//     blanks  = { white space | invisible format character }
//     sign    = "+" | "-" | U+2212 (minus sign)
//     number  = digits [sep [digits]] | sep digits
//     digits  = ASCII "0".."9", one or more
//
// where sep is the decimal separator passed in (the user's locale's). White
// space is every character Unicode gives the White_Space property, line
// breaks and no-break spaces included; the invisible format characters are
// those that copying from other programs leaves around a number: zero-width
// space, non-joiner and joiner, word joiner, byte-order mark, the bidi marks
// (LRM, RLM, ALM), embeddings, overrides and isolates. There are no group
// separators, exponents, radix prefixes or other digits. A text outside the
// grammar, the empty text included, is TypeMismatch. A number with a
// fraction is rounded to the nearest whole number, halfway cases to the even
// one; the rounding works on the decimal digits themselves, so it is exact
// for any number of digits. A rounded number outside -32768..32767 is
// Overflow. The text is judged in one pass, in time linear in its length.

#include "arithmetic/value.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace arithmetic {

[[nodiscard]] Value TextToValue(std::u16string_view text, char16_t decimalSeparator);

// Where a text stops being a number, to point the reader at: the index of
// the first unit that keeps it from being one, or npos when the text ends
// first (it is then a number, or stops short of one: empty, blanks, or a sign
// alone). Blanks that split a number ("2 5", "1 000") are what stops it, and
// the first of them is pointed at; blanks after a whole number are allowed,
// so in "25 °C" it is the unit after them.
[[nodiscard]] std::size_t firstStray(std::u16string_view text, char16_t decimalSeparator) noexcept;

// The blanks of the grammar: white space or an invisible format character.
[[nodiscard]] bool isBlank(char16_t c) noexcept;

// The two sorts of blank, apart, for showing a text: white space can be
// shown as a space, an invisible format character not at all.
[[nodiscard]] bool isWhiteSpace(char16_t c) noexcept;
[[nodiscard]] bool isInvisibleFormat(char16_t c) noexcept;

// Decimal digits with a leading "-" when negative: no plus sign, no blanks,
// no group separators, no leading zeros. TextToValue reads it back exactly.
[[nodiscard]] std::u16string ValueToText(Value value);

} // namespace arithmetic
