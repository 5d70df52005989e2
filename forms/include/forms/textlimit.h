#pragma once

// How long a text a text box takes from the user, in UTF-16 units. An edit
// that would make it longer (a paste, a drop, a key typed, an input
// method's text) is refused whole and reported; the box keeps its text and
// nothing is cut. What the window's own code writes is not limited.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace forms {

// A toolkit may lay out a box's whole text at every repaint, the cursor's
// blink included, so a box holding millions of characters would keep the
// processor busy and every frame slow. A temperature, with all the blanks
// and digits anyone could mean by one, is far shorter.
inline constexpr std::size_t kTextBoxCapacity = 1000;

class TextTooLong : public std::runtime_error {
public:
    TextTooLong(std::string_view controlName, std::size_t length);

    [[nodiscard]] const std::string &controlName() const noexcept { return m_controlName; }
    // The length the text would have had.
    [[nodiscard]] std::size_t length() const noexcept { return m_length; }

private:
    std::string m_controlName;
    std::size_t m_length;
};

} // namespace forms
