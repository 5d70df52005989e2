#include "testsupport/reference.h"

#include <array>
#include <cstdio>
#include <utility>

namespace reference {

namespace {

using arithmetic::ArithmeticErrorKind;

enum Class { Blank, Sign, Digit, Separator, Other, kClasses };

// Unicode's White_Space characters, then the invisible format characters
// read as blanks, as ranges of code units.
constexpr std::array<std::pair<char16_t, char16_t>, 16> kBlanks{{
    {0x0009, 0x000D},
    {0x0020, 0x0020},
    {0x0085, 0x0085},
    {0x00A0, 0x00A0},
    {0x1680, 0x1680},
    {0x2000, 0x200A},
    {0x2028, 0x2029},
    {0x202F, 0x202F},
    {0x205F, 0x205F},
    {0x3000, 0x3000},
    {0x061C, 0x061C},
    {0x200B, 0x200F},
    {0x202A, 0x202E},
    {0x2060, 0x2060},
    {0x2066, 0x2069},
    {0xFEFF, 0xFEFF},
}};

Class classOf(char16_t c, char16_t separator)
{
    for (const auto &[first, last] : kBlanks) {
        if (c >= first && c <= last)
            return Blank;
    }
    if (c == u'+' || c == u'-' || c == 0x2212)
        return Sign;
    if (c >= u'0' && c <= u'9')
        return Digit;
    return c == separator ? Separator : Other;
}

// States of the walk through "blanks [sign] number blanks".
enum State {
    Lead, // only blanks so far
    Signed, // the sign read
    Whole, // digits before any separator
    LoneSeparator, // a separator with no digit before it
    Point, // a separator after digits
    Fraction, // digits after the separator
    Trail, // blanks after the number
    Dead,
    kStates
};

constexpr bool kAccepting[kStates] = {false, false, true, false, true, true, true, false};

// clang-format off
constexpr std::array<std::array<State, kClasses>, kStates> kNext{{
    //          Blank  Sign    Digit     Separator      Other
    /* Lead */ {{Lead, Signed, Whole,    LoneSeparator, Dead}},
    /* Signed*/{{Dead, Dead,   Whole,    LoneSeparator, Dead}},
    /* Whole */{{Trail, Dead,  Whole,    Point,         Dead}},
    /* Lone */ {{Dead, Dead,   Fraction, Dead,          Dead}},
    /* Point */{{Trail, Dead,  Fraction, Dead,          Dead}},
    /* Frac */ {{Trail, Dead,  Fraction, Dead,          Dead}},
    /* Trail */{{Trail, Dead,  Dead,     Dead,          Dead}},
    /* Dead */ {{Dead, Dead,   Dead,     Dead,          Dead}},
}};
// clang-format on

struct Spelled {
    bool negative = false;
    std::string whole; // the digits before the separator
    std::string fraction; // the digits after it
};

struct Walk {
    State state = Lead;
    std::size_t dead = std::u16string_view::npos; // where the walk left the grammar
    // The blanks after the number: where they began, and the state before.
    std::size_t trailStart = 0;
    State beforeTrail = Lead;
};

Walk walk(std::u16string_view text, char16_t separator, Spelled &spelled)
{
    Walk walked;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const Class type = classOf(c, separator);
        const State next = kNext[walked.state][type];
        if (next == Trail && walked.state != Trail) {
            walked.trailStart = i;
            walked.beforeTrail = walked.state;
        }
        if (next == Dead && walked.dead == std::u16string_view::npos) {
            // Blanks that the number would have gone on after, without them,
            // are where it leaves the grammar.
            const bool split = walked.state == Trail && kNext[walked.beforeTrail][type] != Dead;
            walked.dead = split ? walked.trailStart : i;
        }
        if (type == Sign && next == Signed)
            spelled.negative = c != u'+';
        if (next == Whole && type == Digit)
            spelled.whole.push_back(static_cast<char>(c));
        if (next == Fraction)
            spelled.fraction.push_back(static_cast<char>(c));
        walked.state = next;
    }
    return walked;
}

std::optional<Spelled> spell(std::u16string_view text, char16_t separator)
{
    Spelled spelled;
    if (!kAccepting[walk(text, separator, spelled).state])
        return std::nullopt;
    return spelled;
}

// 2 * 0.fraction, as a carry into the units and the digits after the point.
struct Doubled {
    int carry = 0;
    bool remainder = false; // anything non-zero after the point
};

Doubled doubled(const std::string &fraction)
{
    Doubled result;
    for (auto i = fraction.size(); i-- > 0;) {
        const int d = 2 * (fraction[i] - '0') + result.carry;
        result.carry = d / 10;
        if (d % 10 != 0)
            result.remainder = true;
    }
    return result;
}

std::string increment(std::string digits)
{
    auto i = digits.size();
    while (i > 0 && digits[i - 1] == '9')
        digits[--i] = '0';
    if (i == 0)
        digits.insert(digits.begin(), '1');
    else
        ++digits[i - 1];
    return digits;
}

std::string withoutLeadingZeros(const std::string &digits)
{
    const auto first = digits.find_first_not_of('0');
    return first == std::string::npos ? "0" : digits.substr(first);
}

// Decimal strings without leading zeros, compared as numbers.
bool greater(const std::string &a, const std::string &b) { return a.size() != b.size() ? a.size() > b.size() : a > b; }

} // namespace

bool spellsNumber(std::u16string_view text, char16_t separator) { return spell(text, separator).has_value(); }

std::size_t strayAt(std::u16string_view text, char16_t separator)
{
    Spelled ignored;
    return walk(text, separator, ignored).dead;
}

Reading readNumber(std::u16string_view text, char16_t separator)
{
    const std::optional<Spelled> spelled = spell(text, separator);
    if (!spelled)
        return {};

    // Exactly half when doubling the fraction gives one with nothing left;
    // then the even neighbour wins.
    const std::string whole = spelled->whole.empty() ? "0" : spelled->whole;
    const Doubled twice = doubled(spelled->fraction);
    const bool odd = (whole.back() - '0') % 2 == 1;
    const bool up = twice.carry == 1 && (twice.remainder || odd);
    const std::string magnitude = withoutLeadingZeros(up ? increment(whole) : whole);

    if (greater(magnitude, spelled->negative ? "32768" : "32767"))
        return {.value = std::nullopt, .error = ArithmeticErrorKind::Overflow};
    const int m = std::stoi(magnitude);
    return {.value = static_cast<arithmetic::Value>(spelled->negative ? -m : m)};
}

std::string describe(const Reading &reading)
{
    return reading.value ? std::to_string(*reading.value) : arithmetic::kindName(reading.error);
}

std::string escaped(std::u16string_view text)
{
    std::string out;
    for (const char16_t c : text) {
        if (c >= 0x20 && c < 0x7F && c != u'\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", static_cast<unsigned>(c));
            out += code;
        }
    }
    return out;
}

} // namespace reference
