// The real window, driven as a user would: type, click, read what shows.

#include "forms/textlimit.h"
#include "mainwindow/controls.h"
#include "mainwindow/window.h"
#include "testsupport/accessibility.h"
#include "testsupport/qtprint.h"
#include "testsupport/shownwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace mainwindow {
namespace {

using namespace controls;

const QStringList kGerman{"Temperatur / °C",     "Sensorwert R/Ohm",   "Berechnen",
                          "berechne Widerstand", "Temperatur Eingabe", "Ausgabe Sensorwert"};
const QStringList kEnglish{"Temperature / °F",     "Sensorvalue R/Ohm", "Calculate",
                           "calculate resistance", "solicited input",   "value of resistance"};

const QStringList &textsOf(forms::ControlId unit) { return unit == Option_C ? kGerman : kEnglish; }

class WindowTest : public testing::Test, protected testsupport::ShownWindow<Window> {
protected:
    void type(const QString &text)
    {
        auto *box = widget(Tx_Temp);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    QString shown(forms::ControlId box = Tx_R) { return widget(box)->text(); }

    void calculate() { QTest::mouseClick(widget<QPushButton>(Cmd_Rechne), Qt::LeftButton); }

    // The first line of the error box on screen, which is then dismissed;
    // empty when no error is shown.
    QString takeError()
    {
        QMessageBox *box = shownBox();
        if (box == nullptr)
            return {};
        EXPECT_EQ(box->windowTitle(), "NTC  Pellmora");
        EXPECT_EQ(box->icon(), QMessageBox::Warning);
        EXPECT_FALSE(box->informativeText().isEmpty());
        const QString headline = box->text();
        box->accept();
        return headline;
    }

    static bool anyWindowLeft()
    {
        const QWidgetList windows = QApplication::topLevelWidgets();
        return std::ranges::any_of(windows, [](const QWidget *w) { return w->isVisible(); });
    }

    // The six texts as shown, in the order the unit handlers write them.
    QStringList sixTexts()
    {
        return {widget<QLabel>(Label_Temp)->text(),
                widget<QLabel>(Label_R)->text(),
                widget<QPushButton>(Cmd_Rechne)->text(),
                widget<QPushButton>(Cmd_Rechne)->toolTip(),
                widget(Tx_Temp)->toolTip(),
                widget(Tx_R)->toolTip()};
    }

    // Chooses the unit a case starts in and types its text; gives the other unit.
    forms::ControlId startIn(forms::ControlId unit, const QString &typed)
    {
        if (unit == Option_F)
            choose(Option_F);
        type(typed);
        return unit == Option_C ? Option_F : Option_C;
    }

    const StoredValues &stored() const { return m_window.pellmora().stored(); }
};

TEST_F(WindowTest, StartsInCelsiusWithGermanTextsAndTheFocusInTheBox)
{
    EXPECT_EQ(window().windowTitle(), "NTC  Pellmora");
    EXPECT_TRUE(widget<QRadioButton>(Option_C)->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(Option_F)->isChecked());
    EXPECT_EQ(shown(Tx_Temp), "0");
    EXPECT_EQ(shown(Tx_R), "0");
    EXPECT_EQ(widget<QLabel>(Label_Temp)->text(), "Temperatur / °C");
    EXPECT_EQ(widget<QLabel>(Label_R)->text(), "Sensorwert R/Ohm");
    EXPECT_EQ(widget<QPushButton>(Cmd_Rechne)->text(), "Berechnen");
    EXPECT_EQ(widget<QPushButton>(Cmd_Rechne)->toolTip(), "berechne Widerstand");
    EXPECT_EQ(widget(Tx_Temp)->toolTip(), "Temperatur Eingabe");
    EXPECT_EQ(widget(Tx_R)->toolTip(), "Ausgabe Sensorwert");
    EXPECT_EQ(QApplication::focusWidget(), widget(Tx_Temp));
    EXPECT_EQ(stored().Temp, 0);
    EXPECT_EQ(stored().R, 0);
    calculate();
    EXPECT_EQ(shown(), "6064");
}

struct FirstKeys {
    const char *name;
    const char *typed;
    const char *result;
};

class FirstKeysTest : public WindowTest, public testing::WithParamInterface<FirstKeys> {};

// The box's 0 is selected at start: what is typed first replaces it, and
// nothing else is selected.
TEST_P(FirstKeysTest, ReplaceTheZero)
{
    const FirstKeys &row = GetParam();
    EXPECT_TRUE(widget(Tx_R)->selectedText().isEmpty());
    QTest::keyClicks(QApplication::focusWidget(), row.typed);
    EXPECT_EQ(shown(Tx_Temp), row.typed);
    calculate();
    EXPECT_EQ(shown(), row.result);
    EXPECT_TRUE(takeError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Start, FirstKeysTest,
                         testing::Values(FirstKeys{"celsius_25", "25", "2021"}, FirstKeys{"minus_18", "-18", "15283"}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(WindowTest, MenusCarryTheirAccessKeysAndEntries)
{
    const QList<QAction *> menus = window().menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), "&Programm");
    EXPECT_EQ(menus[1]->text(), "&Info");
    const QList<QAction *> program = menus[0]->menu()->actions();
    ASSERT_EQ(program.size(), 1);
    EXPECT_EQ(program[0]->text(), "&Beenden");
    const QList<QAction *> info = menus[1]->menu()->actions();
    ASSERT_EQ(info.size(), 3);
    EXPECT_EQ(info[0]->text(), "Version 1.0");
    for (QAction *entry : program + info) {
        EXPECT_TRUE(entry->shortcut().isEmpty()) << entry->text().toStdString();
        EXPECT_TRUE(entry->isEnabled());
        EXPECT_FALSE(entry->isChecked());
    }
    // Choosing an Info entry changes nothing.
    type("25");
    for (QAction *entry : info)
        entry->trigger();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(shown(Tx_Temp), "25");
    EXPECT_TRUE(takeError().isEmpty());
}

struct CalculateCase {
    const char *name;
    forms::ControlId unit;
    const char *typed;
    const char *result; // nullptr: the error below ends the command
    const char *error;
};

class CalculateTest : public WindowTest, public testing::WithParamInterface<CalculateCase> {};

// Each row follows an earlier calculation of 100 °C, so that an error
// visibly leaves its result in place.
TEST_P(CalculateTest, ShowsTheResistanceOrAnError)
{
    const CalculateCase &row = GetParam();
    type("100");
    calculate();
    ASSERT_EQ(shown(), "181");
    if (row.unit == Option_F)
        choose(Option_F);
    type(row.typed);
    calculate();
    EXPECT_EQ(shown(), row.result ? row.result : "181");
    EXPECT_EQ(shown(Tx_Temp), row.typed) << "the box keeps what was typed";
    EXPECT_EQ(takeError(), row.error ? row.error : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculateTest,
    testing::Values(CalculateCase{"zero_celsius", Option_C, "0", "6064", nullptr},
                    CalculateCase{"celsius_20", Option_C, "20", "2480", nullptr},
                    CalculateCase{"celsius_25", Option_C, "25", "2021", nullptr},
                    CalculateCase{"coldest_that_fits", Option_C, "-31", "32450", nullptr},
                    CalculateCase{"too_cold_overflows", Option_C, "-32", nullptr, "Überlauf"},
                    CalculateCase{"celsius_691", Option_C, "691", "1", nullptr},
                    CalculateCase{"celsius_692", Option_C, "692", "0", nullptr},
                    CalculateCase{"hottest", Option_C, "32767", "0", nullptr},
                    CalculateCase{"power_out_of_range", Option_C, "-273", nullptr, "Gleitkommafehler"},
                    CalculateCase{"below_absolute_zero", Option_C, "-274", "0", nullptr},
                    CalculateCase{"coldest", Option_C, "-32768", "0", nullptr},
                    CalculateCase{"letters", Option_C, "abc", nullptr, "Keine Zahl"},
                    CalculateCase{"empty", Option_C, "", nullptr, "Keine Zahl"},
                    CalculateCase{"out_of_range_text", Option_C, "32768", nullptr, "Überlauf"},
                    CalculateCase{"fahrenheit_77", Option_F, "77", "2021", nullptr},
                    CalculateCase{"fahrenheit_32", Option_F, "32", "6064", nullptr},
                    CalculateCase{"fahrenheit_212", Option_F, "212", "181", nullptr},
                    CalculateCase{"fahrenheit_0", Option_F, "0", "15283", nullptr},
                    CalculateCase{"fahrenheit_coldest_that_fits", Option_F, "-24", "32450", nullptr},
                    CalculateCase{"fahrenheit_too_cold", Option_F, "-25", nullptr, "Overflow"},
                    CalculateCase{"fahrenheit_lowest_convertible", Option_F, "-32736", "0", nullptr},
                    CalculateCase{"fahrenheit_not_convertible", Option_F, "-32737", nullptr, "Overflow"},
                    CalculateCase{"fahrenheit_power_out_of_range", Option_F, "-455", nullptr, "Floating-point fault"},
                    CalculateCase{"fahrenheit_letters", Option_F, "abc", nullptr, "Not a number"}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(WindowTest, FahrenheitLeavesTheBoxAndStoresCelsius)
{
    choose(Option_F);
    type("77");
    calculate();
    EXPECT_EQ(shown(), "2021");
    EXPECT_EQ(shown(Tx_Temp), "77");
    EXPECT_EQ(stored().Temp, 25);
    calculate();
    EXPECT_EQ(shown(), "2021") << "a second press converts the box afresh, not Temp again";
}

TEST_F(WindowTest, AnErrorLeavesTheWindowWorking)
{
    type("-32");
    calculate();
    EXPECT_EQ(takeError(), "Überlauf");
    EXPECT_EQ(stored().Temp, -32);
    EXPECT_EQ(shown(), "0");
    type("25");
    calculate();
    EXPECT_EQ(shown(), "2021");
    EXPECT_TRUE(takeError().isEmpty());
}

TEST_F(WindowTest, DecimalSeparatorOfTheLocaleRoundsAFraction)
{
    const QString separator = QLocale::system().decimalPoint();
    const QString other = separator == "." ? "," : ".";
    type("25" + separator + "5");
    calculate();
    EXPECT_EQ(shown(), "1941");
    type("24" + separator + "5");
    calculate();
    EXPECT_EQ(shown(), "2104");
    type("25" + other + "5");
    calculate();
    // The explanation points at the other separator, and shows the one the
    // box reads in an example.
    const auto boxes = window().findChildren<QMessageBox *>();
    EXPECT_TRUE(std::ranges::any_of(boxes, [&](const QMessageBox *box) {
        const QString text = box->informativeText();
        return box->isVisible() && text.contains(u'\u201E' + other + u'\u201C') &&
               text.contains("24" + separator + "5 (gerundet 24)");
    }));
    EXPECT_EQ(takeError(), "Keine Zahl");
    EXPECT_EQ(shown(), "2104");
}

TEST_F(WindowTest, AltPThenBEndsTheProgram)
{
    QTest::keyClick(&window(), Qt::Key_P, Qt::AltModifier);
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), "&Programm");
    QTest::keyClick(menu, Qt::Key_B);
    EXPECT_FALSE(anyWindowLeft()) << "with no window left the program ends";
}

TEST_F(WindowTest, ClosingTheWindowAsksNothing)
{
    EXPECT_TRUE(window().close());
    EXPECT_FALSE(anyWindowLeft());
}

TEST_F(WindowTest, TabFollowsTheTabIndicesFromTheBox)
{
    const forms::ControlId order[] = {Tx_Temp, Tx_R, Cmd_Rechne, Option_C, Tx_Temp};
    for (const forms::ControlId id : order) {
        EXPECT_EQ(QApplication::focusWidget(), m_window.form().widget(id)) << id;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
}

struct RoundTrip {
    const char *name;
    forms::ControlId start;
    const char *typed;
    const char *there;
    const char *back;
};

class RoundTripTest : public WindowTest, public testing::WithParamInterface<RoundTrip> {};

TEST_P(RoundTripTest, ConvertsTheBoxEachWay)
{
    const RoundTrip &row = GetParam();
    // Typed with the user's decimal separator, so that every locale reads it.
    const QString typed = QString::fromUtf8(row.typed).replace(u'.', QLocale::system().decimalPoint());
    const forms::ControlId other = startIn(row.start, typed);
    choose(other);
    EXPECT_EQ(shown(Tx_Temp), row.there);
    EXPECT_EQ(sixTexts(), textsOf(other));
    choose(row.start);
    EXPECT_EQ(shown(Tx_Temp), row.back);
    EXPECT_EQ(sixTexts(), textsOf(row.start));
    EXPECT_TRUE(takeError().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Trips, RoundTripTest,
                         testing::Values(RoundTrip{"celsius_25", Option_C, "25", "77", "25"},
                                         RoundTrip{"celsius_zero", Option_C, "0", "32", "0"},
                                         RoundTrip{"celsius_100", Option_C, "100", "212", "100"},
                                         RoundTrip{"celsius_minus_40", Option_C, "-40", "-40", "-40"},
                                         RoundTrip{"fahrenheit_minus_40", Option_F, "-40", "-40", "-40"},
                                         RoundTrip{"fahrenheit_69_moves_once", Option_F, "69", "21", "70"},
                                         RoundTrip{"fahrenheit_zero", Option_F, "0", "-18", "0"},
                                         RoundTrip{"celsius_hottest_convertible", Option_C, "18186", "32767", "18186"},
                                         RoundTrip{"fahrenheit_coldest_convertible", Option_F, "-32736", "-18204",
                                                   "-32735"},
                                         RoundTrip{"typed_form_is_normalised", Option_C, " +25.0 ", "77", "25"}),
                         [](const auto &row) { return std::string(row.param.name); });

struct SwitchError {
    const char *name;
    forms::ControlId start;
    const char *typed;
    const char *error;
    std::optional<int> temp; // none: as it was before the switch
};

class SwitchErrorTest : public WindowTest, public testing::WithParamInterface<SwitchError> {};

TEST_P(SwitchErrorTest, SwitchesTheTextsThenStopsWithTheBoxUnchanged)
{
    const SwitchError &row = GetParam();
    const forms::ControlId other = startIn(row.start, row.typed);
    const int tempBefore = stored().Temp;
    choose(other);
    EXPECT_EQ(takeError(), row.error) << "in the language of the unit now chosen";
    EXPECT_EQ(sixTexts(), textsOf(other));
    EXPECT_EQ(shown(Tx_Temp), row.typed);
    EXPECT_EQ(stored().Temp, row.temp.value_or(tempBefore));
    EXPECT_TRUE(widget<QRadioButton>(other)->isChecked()) << "the clicked option stays chosen";
}

INSTANTIATE_TEST_SUITE_P(
    Errors, SwitchErrorTest,
    testing::Values(SwitchError{"celsius_too_hot_for_fahrenheit", Option_C, "18187", "Overflow", 18187},
                    SwitchError{"celsius_too_cold_for_fahrenheit", Option_C, "-18223", "Overflow", -18223},
                    SwitchError{"fahrenheit_too_cold_for_celsius", Option_F, "-32737", "Überlauf", -32737},
                    SwitchError{"letters_to_fahrenheit", Option_C, "abc", "Not a number", std::nullopt},
                    SwitchError{"empty_to_celsius", Option_F, "", "Keine Zahl", std::nullopt},
                    SwitchError{"out_of_range_text", Option_C, "40000", "Overflow", std::nullopt}),
    [](const auto &row) { return std::string(row.param.name); });

TEST_F(WindowTest, ASwitchLeavesTheResultAndCalculateAgreesInTheNewUnit)
{
    type("25");
    calculate();
    EXPECT_EQ(shown(), "2021");
    choose(Option_F);
    EXPECT_EQ(shown(Tx_Temp), "77");
    EXPECT_EQ(shown(), "2021") << "a switch never touches the result";
    widget(Tx_R)->setText("typed over");
    choose(Option_C);
    EXPECT_EQ(shown(), "typed over");
    choose(Option_F);
    calculate();
    EXPECT_EQ(shown(), "2021");
}

TEST_F(WindowTest, ChoosingTheChosenUnitAgainChangesNothing)
{
    choose(Option_F);
    type("77");
    choose(Option_F);
    EXPECT_EQ(shown(Tx_Temp), "77") << "not converted a second time";
    EXPECT_EQ(sixTexts(), kEnglish);
    choose(Option_C);
    choose(Option_C);
    EXPECT_EQ(shown(Tx_Temp), "25");
}

TEST_F(WindowTest, KeyboardChoosesTheUnitToo)
{
    type("25");
    auto *celsius = widget<QRadioButton>(Option_C);
    celsius->setFocus();
    QTest::keyClick(celsius, Qt::Key_Down);
    EXPECT_TRUE(widget<QRadioButton>(Option_F)->isChecked());
    EXPECT_EQ(shown(Tx_Temp), "77");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(shown(Tx_Temp), "25");
    EXPECT_EQ(sixTexts(), kGerman);
}

TEST_F(WindowTest, ClickingAUnitLabelChoosesNothing)
{
    type("25");
    QTest::mouseClick(widget<QLabel>(Label2), Qt::LeftButton);
    QTest::mouseClick(widget<QLabel>(Label_Temp), Qt::LeftButton);
    QTest::mouseClick(m_window.form().widget(Frame1), Qt::LeftButton);
    QTest::mouseClick(m_window.form().widget(Picture1), Qt::LeftButton);
    EXPECT_TRUE(widget<QRadioButton>(Option_C)->isChecked());
    EXPECT_EQ(shown(Tx_Temp), "25");
}

QString accessible(QWidget *widget, QAccessible::Text text)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(text) : QString("(no interface)");
}

TEST_F(WindowTest, ScreenReadersHearWhatTheEyeSees)
{
    for (const bool english : {false, true}) {
        if (english)
            choose(Option_F);
        const QStringList &texts = english ? kEnglish : kGerman;
        EXPECT_EQ(accessible(widget(Tx_Temp), QAccessible::Name), texts[0]) << "named by the label above";
        EXPECT_EQ(accessible(widget(Tx_R), QAccessible::Name), texts[1]);
        EXPECT_EQ(accessible(widget<QPushButton>(Cmd_Rechne), QAccessible::Name), texts[2]);
        EXPECT_EQ(accessible(widget<QPushButton>(Cmd_Rechne), QAccessible::Description), texts[3]);
        EXPECT_EQ(accessible(widget(Tx_Temp), QAccessible::Description), texts[4]);
        EXPECT_EQ(accessible(widget(Tx_R), QAccessible::Description), texts[5]);
        EXPECT_EQ(accessible(widget<QRadioButton>(Option_C), QAccessible::Name), "°C");
        EXPECT_EQ(accessible(widget<QRadioButton>(Option_F), QAccessible::Name), "°F") << "never the hidden caption";
    }
}

// Pasted the way a user pastes: through the clipboard into the focused box.
void paste(QLineEdit *box, const QString &text)
{
    QApplication::clipboard()->setText(text);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

TEST_F(WindowTest, APasteThatFitsIsJudgedWholeAndALongerOneIsRefusedInTheUnitsLanguage)
{
    const auto capacity = static_cast<qsizetype>(forms::kTextBoxCapacity);
    const struct {
        QString pasted;
        QString result; // empty where the calculation fails
    } rows[] = {
        {QString(capacity - 2, u'0') + "25", "2021"},
        {"25" + QString(capacity - 3, u' ') + "x", ""},
    };
    for (const auto &row : rows) {
        paste(widget(Tx_Temp), row.pasted);
        EXPECT_EQ(shown(Tx_Temp), row.pasted);
        widget(Tx_R)->setText("-");
        calculate();
        if (row.result.isEmpty()) {
            EXPECT_EQ(takeError(), "Keine Zahl");
            EXPECT_EQ(shown(), "-");
        } else {
            EXPECT_EQ(shown(), row.result);
            EXPECT_TRUE(takeError().isEmpty());
        }
    }
    for (const forms::ControlId box : {Tx_Temp, Tx_R}) {
        type("25");
        widget(box)->setText("25");
        paste(widget(box), QString(capacity + 1, u'7'));
        EXPECT_EQ(takeError(), "Text zu lang");
        EXPECT_EQ(shown(box), "25") << "refused whole, never cut";
    }
    choose(Option_F);
    paste(widget(Tx_Temp), QString(10'000'000, u'7'));
    EXPECT_EQ(takeError(), "Text too long");
    EXPECT_EQ(shown(Tx_Temp), "77");
}

// The error box's text names what the box holds, in the language of the
// unit in force when it shows.
TEST_F(WindowTest, AnErrorNamesWhatTheBoxHolds)
{
    const auto explanation = [this] {
        QMessageBox *box = shownBox();
        if (box == nullptr)
            return QString();
        const QString text = box->informativeText();
        box->accept();
        return text;
    };
    type("25x");
    calculate();
    EXPECT_TRUE(explanation().startsWith(QString::fromUtf8("In „25x“ gehört das Zeichen „x“ an Stelle 3")));
    type("18187");
    choose(Option_F);
    EXPECT_TRUE(explanation().startsWith("18187 °C cannot be converted"));
    type("-30");
    calculate();
    EXPECT_TRUE(explanation().startsWith("At -30 °F (-34 °C) the resistance exceeds 32767 ohms"));
}

// What looks like a number reads as that number, whatever a spreadsheet, a
// terminal or a web page put around it.
TEST_F(WindowTest, APasteFromAnotherProgramReadsAsTheNumberItShows)
{
    const struct {
        QString pasted;
        const char *result;
    } rows[] = {
        {"25\n", "2021"},
        {"\r\n25\r\n", "2021"},
        {QString::fromUtf16(u"\u00A025\u202F"), "2021"},
        {QString::fromUtf16(u"\uFEFF\u200B25\u2060"), "2021"},
        {QString::fromUtf16(u"\u2066\u2212"
                            u"31\u2069"),
         "32450"},
        {QString::fromUtf16(u"\u200F\u2212"
                            u"10\u200E\u2028"),
         "9977"},
    };
    for (const auto &row : rows) {
        paste(widget(Tx_Temp), row.pasted);
        widget(Tx_R)->setText("-");
        calculate();
        EXPECT_EQ(shown(), row.result) << row.pasted.toStdString();
        EXPECT_TRUE(takeError().isEmpty()) << row.pasted.toStdString();
    }
    // The unit switch reads it the same way, and writes plain digits back.
    paste(widget(Tx_Temp), QString::fromUtf16(u"\u2212"
                                              u"40\n"));
    choose(Option_F);
    EXPECT_EQ(shown(Tx_Temp), "-40");
    EXPECT_TRUE(takeError().isEmpty());
}

TEST_F(WindowTest, ReturnAndEnterPressTheFocusedButtonButNotTheBox)
{
    type("25");
    QTest::keyClick(widget(Tx_Temp), Qt::Key_Return);
    EXPECT_EQ(shown(), "0") << "Return in the temperature box calculates nothing";

    auto *button = widget<QPushButton>(Cmd_Rechne);
    for (const auto &[key, modifiers] :
         {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        widget(Tx_R)->setText("0");
        button->setFocus();
        QTest::keyClick(button, key, modifiers);
        EXPECT_EQ(shown(), "2021") << "key " << key;
    }
}

TEST_F(WindowTest, ScreenReadersAreToldWhenABoxsNameChanges)
{
    const testsupport::AccessibilityEvents events;
    choose(Option_F);
    for (const forms::ControlId box : {Tx_Temp, Tx_R}) {
        EXPECT_TRUE(events.nameChanged(widget(box))) << "box " << box;
        EXPECT_EQ(accessible(widget(box), QAccessible::Name), kEnglish[box == Tx_Temp ? 0 : 1]);
    }
}

// A result appears while the focus stays on the button, a converted
// temperature while it stays on the unit: each is announced with its box's
// name, which after a switch is in the new language.
TEST_F(WindowTest, ScreenReadersHearEachResultAndEachConversionWithItsBoxsNameAndNothingElseUnasked)
{
    testsupport::AccessibilityEvents events;
    type("25");
    calculate();
    calculate();
    EXPECT_EQ(events.announcements(), QStringList({"Sensorwert R/Ohm 2021", "Sensorwert R/Ohm 2021"}))
        << "a press that gives the same result says it again";
    choose(Option_F);
    EXPECT_EQ(shown(Tx_Temp), "77");
    type("-25");
    calculate();
    EXPECT_EQ(takeError(), "Overflow") << "an error is read from its box";
    type("212");
    calculate();
    EXPECT_EQ(stored().Temp, 100) << "the announcement leaves the command as it was";
    EXPECT_EQ(QApplication::focusWidget(), widget<QPushButton>(Cmd_Rechne)) << "and the focus where the click put it";
    choose(Option_C);
    EXPECT_EQ(QApplication::focusWidget(), widget<QRadioButton>(Option_C));
    type("abc");
    choose(Option_F);
    EXPECT_EQ(takeError(), "Not a number");
    EXPECT_EQ(events.announcements(),
              QStringList({"Sensorwert R/Ohm 2021", "Sensorwert R/Ohm 2021", "Temperature / °F 77",
                           "Sensorvalue R/Ohm 181", "Temperatur / °C 100"}))
        << "an error, and a switch that fails, announce nothing";
}

// An arrow key chooses the unit, which runs its handler, and then moves the
// focus to it; a screen reader cuts short what it is saying when the focus
// moves, so the converted temperature is said after.
TEST_F(WindowTest, AUnitChosenByKeyIsAnnouncedAfterTheFocusMovesToIt)
{
    testsupport::AccessibilityEvents events;
    type("25");
    auto *celsius = widget<QRadioButton>(Option_C);
    celsius->setFocus();
    QTest::keyClick(celsius, Qt::Key_Down);
    const qsizetype said = events.announcedAt("Temperature / °F 77");
    ASSERT_GE(said, 0) << events.announcements().join(", ").toStdString();
    const qsizetype focused = events.focusAt(widget<QRadioButton>(Option_F));
    ASSERT_GE(focused, 0);
    EXPECT_GT(said, focused);
}

TEST_F(WindowTest, ThePictureSaysWhatItShows)
{
    EXPECT_EQ(accessible(m_window.form().widget(Picture1), QAccessible::Name), "NTC-Sensor");
}

} // namespace
} // namespace mainwindow
