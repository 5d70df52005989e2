#include "typedtext.h"

#include "arithmetic/text.h"

namespace mainwindow {

namespace {

// A typed text is shown whole up to this many characters, and otherwise by
// its beginning.
constexpr std::size_t kShownWhole = 24;
constexpr std::size_t kShownBeginning = 20;

} // namespace

std::size_t characterLength(std::u16string_view text, std::size_t i) noexcept
{
    const bool pair =
        i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

std::size_t visibleLength(std::u16string_view text) noexcept
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += characterLength(text, i)) {
        if (!arithmetic::isInvisibleFormat(text[i]))
            ++n;
    }
    return n;
}

bool showsNothing(std::u16string_view character) noexcept
{
    if (character.size() == 2)
        return false;
    const char16_t c = character.front();
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || arithmetic::isInvisibleFormat(c) ||
           (c >= 0x2061 && c <= 0x2064) || (c >= 0x206A && c <= 0x206F) || (c >= 0xD800 && c <= 0xDFFF) || c >= 0xFFF9;
}

std::u16string displayForm(std::u16string_view text)
{
    const bool whole = !shortened(text);
    std::u16string out;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size() && (whole || n < kShownBeginning);) {
        const std::u16string_view character = text.substr(i, characterLength(text, i));
        i += character.size();
        if (arithmetic::isInvisibleFormat(character.front()))
            continue;
        ++n;
        if (arithmetic::isWhiteSpace(character.front()))
            out += u' ';
        else if (showsNothing(character))
            out += u'\uFFFD';
        else
            out += character;
    }
    return whole ? out : out + u'\u2026';
}

bool shortened(std::u16string_view text) noexcept { return visibleLength(text) > kShownWhole; }

std::u16string_view withoutBlanks(std::u16string_view text) noexcept
{
    while (!text.empty() && arithmetic::isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && arithmetic::isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::u16string codeOf(std::u16string_view character)
{
    char32_t code = character.front();
    if (character.size() == 2)
        code = 0x10000 + ((code - 0xD800) << 10) + (character[1] - 0xDC00);
    constexpr std::u16string_view hex = u"0123456789ABCDEF";
    std::u16string digits;
    for (; code != 0 || digits.size() < 4; code >>= 4)
        digits.insert(digits.begin(), hex[code & 0xF]);
    return u"U+" + digits;
}

} // namespace mainwindow
