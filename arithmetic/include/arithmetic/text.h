#pragma once

// Text to and from 16-bit values.
//
// TextToValue reads this grammar, and nothing else:
//
//     text    = blanks [sign] number blanks
//     blanks  = { U+0020 | U+0009 }
//     sign    = "+" | "-"
//     number  = digits [sep [digits]] | sep digits
//     digits  = ASCII "0".."9", one or more
//
// where sep is the decimal separator passed in (the user's locale's). There
// are no group separators, exponents or radix prefixes. A text outside the
// grammar, the empty text included, is TypeMismatch. A number with a fraction
// is rounded to the nearest whole number, halfway cases to the even one; the
// rounding works on the decimal digits themselves, so it is exact for any
// number of digits. A rounded number outside -32768..32767 is Overflow. The
// text is judged in one pass, in time linear in its length.

#include "arithmetic/value.h"

#include <string>
#include <string_view>

namespace arithmetic {

[[nodiscard]] Value TextToValue(std::u16string_view text, char16_t decimalSeparator);

// Decimal digits with a leading "-" when negative: no plus sign, no blanks,
// no group separators, no leading zeros. TextToValue reads it back exactly.
[[nodiscard]] std::u16string ValueToText(Value value);

} // namespace arithmetic
