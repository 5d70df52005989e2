/*
 * Joins a headline and a detail sentence, both in the language given, into one two-line message.
 */
#include "mainwindow/refusal.h"

#include "pattern.h"

#include <string>

namespace mainwindow {

namespace {

constexpr Bilingual kHeadline{u"Text zu lang", u"Text too long"};

// %1: the length the text would have had; %2: the most a box holds.
constexpr Bilingual kDetail{
    u"Mit dem Eingefügten hätte das Feld %1 Zeichen; es nimmt höchstens %2 auf. Eingefügt wurde nichts, das Feld "
    u"behält seinen Text.",
    u"The box holds at most %2 characters; with this insertion it would have held %1. Nothing was inserted, and "
    u"the box keeps its text."};

} // namespace

std::u16string describeRefusal(const forms::TextTooLong &refusal, Language language)
{
    // The list's order sets the numbers, not the sentence's: English names %2 first. The temporary
    // count strings outlive fill(), which only views them.
    return std::u16string(kHeadline.in(language)) + u'\n' +
           fill(kDetail.in(language), {countText(refusal.length()), countText(forms::kTextBoxCapacity)});
}

} // namespace mainwindow
