#pragma once

// A typed text as an error text shows it, counted in the characters its
// reader sees. Its characters are its code points (one unit, or a
// surrogate pair); the invisible format characters are not seen.

#include <cstddef>
#include <string>
#include <string_view>

namespace mainwindow {

// The number of units of the character at i.
[[nodiscard]] std::size_t characterLength(std::u16string_view text, std::size_t i) noexcept;

// How many characters of the text a reader sees.
[[nodiscard]] std::size_t visibleLength(std::u16string_view text) noexcept;

// Controls, unpaired surrogates, non-characters and the format characters
// that show nothing; white space is shown as a space.
[[nodiscard]] bool showsNothing(std::u16string_view character) noexcept;

// A text as a sentence can hold it: white space as a space, the invisible
// format characters left out (an override would turn the sentence round),
// any other character that shows nothing as U+FFFD; by its beginning and
// "…" when it is long.
[[nodiscard]] std::u16string displayForm(std::u16string_view text);

// Whether displayForm() gives only the text's beginning.
[[nodiscard]] bool shortened(std::u16string_view text) noexcept;

// The text without the blanks around it.
[[nodiscard]] std::u16string_view withoutBlanks(std::u16string_view text) noexcept;

// "U+200B"
[[nodiscard]] std::u16string codeOf(std::u16string_view character);

} // namespace mainwindow
