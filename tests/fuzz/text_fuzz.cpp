// Properties of TextToValue, firstStray and ValueToText on any input, checked
// against the reading in reference.h, whose grammar is checked in turn
// against the grammar stated a third way. Any violation aborts.
//
// Input layout: the first byte's lowest bit picks the separator ('.' or
// ','), its next bit how the rest becomes text: each byte one unit (so
// digits and signs are easy to reach), or little-endian UTF-16 pairs.

#include "arithmetic/error.h"
#include "arithmetic/text.h"
#include "testsupport/reference.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using arithmetic::ArithmeticError;
using arithmetic::ArithmeticOperation;
using reference::Reading;

[[noreturn]] void violated(const char *property, std::u16string_view text, char16_t separator,
                           const std::string &detail)
{
    std::fprintf(stderr, "violated: %s\n  text: \"%s\"\n  separator: '%c'\n  %s\n", property,
                 reference::escaped(text).c_str(), static_cast<char>(separator), detail.c_str());
    std::abort();
}

Reading actualReading(std::u16string_view text, char16_t separator)
{
    try {
        return {.value = arithmetic::TextToValue(text, separator)};
    } catch (const ArithmeticError &error) {
        if (error.operation() != ArithmeticOperation::TextToValue)
            violated("an error names TextToValue", text, separator, error.what());
        if (error.kind() == arithmetic::ArithmeticErrorKind::FloatingPointFault)
            violated("only TypeMismatch or Overflow", text, separator, error.what());
        return {.value = std::nullopt, .error = error.kind()};
    } catch (const std::exception &error) {
        violated("only ArithmeticError is thrown", text, separator, error.what());
    }
}

// The grammar once more, as properties of the whole text rather than a walk:
// with the outer blanks and one leading sign taken off, what is left is
// digits and separators only, at most one separator and at least one digit.
bool declaredSpellsNumber(std::u16string_view text, char16_t separator)
{
    // Unicode's white space, then the invisible format characters.
    static constexpr std::u16string_view blanks =
        u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006\u2007\u2008\u2009\u200A"
        u"\u2028\u2029\u202F\u205F\u3000\u200B\u200C\u200D\u2060\uFEFF\u200E\u200F\u061C\u202A\u202B\u202C"
        u"\u202D\u202E\u2066\u2067\u2068\u2069";
    const auto blank = [](char16_t c) { return blanks.find(c) != std::u16string_view::npos; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-' || text.front() == u'\u2212'))
        text.remove_prefix(1);
    const auto digits = std::ranges::count_if(text, [](char16_t c) { return c >= u'0' && c <= u'9'; });
    const auto separators = std::ranges::count(text, separator);
    return digits >= 1 && separators <= 1 && static_cast<std::size_t>(digits + separators) == text.size();
}

bool isPlainDigits(const std::u16string &text)
{
    const std::size_t start = !text.empty() && text.front() == u'-' ? 1 : 0;
    const std::u16string_view digits = std::u16string_view(text).substr(start);
    if (digits.empty() || digits.size() > 5 || (digits.size() > 1 && digits.front() == u'0'))
        return false;
    if (start == 1 && digits == u"0")
        return false;
    for (const char16_t c : digits) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

void checkText(std::u16string_view text, char16_t separator)
{
    const Reading expected = reference::readNumber(text, separator);
    if (declaredSpellsNumber(text, separator) != reference::spellsNumber(text, separator))
        violated("the reference and the stated grammar agree", text, separator,
                 "reference: " + reference::describe(expected));

    if (arithmetic::firstStray(text, separator) != reference::strayAt(text, separator))
        violated("the reading stops where the reference leaves the grammar", text, separator,
                 "firstStray: " + std::to_string(arithmetic::firstStray(text, separator)) +
                     ", reference: " + std::to_string(reference::strayAt(text, separator)));

    const Reading actual = actualReading(text, separator);
    if (actual != expected)
        violated("TextToValue reads as the reference does", text, separator,
                 "TextToValue: " + reference::describe(actual) + ", reference: " + reference::describe(expected));
    if (!actual.value)
        return;

    const std::u16string written = arithmetic::ValueToText(*actual.value);
    if (!isPlainDigits(written))
        violated("ValueToText writes plain digits", text, separator, "wrote \"" + reference::escaped(written) + "\"");
    for (const char16_t other : {u'.', u','}) {
        if (actualReading(written, other) != actual)
            violated("ValueToText reads back unchanged", text, separator,
                     "wrote \"" + reference::escaped(written) + "\"");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    const char16_t separator = (data[0] & 1) != 0 ? u',' : u'.';
    const bool wide = (data[0] & 2) != 0;
    std::u16string text;
    if (wide) {
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    } else {
        for (std::size_t i = 1; i < size; ++i)
            text.push_back(data[i]);
    }
    checkText(text, separator);
    return 0;
}
