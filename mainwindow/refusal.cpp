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
    u"The box holds at most %2 characters; with this insertion it would have held %1. Nothing was inserted, and "
    u"the box keeps its text."};

// Plain digits, as the box writes numbers and the other messages name them.
std::u16string count(std::size_t n)
{
    const std::string digits = std::to_string(n);
    return {digits.begin(), digits.end()};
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
        + fill(kDetail.in(language), count(refusal.length()), count(forms::kTextBoxCapacity));
}

} // namespace mainwindow
