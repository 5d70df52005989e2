#pragma once

// What the user reads when a handler fails: the kind of error on the first
// line, then one paragraph that names what was typed or the temperature,
// what went wrong and what works instead. The words follow the language of
// the unit chosen when the error is shown; numbers are read with the given
// decimal separator, and every boundary named comes from the arithmetic
// itself. `typed` is the temperature box's text, which every handler that
// computes reads and none changes before it fails.

#include "mainwindow/language.h"

#include <exception>
#include <string>
#include <string_view>

namespace mainwindow {

[[nodiscard]] std::u16string describeError(const std::exception &error, Language language, char16_t decimalSeparator,
                                           std::u16string_view typed);

} // namespace mainwindow
