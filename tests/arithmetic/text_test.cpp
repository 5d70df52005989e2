#include "arithmetic/text.h"

#include "expect.h"

#include <string>

namespace arithmetic::checks {
namespace {

struct TextCase {
    const char *name;
    std::u16string text;
    char16_t separator;
    Outcome expected;
};

class TextToValueTest : public testing::TestWithParam<TextCase> {};

TEST_P(TextToValueTest, ReadsOrFails)
{
    const TextCase &row = GetParam();
    EXPECT_EQ(outcomeOf([&] { return TextToValue(row.text, row.separator); }), row.expected);
}

// Rows of the reference examples first, then the edges of the grammar.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToValueTest,
    testing::Values(
        TextCase{"whole", u"25", u'.', Value{25}}, TextCase{"negative", u"-18", u'.', Value{-18}},
        TextCase{"half_to_even_down", u"2.5", u'.', Value{2}}, TextCase{"half_to_even_up", u"3.5", u'.', Value{4}},
        TextCase{"negative_half_to_even", u"-2.5", u'.', Value{-2}}, TextCase{"largest", u"32767", u'.', Value{32767}},
        TextCase{"one_above_largest", u"32768", u'.', Overflow},
        TextCase{"rounds_above_largest", u"32767.5", u'.', Overflow},
        TextCase{"smallest_half_to_even", u"-32768.5", u'.', Value{-32768}},
        TextCase{"one_below_smallest", u"-32769", u'.', Overflow},
        TextCase{"rounds_below_smallest", u"-32768.51", u'.', Overflow},
        TextCase{"letters", u"abc", u'.', TypeMismatch}, TextCase{"empty", u"", u'.', TypeMismatch},
        TextCase{"just_above_half", u"2.50000000000000000001", u'.', Value{3}},
        TextCase{"just_below_half", u"2.49999999999999999999", u'.', Value{2}},
        TextCase{"half_with_trailing_zeros", u"2.5000000000000000000000", u'.', Value{2}},
        TextCase{"negative_half_of_zero", u"-0.5", u'.', Value{0}},
        TextCase{"blanks_around", u" \t 25 \t", u'.', Value{25}}, TextCase{"plus_sign", u"+7", u'.', Value{7}},
        TextCase{"leading_zeros", u"0000000000000000000000007", u'.', Value{7}},
        TextCase{"no_integer_digits", u".5", u'.', Value{0}}, TextCase{"no_fraction_digits", u"5.", u'.', Value{5}},
        TextCase{"separator_alone", u".", u'.', TypeMismatch}, TextCase{"sign_alone", u"-", u'.', TypeMismatch},
        TextCase{"blanks_alone", u"   ", u'.', TypeMismatch}, TextCase{"blank_after_sign", u"- 5", u'.', TypeMismatch},
        TextCase{"blank_inside", u"1 000", u'.', TypeMismatch}, TextCase{"two_signs", u"--5", u'.', TypeMismatch},
        TextCase{"two_separators", u"25.5.1", u'.', TypeMismatch},
        TextCase{"group_separator", u"1,000", u'.', TypeMismatch}, TextCase{"exponent", u"1e3", u'.', TypeMismatch},
        TextCase{"hex_prefix", u"0x10", u'.', TypeMismatch}, TextCase{"trailing_letter", u"99999x", u'.', TypeMismatch},
        TextCase{"unicode_minus", u"\u22125", u'.', Value{-5}},
        TextCase{"unicode_minus_half_to_even", u"\u221224,5", u',', Value{-24}},
        TextCase{"unicode_minus_then_blank", u"\u2212 5", u'.', TypeMismatch},
        TextCase{"unicode_minus_twice", u"\u2212\u22125", u'.', TypeMismatch},
        TextCase{"unicode_minus_and_hyphen", u"\u2212-5", u'.', TypeMismatch},
        TextCase{"line_break_after", u"25\n", u'.', Value{25}},
        TextCase{"crlf_around", u"\r\n-18\r\n", u'.', Value{-18}},
        TextCase{"line_and_paragraph_separators",
                 u"\u2028"
                 u"7\u2029",
                 u'.', Value{7}},
        TextCase{"no_break_spaces",
                 u"\u00A0"
                 u"25\u202F",
                 u'.', Value{25}},
        TextCase{"ideographic_and_em_spaces",
                 u"\u3000\u2003"
                 u"25\u3000",
                 u'.', Value{25}},
        TextCase{"zero_width_space_and_joiners",
                 u"\u200B\u200C"
                 u"25\u200D\u2060",
                 u'.', Value{25}},
        TextCase{"byte_order_mark_first",
                 u"\uFEFF"
                 u"25",
                 u'.', Value{25}},
        TextCase{"bidi_marks",
                 u"\u200E\u200F"
                 u"25\u061C",
                 u'.', Value{25}},
        TextCase{"isolate_around_negative", u"\u2066-18\u2069", u'.', Value{-18}},
        TextCase{"override_around_fraction",
                 u"\u202E"
                 u"24,5\u202C",
                 u',', Value{24}},
        TextCase{"every_blank_kind_before_sign",
                 u"\n\u00A0\u200B\uFEFF\u2067\u2212"
                 u"32768",
                 u'.', Value{-32768}},
        TextCase{"no_break_space_inside",
                 u"1\u00A0"
                 u"000",
                 u'.', TypeMismatch},
        TextCase{"zero_width_space_inside",
                 u"2\u200B"
                 u"5",
                 u'.', TypeMismatch},
        TextCase{"invisible_alone", u"\u200B\uFEFF", u'.', TypeMismatch},
        TextCase{"soft_hyphen_is_no_blank",
                 u"\u00AD"
                 u"25",
                 u'.', TypeMismatch},
        TextCase{"fullwidth_minus_is_no_sign",
                 u"\uFF0D"
                 u"5",
                 u'.', TypeMismatch},
        TextCase{"arabic_indic_digit", u"\u0663", u'.', TypeMismatch},
        TextCase{"fullwidth_digit", u"\uFF15", u'.', TypeMismatch},
        TextCase{"nul_inside",
                 std::u16string(u"2\0"
                                u"5",
                                3),
                 u'.', TypeMismatch},
        TextCase{"huge", u"123456789012345678901234567890", u'.', Overflow},
        TextCase{"huge_negative_fraction", u"-99999999999999999999.9", u'.', Overflow},
        TextCase{"comma_rounds_up", u"25,5", u',', Value{26}}, TextCase{"comma_rounds_down", u"24,5", u',', Value{24}},
        TextCase{"comma_smallest_half", u"-32768,5", u',', Value{-32768}},
        TextCase{"point_under_comma", u"25.5", u',', TypeMismatch},
        TextCase{"comma_under_point", u"25,5", u'.', TypeMismatch}),
    [](const auto &row) { return std::string(row.param.name); });

TEST(TextToValueTest, JudgesAMegabyteOfTextWithoutTrouble)
{
    const std::size_t size = std::size_t{1} << 20;
    EXPECT_EQ(outcomeOf([&] { return TextToValue(u"1" + std::u16string(size, u'0'), u'.'); }), Outcome{Overflow});
    EXPECT_EQ(outcomeOf([&] { return TextToValue(u"0." + std::u16string(size, u'0') + u"1", u'.'); }),
              Outcome{Value{0}});
    EXPECT_EQ(outcomeOf([&] { return TextToValue(u"3.5" + std::u16string(size, u'0'), u'.'); }), Outcome{Value{4}});
    EXPECT_EQ(outcomeOf([&] { return TextToValue(std::u16string(size, u' '), u'.'); }), Outcome{TypeMismatch});
    EXPECT_EQ(outcomeOf([&] { return TextToValue(std::u16string(size, u'7') + u"x", u'.'); }), Outcome{TypeMismatch});
}

// Every UTF-16 unit, once before and once after a number: exactly the
// blanks below are read as blanks, in both locales, and any other unit that
// is not a digit is where the reading stops.
TEST(TextToValueTest, EveryUnitAroundANumber)
{
    // White space (Unicode's White_Space), then the invisible format
    // characters.
    const std::u16string_view blanks = u"\t\n\v\f\r \u0085\u00A0\u1680\u2000\u2001\u2002\u2003\u2004\u2005\u2006"
                                       u"\u2007\u2008\u2009\u200A\u2028\u2029\u202F\u205F\u3000"
                                       u"\u200B\u200C\u200D\u2060\uFEFF\u200E\u200F\u061C"
                                       u"\u202A\u202B\u202C\u202D\u202E\u2066\u2067\u2068\u2069";
    for (const char16_t separator : {u'.', u','}) {
        for (unsigned unit = 0; unit <= 0xFFFF; ++unit) {
            const auto c = static_cast<char16_t>(unit);
            if (c >= u'0' && c <= u'9')
                continue;
            const bool blank = blanks.find(c) != std::u16string_view::npos;
            const bool sign = c == u'+' || c == u'-' || c == u'\u2212';
            const std::u16string number = u"24" + std::u16string(1, separator) + u"5";
            const std::u16string before = c + number, after = number + c;
            const Outcome expected = blank ? Outcome{Value{24}} : Outcome{TypeMismatch};
            const Outcome signed_ = c == u'+' ? Outcome{Value{24}} : Outcome{Value{-24}};
            ASSERT_EQ(outcomeOf([&] { return TextToValue(before, separator); }), sign ? signed_ : expected) << unit;
            ASSERT_EQ(outcomeOf([&] { return TextToValue(after, separator); }), expected) << unit;
            if (!blank && !sign && c != separator) {
                ASSERT_EQ(firstStray(before, separator), 0U) << unit;
            }
            if (c == separator)
                continue;
            // A blank ends the number, never the sign; with digits after it,
            // it is what stops the number.
            ASSERT_EQ(firstStray(u"2" + std::u16string(1, c) + u"4", separator), 1U) << unit;
            ASSERT_EQ(firstStray(u"2" + std::u16string(1, c) + u"x", separator), blank ? 2U : 1U) << unit;
            ASSERT_EQ(firstStray(u"-" + std::u16string(1, c) + u"4", separator), 1U) << unit;
        }
    }
}

// The unit that keeps a text from being a number: the blanks that split one
// are, not what follows them.
TEST(FirstStrayTest, PointsAtWhatStopsTheNumber)
{
    constexpr std::size_t none = std::u16string_view::npos;
    const struct {
        std::u16string_view text;
        std::size_t stray;
    } rows[] = {
        {u"25", none},
        {u" 25\n", none},
        {u"", none},
        {u"-", none},
        {u"\u200B ", none},
        {u",", none},
        {u"+", none},
        {u"abc", 0},
        {u"25 °C", 3},
        {u"- 5", 1},
        {u"25,5,1", 4},
        {u",,5", 1},
        {u"25\u200Bx", 3},
        {u"--5", 1},
        {u"\u00AD"
         u"25",
         0},
        {u"25.5", 2},
        {u"5-", 1},
        {u", 5", 1},
        {u"25 -", 3},
        {u"24,5 ,", 5},
        {u"1 000", 1},
        {u"2 5", 1},
        {u"2\u200B"
         u"5",
         1},
        {u"2 \u200B\n5", 1},
        {u"2 5 x", 1},
        {u"24 ,5", 2},
        {u"24, 5", 3},
        {u",5 5", 2},
        {u"25 5\u00A0", 2},
    };
    for (const auto &row : rows)
        EXPECT_EQ(firstStray(row.text, u','), row.stray) << testing::PrintToString(std::u16string(row.text));
}

TEST(ValueToTextTest, WritesPlainDigits)
{
    EXPECT_EQ(ValueToText(0), u"0");
    EXPECT_EQ(ValueToText(2021), u"2021");
    EXPECT_EQ(ValueToText(-18), u"-18");
    EXPECT_EQ(ValueToText(32767), u"32767");
    EXPECT_EQ(ValueToText(-32768), u"-32768");
}

TEST(ValueToTextTest, EveryValueReadsBackUnchangedInBothLocales)
{
    for (int v = -32768; v <= 32767; ++v) {
        const auto value = static_cast<Value>(v);
        const std::u16string text = ValueToText(value);
        ASSERT_EQ(TextToValue(text, u'.'), value) << v;
        ASSERT_EQ(TextToValue(text, u','), value) << v;
    }
}

} // namespace
} // namespace arithmetic::checks
