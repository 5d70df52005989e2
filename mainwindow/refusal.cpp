#include "mainwindow/refusal.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace mainwindow {

namespace {

constexpr Bilingual kHeadline{u"Text zu lang", u"Text too long"};

// %1: the length the text would have had; %2: the most a box holds.
constexpr Bilingual kDetail{
    u"Mit dem Eingefügten hätte das Feld %1 Zeichen; es nimmt höchstens %2 auf. Eingefügt wurde nichts, das Feld "
    u"behält seinen Text.",
    u"With what was inserted the box would hold %1 characters; it holds at most %2. Nothing was inserted, and the "
    u"box keeps its text."};

// Groups of three digits apart by a narrow no-break space, which reads the
// same in both languages and never breaks a number across lines.
std::u16string grouped(std::size_t count)
{
    const std::string digits = std::to_string(count);
    std::u16string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += u'\u202F';
        text += static_cast<char16_t>(digits[i]);
    }
    return text;
}

std::u16string fill(std::u16string_view pattern, std::u16string_view first, std::u16string_view second)
{
    std::u16string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && (pattern[i + 1] == u'1' || pattern[i + 1] == u'2')) {
            text += pattern[i + 1] == u'1' ? first : second;
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

} // namespace

std::u16string describeRefusal(const forms::TextTooLong &refusal, Language language)
{
    return std::u16string(kHeadline.in(language)) + u'\n'
        + fill(kDetail.in(language), grouped(refusal.length()), grouped(forms::kTextBoxCapacity));
}

} // namespace mainwindow
