// The real window, driven through long random sessions of typing, pasting,
// calculating, choosing units and dismissing error boxes, compared with the
// model after every action. A mismatch is shrunk to a shortest sequence that
// still fails on a fresh window, and printed.

#include "forms/qtstring.h"
#include "mainwindow/controls.h"
#include "mainwindow/window.h"
#include "model.h"
#include "testsupport/shownwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using model::Action;
using model::Unit;
using namespace mainwindow::controls;

using forms::toQString;

class WindowUnderTest : private testsupport::ShownWindow<mainwindow::Window> {
public:
    void apply(const Action &action)
    {
        switch (action.kind) {
        case Action::Kind::Type:
            focusBox();
            box()->selectAll();
            QTest::keyClick(box(), Qt::Key_Delete);
            type(action.text);
            break;
        case Action::Kind::Append:
            focusBox();
            QTest::keyClick(box(), Qt::Key_End);
            type(action.text);
            break;
        case Action::Kind::Paste:
            focusBox();
            QGuiApplication::clipboard()->setText(toQString(action.text));
            QTest::keyClick(box(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box(), Qt::Key_V, Qt::ControlModifier);
            break;
        case Action::Kind::Calculate:
            QTest::mouseClick(widget<QPushButton>(Cmd_Rechne), Qt::LeftButton);
            break;
        case Action::Kind::Choose:
            choose(action.unit == Unit::Celsius ? Option_C : Option_F);
            break;
        case Action::Kind::Dismiss:
            dismiss(action.dismissal);
            break;
        }
        // Let the window paint and delete what it closed, as it would between
        // two actions of a user.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    [[nodiscard]] model::View snapshot()
    {
        model::View view;
        view.temperatureBox = box()->text().toStdU16String();
        view.resistanceBox = widget<QLineEdit>(Tx_R)->text().toStdU16String();
        view.texts = {
            widget<QLabel>(Label_Temp)->text().toStdU16String(),
            widget<QLabel>(Label_R)->text().toStdU16String(),
            widget<QPushButton>(Cmd_Rechne)->text().toStdU16String(),
            widget<QPushButton>(Cmd_Rechne)->toolTip().toStdU16String(),
            box()->toolTip().toStdU16String(),
            widget<QLineEdit>(Tx_R)->toolTip().toStdU16String(),
        };
        const bool celsius = widget<QRadioButton>(Option_C)->isChecked();
        const bool fahrenheit = widget<QRadioButton>(Option_F)->isChecked();
        if (celsius != fahrenheit)
            view.unit = celsius ? Unit::Celsius : Unit::Fahrenheit;
        view.temp = m_window.pellmora().stored().Temp;
        view.r = m_window.pellmora().stored().R;

        const std::vector<QMessageBox *> boxes = shownBoxes();
        if (boxes.size() > 1) {
            view.error = u"(" + QString::number(boxes.size()).toStdU16String() + u" boxes)";
        } else if (boxes.size() == 1) {
            // Only a window-modal box keeps input from the window until dismissed.
            const bool modal = boxes.front()->windowModality() == Qt::WindowModal;
            view.error = (modal ? u"" : u"(not window-modal) ") + boxes.front()->text().toStdU16String();
        }
        return view;
    }

private:
    QLineEdit *box() { return widget<QLineEdit>(Tx_Temp); }

    // Clicking into the box puts the cursor where the click lands; the focus
    // alone keeps the cursor where it was, which is what a user tabbing in
    // gets less the selection.
    void focusBox() { box()->setFocus(Qt::OtherFocusReason); }

    // One key per unit, with the unit as the key's text: what a keyboard
    // layout or an input method delivers for characters beyond ASCII.
    void type(const std::u16string &text)
    {
        for (const char16_t c : text) {
            const Qt::Key key = c < 0x80 ? QTest::asciiToKey(static_cast<char>(c)) : Qt::Key_unknown;
            QTest::sendKeyEvent(QTest::Click, box(), key, QString(QChar(c)), Qt::NoModifier);
        }
    }

    void dismiss(Action::Dismissal dismissal)
    {
        QMessageBox *shown = shownBox();
        if (shown == nullptr)
            return;
        switch (dismissal) {
        case Action::Dismissal::ReturnKey:
            QTest::keyClick(shown, Qt::Key_Return);
            break;
        case Action::Dismissal::EscapeKey:
            QTest::keyClick(shown, Qt::Key_Escape);
            break;
        case Action::Dismissal::OkButton:
            QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
            break;
        }
    }
};

// Random user actions, drawn with the model's state in view: an error box
// is always dismissed next, in one of the ways a user would.
class Generator {
public:
    Generator(unsigned seed, char16_t separator) : m_random(seed), m_separator(separator) {}

    Action next(const model::View &view)
    {
        if (view.error) {
            using enum Action::Dismissal;
            return {.kind = Action::Kind::Dismiss, .dismissal = pick({ReturnKey, EscapeKey, OkButton})};
        }
        const int roll = between(0, 99);
        if (roll < 30)
            return {.kind = Action::Kind::Type, .text = typable(anyText())};
        if (roll < 40)
            return {.kind = Action::Kind::Append, .text = typable(fragment())};
        if (roll < 50)
            return {.kind = Action::Kind::Paste, .text = anyText()};
        if (roll < 75)
            return {.kind = Action::Kind::Calculate};
        return {.kind = Action::Kind::Choose, .unit = between(0, 1) == 0 ? Unit::Celsius : Unit::Fahrenheit};
    }

private:
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }

    template <typename T>
    T pick(std::initializer_list<T> choices)
    {
        return choices.begin()[between(0, static_cast<int>(choices.size()) - 1)];
    }

    static std::u16string ascii(const std::string &text) { return {text.begin(), text.end()}; }

    std::u16string digits(int count)
    {
        std::u16string out;
        for (int i = 0; i < count; ++i)
            out.push_back(static_cast<char16_t>(u'0' + between(0, 9)));
        return out;
    }

    // Where the window's arithmetic changes its answer: the ends of the
    // 16-bit range, of the two conversions and of the sensor's formula.
    int edge()
    {
        static constexpr std::array kEdges{0,     1,     25,     77,     100,    212,    32,     -31,   -32,
                                           -24,   -25,   691,    692,    -268,   -269,   -271,   -273,  -274,
                                           -451,  -452,  -456,   -460,   -461,   -18222, -18223, 18186, 18187,
                                           32767, 32768, -32768, -32769, -32736, -32737, 32735};
        return kEdges[static_cast<std::size_t>(between(0, static_cast<int>(kEdges.size()) - 1))];
    }

    std::u16string whole()
    {
        switch (between(0, 4)) {
        case 0:
        case 1:
            return ascii(std::to_string(edge()));
        case 2:
            return ascii(std::to_string(between(-40000, 40000)));
        case 3:
            return ascii(std::to_string(between(-100, 100)));
        default:
            return digits(between(6, 40)); // far out of range
        }
    }

    std::u16string separator()
    {
        if (between(0, 4) != 0)
            return {m_separator};
        return {m_separator == u'.' ? u',' : u'.'};
    }

    std::u16string fraction()
    {
        switch (between(0, 2)) {
        case 0:
            return pick<std::u16string>({u"5", u"50", u"500000000000000000000", u"49", u"51", u"4999999999999999",
                                         u"5000000000000001", u"0", u""});
        case 1:
            return digits(between(1, 3));
        default:
            return digits(between(4, 30));
        }
    }

    std::u16string number()
    {
        switch (between(0, 5)) {
        case 0:
        case 1:
            return whole();
        case 2:
        case 3:
            return whole() + separator() + fraction();
        case 4:
            return separator() + fraction(); // no digit before the separator
        default:
            return pick<std::u16string>({u"+", u"-", u"\u2212", u""}) + whole() + separator();
        }
    }

    // Mostly plain blanks; now and then what a paste from another program
    // brings along: line breaks, no-break and wide spaces, invisible marks.
    std::u16string blanks()
    {
        const std::u16string others = u"\t\u00A0\u202F\u2003\u3000" + std::u16string(kUntypable);
        std::u16string out;
        for (int i = between(0, 3); i > 0; --i)
            out.push_back(between(0, 2) == 0
                              ? others[static_cast<std::size_t>(between(0, static_cast<int>(others.size()) - 1))]
                              : u' ');
        return out;
    }

    std::u16string junk()
    {
        static constexpr std::u16string_view kAlphabet = u"0123456789+-.,  \taexE\u0663\uFF15\u2212\u00E4\u00B0\u00A0";
        std::u16string out;
        for (int i = between(1, 8); i > 0; --i)
            out.push_back(kAlphabet[static_cast<std::size_t>(between(0, static_cast<int>(kAlphabet.size()) - 1))]);
        return out;
    }

    std::u16string anyText()
    {
        switch (between(0, 11)) {
        case 0:
        case 1:
        case 2:
        case 3:
            return number();
        case 4:
        case 5:
            return blanks() + pick<std::u16string>({u"+", u"-", u"\u2212", u""}) + number() + blanks();
        case 6:
        case 7:
            return ascii(std::to_string(edge()));
        case 8:
            return between(0, 1) == 0 ? u"" : junk();
        case 9:
            return pick<std::u16string>({u"abc", u"1e3", u"0x10", u"--5", u"+-1", u"- 5", u"1 000", u"25.5.1",
                                         u"25,5,1", u"..5", u"\u22125", u"\uFF15", u"\u0663", u"2 5", u"∞"});
        default: {
            // A valid number with one character put in somewhere.
            std::u16string text = number();
            const auto at = static_cast<std::size_t>(between(0, static_cast<int>(text.size())));
            return text.insert(at, junk().substr(0, 1));
        }
        }
    }

    std::u16string fragment()
    {
        switch (between(0, 3)) {
        case 0:
            return digits(between(1, 3));
        case 1:
            return separator() + digits(between(0, 2));
        case 2:
            return pick<std::u16string>({u" ", u"-", u"+", u"x", u"0", u"5"});
        default:
            return junk();
        }
    }

    // A tab moves the focus and a line break presses Return instead of going
    // into the box, and invisible characters have no key: typed text has
    // plain blanks for them, pasted text keeps them.
    static constexpr std::u16string_view kUntypable =
        u"\t\n\r\u2028\u200B\u2060\uFEFF\u200E\u200F\u202B\u202C\u2066\u2069";

    static std::u16string typable(std::u16string text)
    {
        for (char16_t &c : text) {
            if (kUntypable.find(c) != std::u16string_view::npos)
                c = u' ';
        }
        return text;
    }

    std::mt19937 m_random;
    char16_t m_separator;
};

struct Failure {
    std::vector<Action> actions; // the actions carried out, the failing one last
    std::string differences;
};

using Source = std::function<std::optional<Action>(const model::View &)>;

// One session on a fresh window. Actions the model does not accept in its
// state are left out of both, so that any sequence can be replayed.
std::optional<Failure> run(char16_t separator, const Source &next)
{
    WindowUnderTest window;
    model::Model expected(separator);
    Failure failure{{}, model::differences(expected.view(), window.snapshot())};
    if (!failure.differences.empty())
        return failure;
    while (const std::optional<Action> action = next(expected.view())) {
        if (!expected.accepts(*action))
            continue;
        expected.apply(*action);
        window.apply(*action);
        failure.actions.push_back(*action);
        failure.differences = model::differences(expected.view(), window.snapshot());
        if (!failure.differences.empty())
            return failure;
    }
    return std::nullopt;
}

std::optional<Failure> replay(char16_t separator, const std::vector<Action> &actions)
{
    std::size_t i = 0;
    return run(separator, [&](const model::View &) -> std::optional<Action> {
        return i < actions.size() ? std::optional(actions[i++]) : std::nullopt;
    });
}

// Deletes ever smaller runs of actions for as long as the rest still fails.
Failure shrink(char16_t separator, Failure failure)
{
    for (std::size_t chunk = std::max<std::size_t>(failure.actions.size() / 2, 1); chunk > 0;) {
        bool shorter = false;
        for (std::size_t start = 0; start < failure.actions.size();) {
            std::vector<Action> candidate = failure.actions;
            const auto from = candidate.begin() + static_cast<std::ptrdiff_t>(start);
            candidate.erase(from, from + static_cast<std::ptrdiff_t>(std::min(chunk, candidate.size() - start)));
            if (std::optional<Failure> still = replay(separator, candidate)) {
                failure = std::move(*still);
                shorter = true;
            } else {
                start += chunk;
            }
        }
        if (!shorter)
            chunk /= 2;
    }
    return failure;
}

std::string report(const Failure &failure)
{
    std::string out = "after these actions on a fresh window:\n";
    for (std::size_t i = 0; i < failure.actions.size(); ++i)
        out += "  " + std::to_string(i + 1) + ". " + model::describe(failure.actions[i]) + "\n";
    return out + "window and model differ:\n" + failure.differences;
}

class WindowModelTest : public testing::TestWithParam<unsigned> {};

constexpr int kActionsPerSession = 700;

TEST_P(WindowModelTest, EveryActionLeavesWhatTheModelShows)
{
    const QString point = QLocale::system().decimalPoint();
    const char16_t separator = point.isEmpty() ? u'.' : point.front().unicode();
    Generator generator(GetParam(), separator);
    int left = kActionsPerSession;
    const std::optional<Failure> failure = run(separator, [&](const model::View &view) -> std::optional<Action> {
        return left-- > 0 ? std::optional(generator.next(view)) : std::nullopt;
    });
    if (failure) {
        const Failure shortest = shrink(separator, *failure);
        ADD_FAILURE() << "seed " << GetParam() << ", shrunk from " << failure->actions.size() << " actions, "
                      << report(shortest);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, WindowModelTest, testing::Values(1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u));

} // namespace
