#pragma once

// What the user reads when a handler fails: the kind of error on the first
// line, then one sentence on what was wrong and what is accepted. The words
// follow the language of the unit chosen when the error is shown.

#include "mainwindow/language.h"

#include <exception>
#include <string>

namespace mainwindow {

[[nodiscard]] std::u16string describeError(const std::exception &error, Language language);

} // namespace mainwindow
