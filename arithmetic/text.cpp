#include "arithmetic/text.h"

#include "arithmetic/error.h"

#include <cstdint>
#include <limits>

namespace arithmetic {

namespace {

constexpr bool isBlank(char16_t c) noexcept { return c == u' ' || c == u'\t'; }
constexpr bool isDigit(char16_t c) noexcept { return c >= u'0' && c <= u'9'; }
constexpr int digitOf(char16_t c) noexcept { return c - u'0'; }

// Larger than any magnitude that can round into range; saturating here keeps
// the arithmetic small for a text of any length.
constexpr std::int32_t kSaturated = 100000;

[[noreturn]] void fail(ArithmeticErrorKind kind) { throw ArithmeticError(kind, ArithmeticOperation::TextToValue); }

} // namespace

Value TextToValue(std::u16string_view text, char16_t decimalSeparator)
{
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;

    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }

    std::int32_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < n && isDigit(text[i]); ++i, ++digits) {
        if (magnitude < kSaturated)
            magnitude = magnitude * 10 + digitOf(text[i]);
    }

    // The fraction decides the rounding through its first digit and whether
    // anything non-zero follows it.
    int firstFractionDigit = 0;
    bool nonZeroAfterFirst = false;
    if (i < n && text[i] == decimalSeparator) {
        ++i;
        const std::size_t fractionStart = i;
        for (; i < n && isDigit(text[i]); ++i) {
            if (i == fractionStart)
                firstFractionDigit = digitOf(text[i]);
            else if (text[i] != u'0')
                nonZeroAfterFirst = true;
        }
        digits += i - fractionStart;
    }

    while (i < n && isBlank(text[i]))
        ++i;
    if (digits == 0 || i != n)
        fail(ArithmeticErrorKind::TypeMismatch);

    const bool halfway = firstFractionDigit == 5 && !nonZeroAfterFirst;
    const bool roundUp = firstFractionDigit > 5 || (firstFractionDigit == 5 && nonZeroAfterFirst)
        || (halfway && magnitude % 2 == 1);
    if (roundUp && magnitude < kSaturated)
        ++magnitude;

    const std::int32_t result = negative ? -magnitude : magnitude;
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
