#include "arithmetic/text.h"

#include "expect.h"

#include <string>

namespace arithmetic::testing {
namespace {

struct TextCase {
    const char *name;
    std::u16string text;
    char16_t separator;
    Outcome expected;
};

class TextToValueTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextToValueTest, ReadsOrFails)
{
    const TextCase &row = GetParam();
    EXPECT_EQ(outcomeOf([&] { return TextToValue(row.text, row.separator); }), row.expected);
}

// Rows of the reference examples first, then the edges of the grammar.
INSTANTIATE_TEST_SUITE_P(
    Table, TextToValueTest,
    ::testing::Values(
        TextCase{"whole", u"25", u'.', Value{25}}, TextCase{"negative", u"-18", u'.', Value{-18}},
        TextCase{"half_to_even_down", u"2.5", u'.', Value{2}}, TextCase{"half_to_even_up", u"3.5", u'.', Value{4}},
        TextCase{"negative_half_to_even", u"-2.5", u'.', Value{-2}},
        TextCase{"largest", u"32767", u'.', Value{32767}}, TextCase{"one_above_largest", u"32768", u'.', Overflow},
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
        TextCase{"blanks_alone", u"   ", u'.', TypeMismatch},
        TextCase{"blank_after_sign", u"- 5", u'.', TypeMismatch},
        TextCase{"blank_inside", u"1 000", u'.', TypeMismatch},
        TextCase{"two_signs", u"--5", u'.', TypeMismatch},
        TextCase{"two_separators", u"25.5.1", u'.', TypeMismatch},
        TextCase{"group_separator", u"1,000", u'.', TypeMismatch},
        TextCase{"exponent", u"1e3", u'.', TypeMismatch}, TextCase{"hex_prefix", u"0x10", u'.', TypeMismatch},
        TextCase{"trailing_letter", u"99999x", u'.', TypeMismatch},
        TextCase{"unicode_minus", u"\u22125", u'.', TypeMismatch},
        TextCase{"arabic_indic_digit", u"\u0663", u'.', TypeMismatch},
        TextCase{"fullwidth_digit", u"\uFF15", u'.', TypeMismatch},
        TextCase{"nul_inside", std::u16string(u"2\0" u"5", 3), u'.', TypeMismatch},
        TextCase{"huge", u"123456789012345678901234567890", u'.', Overflow},
        TextCase{"huge_negative_fraction", u"-99999999999999999999.9", u'.', Overflow},
        TextCase{"comma_rounds_up", u"25,5", u',', Value{26}},
        TextCase{"comma_rounds_down", u"24,5", u',', Value{24}},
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
    EXPECT_EQ(outcomeOf([&] { return TextToValue(std::u16string(size, u'7') + u"x", u'.'); }),
              Outcome{TypeMismatch});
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
} // namespace arithmetic::testing
