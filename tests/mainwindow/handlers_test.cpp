// The handlers' step order and their failure rows, through a form double
// that fails the access it is told to.

#include "arithmetic/error.h"
#include "forms/accesserror.h"
#include "mainwindow/controls.h"
#include "mainwindow/definition.h"
#include "mainwindow/language.h"
#include "mainwindow/pellmora.h"
#include "testsupport/fakeform.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mainwindow {
namespace {

using namespace controls;
using arithmetic::ArithmeticError;
using arithmetic::ArithmeticErrorKind;
using forms::AccessError;
using forms::Operation;
using testsupport::Access;
using testsupport::FakeForm;

// What ended a handler: nothing, a failed access, or an arithmetic kind.
using Ending = std::optional<std::string>;

Ending ending(const char *what) { return what ? Ending{what} : std::nullopt; }

Ending run(void (Pellmora::*handler)(), Pellmora &pellmora)
{
    try {
        (pellmora.*handler)();
        return std::nullopt;
    } catch (const AccessError &) {
        return "access";
    } catch (const ArithmeticError &error) {
        return arithmetic::kindName(error.kind());
    }
}

class HandlerTest : public testing::Test {
protected:
    FakeForm m_form{pellmoraDefinition()};
    Pellmora m_pellmora{m_form};

    void useFahrenheit()
    {
        m_form.state(Option_C).value = false;
        m_form.state(Option_F).value = true;
    }
};

TEST_F(HandlerTest, CalculateReadsTheBoxThenTheUnitThenWritesTheResult)
{
    m_form.state(Tx_Temp).text = u"25";
    EXPECT_EQ(run(&Pellmora::Cmd_Rechne_Click, m_pellmora), std::nullopt);
    const std::vector<Access> expected{
        {Tx_Temp, Operation::ReadText}, {Option_C, Operation::ReadValue}, {Tx_R, Operation::WriteText}};
    EXPECT_EQ(m_form.accesses(), expected);
    EXPECT_EQ(m_form.state(Tx_R).text, u"2021");
    EXPECT_EQ(m_pellmora.stored().Temp, 25);
    EXPECT_EQ(m_pellmora.stored().R, 2021);
}

struct CalculateFailure {
    const char *name;
    std::u16string text;
    bool celsius;
    std::size_t failingAccess; // 0: no access fails
    const char *ending;
    int temp;
    int r;
    std::u16string shown;
};

class CalculateFailureTest : public HandlerTest, public testing::WithParamInterface<CalculateFailure> {};

// Every row starts from an earlier calculation of 100 °C: 181 ohms shown.
TEST_P(CalculateFailureTest, StopsAtTheFailingStepAndKeepsWhatItWrote)
{
    const CalculateFailure &row = GetParam();
    m_form.state(Tx_Temp).text = u"100";
    ASSERT_EQ(run(&Pellmora::Cmd_Rechne_Click, m_pellmora), std::nullopt);
    if (!row.celsius)
        useFahrenheit();
    m_form.state(Tx_Temp).text = row.text;
    m_form.clearLog();
    if (row.failingAccess != 0)
        m_form.failAt(row.failingAccess);

    EXPECT_EQ(run(&Pellmora::Cmd_Rechne_Click, m_pellmora), ending(row.ending));
    EXPECT_EQ(m_pellmora.stored().Temp, row.temp);
    EXPECT_EQ(m_pellmora.stored().R, row.r);
    EXPECT_EQ(m_form.state(Tx_R).text, row.shown);
    EXPECT_EQ(m_form.state(Tx_Temp).text, row.text) << "the box is never written";
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CalculateFailureTest,
    testing::Values(
        CalculateFailure{"step1_reading_the_box", u"25", true, 1, "access", 100, 181, u"181"},
        CalculateFailure{"step2_not_a_number", u"abc", true, 0, "TypeMismatch", 100, 181, u"181"},
        CalculateFailure{"step2_empty", u"", true, 0, "TypeMismatch", 100, 181, u"181"},
        CalculateFailure{"step2_out_of_range", u"32768", true, 0, "Overflow", 100, 181, u"181"},
        CalculateFailure{"step3_reading_the_unit", u"25", true, 2, "access", 25, 181, u"181"},
        CalculateFailure{"step4_below_fahrenheit_range", u"-32737", false, 0, "Overflow", -32737, 181, u"181"},
        CalculateFailure{"step5_resistance_too_high", u"-32", true, 0, "Overflow", -32, 181, u"181"},
        CalculateFailure{"step5_power_out_of_range", u"-273", true, 0, "FloatingPointFault", -273, 181, u"181"},
        CalculateFailure{"step5_fahrenheit_too_cold", u"-25", false, 0, "Overflow", -32, 181, u"181"},
        CalculateFailure{"step6_writing_the_result", u"25", true, 3, "access", 25, 2021, u"181"},
        CalculateFailure{"fahrenheit_success", u"77", false, 0, nullptr, 25, 2021, u"2021"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(HandlerTest, ExitUnloadsTheWindow)
{
    EXPECT_EQ(run(&Pellmora::mnExit_Click, m_pellmora), std::nullopt);
    EXPECT_TRUE(m_form.unloaded());
}

TEST_F(HandlerTest, AFailedUnloadIsReported)
{
    m_form.failAt(1);
    EXPECT_EQ(run(&Pellmora::mnExit_Click, m_pellmora), Ending{"access"});
}

// The six texts as the form shows them, in the handlers' order.
std::vector<std::u16string> sixTexts(FakeForm &form)
{
    std::vector<std::u16string> texts;
    for (const LanguageText &row : kLanguageTexts) {
        const auto &state = form.state(row.control);
        texts.push_back(row.property == Property::Caption ? state.text : state.toolTip);
    }
    return texts;
}

std::vector<std::u16string> column(Language language)
{
    std::vector<std::u16string> texts;
    for (const LanguageText &row : kLanguageTexts)
        texts.emplace_back(row.text.in(language));
    return texts;
}

TEST_F(HandlerTest, TheWindowStartsWithTheGermanSet) { EXPECT_EQ(sixTexts(m_form), column(Language::German)); }

TEST_F(HandlerTest, ChoosingAUnitWritesTheSixTextsThenConvertsTheBox)
{
    m_form.state(Tx_Temp).text = u"25";
    EXPECT_EQ(run(&Pellmora::Option_F_Click, m_pellmora), std::nullopt);
    const std::vector<Access> expected{
        {Label_Temp, Operation::WriteCaption},  {Label_R, Operation::WriteCaption},
        {Cmd_Rechne, Operation::WriteCaption},  {Cmd_Rechne, Operation::WriteToolTipText},
        {Tx_Temp, Operation::WriteToolTipText}, {Tx_R, Operation::WriteToolTipText},
        {Tx_Temp, Operation::ReadText},         {Tx_Temp, Operation::WriteText}};
    EXPECT_EQ(m_form.accesses(), expected);
    EXPECT_EQ(sixTexts(m_form), column(Language::English));
    EXPECT_EQ(m_form.state(Tx_Temp).text, u"77");
    EXPECT_EQ(m_pellmora.stored().Temp, 77);
    EXPECT_EQ(m_pellmora.stored().R, 0) << "the unit handlers never touch R";
    EXPECT_EQ(m_form.state(Option_C).value, true) << "nor the option buttons";
}

struct SwitchFailure {
    const char *name;
    std::u16string text;
    std::size_t failingAccess; // 0: no access fails
    const char *ending;
    std::size_t textsSwitched;
    // Temp afterwards for Option_C_Click and Option_F_Click; none: unchanged.
    std::optional<int> tempToCelsius;
    std::optional<int> tempToFahrenheit;
    std::u16string shown;
};

// Both handlers, each run while the texts are in the other language.
class SwitchFailureTest : public HandlerTest,
                          public testing::WithParamInterface<std::tuple<Language, SwitchFailure>> {};

TEST_P(SwitchFailureTest, StopsAtTheFailingStepAndKeepsWhatItWrote)
{
    const auto &[language, row] = GetParam();
    const bool toCelsius = language == Language::German;
    const Language old = toCelsius ? Language::English : Language::German;
    m_form.state(Tx_Temp).text = u"7";
    ASSERT_EQ(run(toCelsius ? &Pellmora::Option_F_Click : &Pellmora::Option_C_Click, m_pellmora), std::nullopt);
    const int tempBefore = m_pellmora.stored().Temp;
    m_form.state(Tx_Temp).text = row.text;
    m_form.clearLog();
    if (row.failingAccess != 0)
        m_form.failAt(row.failingAccess);

    EXPECT_EQ(run(toCelsius ? &Pellmora::Option_C_Click : &Pellmora::Option_F_Click, m_pellmora), ending(row.ending));
    std::vector<std::u16string> expected = column(old);
    for (std::size_t i = 0; i < row.textsSwitched; ++i)
        expected[i] = column(language)[i];
    EXPECT_EQ(sixTexts(m_form), expected);
    EXPECT_EQ(m_pellmora.stored().Temp, (toCelsius ? row.tempToCelsius : row.tempToFahrenheit).value_or(tempBefore));
    EXPECT_EQ(m_form.state(Tx_Temp).text, row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SwitchFailureTest,
    testing::Combine(testing::Values(Language::German, Language::English),
                     testing::Values(SwitchFailure{"step1", u"50", 1, "access", 0, {}, {}, u"50"},
                                     SwitchFailure{"step2", u"50", 2, "access", 1, {}, {}, u"50"},
                                     SwitchFailure{"step3", u"50", 3, "access", 2, {}, {}, u"50"},
                                     SwitchFailure{"step4", u"50", 4, "access", 3, {}, {}, u"50"},
                                     SwitchFailure{"step5", u"50", 5, "access", 4, {}, {}, u"50"},
                                     SwitchFailure{"step6", u"50", 6, "access", 5, {}, {}, u"50"},
                                     SwitchFailure{"step7_reading_the_box", u"50", 7, "access", 6, {}, {}, u"50"},
                                     SwitchFailure{"step8_not_a_number", u"abc", 0, "TypeMismatch", 6, {}, {}, u"abc"},
                                     SwitchFailure{"step8_empty", u"", 0, "TypeMismatch", 6, {}, {}, u""},
                                     SwitchFailure{"step9_out_of_range", u"-32768", 0, "Overflow", 6, -32768, -32768,
                                                   u"-32768"},
                                     SwitchFailure{"step10_writing_the_box", u"50", 8, "access", 6, 10, 122, u"50"})),
    [](const auto &row) {
        return std::string(std::get<0>(row.param) == Language::German ? "Celsius_" : "Fahrenheit_") +
               std::get<1>(row.param).name;
    });

} // namespace
} // namespace mainwindow
