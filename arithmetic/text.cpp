#include "arithmetic/text.h"

#include "arithmetic/error.h"

#include <cstdint>
#include <limits>

namespace arithmetic {

namespace {

constexpr bool isSign(char16_t c) noexcept { return c == u'+' || c == u'-' || c == u'\u2212'; }
constexpr bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }
constexpr int digitOf(char16_t c) noexcept { return c - u'0'; }

// Larger than any magnitude that can round into range; saturating here keeps
// the arithmetic small for a text of any length.
constexpr std::int32_t kSaturated = 100000;

// One walk through the grammar, as far as the text follows it.
struct Reading {
    std::size_t end = 0; // the first unit not taken
    std::size_t stop = 0; // the first unit that keeps the text from being a number
    std::size_t digits = 0;
    bool negative = false;
    std::int32_t magnitude = 0;
    // The fraction decides the rounding through its first digit and whether
    // anything non-zero follows it.
    int firstFractionDigit = 0;
    bool nonZeroAfterFirst = false;
};

Reading read(std::u16string_view text, char16_t decimalSeparator) noexcept
{
    Reading reading;
    std::size_t &i = reading.end;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;

    if (i < n && isSign(text[i])) {
        reading.negative = text[i] != u'+';
        ++i;
    }

    for (; i < n && isDigit(text[i]); ++i, ++reading.digits) {
        if (reading.magnitude < kSaturated)
            reading.magnitude = reading.magnitude * 10 + digitOf(text[i]);
    }

    const bool separated = i < n && text[i] == decimalSeparator;
    if (separated) {
        ++i;
        const std::size_t fractionStart = i;
        for (; i < n && isDigit(text[i]); ++i) {
            if (i == fractionStart)
                reading.firstFractionDigit = digitOf(text[i]);
            else if (text[i] != u'0')
                reading.nonZeroAfterFirst = true;
        }
        reading.digits += i - fractionStart;
    }

    // Blanks end a number, never a sign or a separator alone. Where what
    // follows them would have gone on with the number, they are what stops it.
    reading.stop = i;
    if (reading.digits > 0) {
        while (i < n && isBlank(text[i]))
            ++i;
        const bool goesOn = i < n && (isDigit(text[i]) || (text[i] == decimalSeparator && !separated));
        if (!goesOn)
            reading.stop = i;
    }
    return reading;
}

[[noreturn]] void fail(ArithmeticErrorKind kind) { throw ArithmeticError(kind, ArithmeticOperation::TextToValue); }

} // namespace

bool isBlank(char16_t c) noexcept { return isWhiteSpace(c) || isInvisibleFormat(c); }

bool isWhiteSpace(char16_t c) noexcept
{
    return (c >= u'\u0009' && c <= u'\u000D') || c == u' ' || c == u'\u0085' || c == u'\u00A0' || c == u'\u1680' ||
           (c >= u'\u2000' && c <= u'\u200A') || c == u'\u2028' || c == u'\u2029' || c == u'\u202F' || c == u'\u205F' ||
           c == u'\u3000';
}

bool isInvisibleFormat(char16_t c) noexcept
{
    return c == u'\u061C' // Arabic letter mark
           || (c >= u'\u200B' && c <= u'\u200F') // zero-width space, non-joiner, joiner; LRM, RLM
           || (c >= u'\u202A' && c <= u'\u202E') // embeddings, overrides and their end
           || c == u'\u2060' // word joiner
           || (c >= u'\u2066' && c <= u'\u2069') // isolates and their end
           || c == u'\uFEFF'; // byte-order mark
}

std::size_t firstStray(std::u16string_view text, char16_t decimalSeparator) noexcept
{
    const Reading reading = read(text, decimalSeparator);
    return reading.end == text.size() ? std::u16string_view::npos : reading.stop;
}

Value TextToValue(std::u16string_view text, char16_t decimalSeparator)
{
    Reading reading = read(text, decimalSeparator);
    if (reading.digits == 0 || reading.end != text.size())
        fail(ArithmeticErrorKind::TypeMismatch);

    const bool halfway = reading.firstFractionDigit == 5 && !reading.nonZeroAfterFirst;
    const bool roundUp = reading.firstFractionDigit > 5 ||
                         (reading.firstFractionDigit == 5 && reading.nonZeroAfterFirst) ||
                         (halfway && reading.magnitude % 2 == 1);
    if (roundUp && reading.magnitude < kSaturated)
        ++reading.magnitude;

    const std::int32_t result = reading.negative ? -reading.magnitude : reading.magnitude;
    if (result < std::numeric_limits<Value>::min() || result > std::numeric_limits<Value>::max())
        fail(ArithmeticErrorKind::Overflow);
    return static_cast<Value>(result);
}

std::u16string ValueToText(Value value)
{
    // Widened first: the magnitude of -32768 does not fit in 16 bits.
    std::int32_t magnitude = value < 0 ? -std::int32_t{value} : std::int32_t{value};
    char16_t buffer[6];
    std::size_t start = sizeof buffer / sizeof buffer[0];
    do {
        buffer[--start] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    std::u16string text;
    if (value < 0)
        text.push_back(u'-');
    text.append(buffer + start, std::end(buffer));
    return text;
}

} // namespace arithmetic
