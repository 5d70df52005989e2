#pragma once

// The window's messages are made of patterns, each in both languages: %1 to
// %9 stand for the pattern's arguments, in order. A message of several
// patterns fills each on its own and joins them afterwards, so that every
// pattern counts from %1 and names only its own arguments. An argument is
// put in as it is, never read as a pattern.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace mainwindow {

// A placeholder with no argument is left as written, where a test sees it.
[[nodiscard]] std::u16string fill(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments);

// A count (a length, a position) in plain digits, as the box writes numbers.
[[nodiscard]] std::u16string countText(std::size_t n);

} // namespace mainwindow
