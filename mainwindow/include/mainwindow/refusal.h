#pragma once

// What the user reads when a text box refuses an edit that would make its
// text too long: the headline on the first line, then what happened and
// what the box holds. The words follow the language of the unit chosen.

#include "forms/textlimit.h"
#include "mainwindow/language.h"

#include <string>

namespace mainwindow {

[[nodiscard]] std::u16string describeRefusal(const forms::TextTooLong &refusal, Language language);

} // namespace mainwindow
