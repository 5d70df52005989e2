#include "forms/accesserror.h"
#include "forms/qtform.h"
#include "forms/qtlook.h"
#include "forms/textlimit.h"
#include "forms/unknownerror.h"
#include "testsupport/gui.h"
#include "testsupport/qtprint.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace forms {
namespace {

enum : ControlId { Box = 1, Caption, Button, First, Second, Menu, Entry, Group, Inner, Picture };

constexpr std::array<ControlDefinition, 10> kControls{{
    {.id = Box, .name = "Tx_Box", .kind = ControlKind::TextBox, .text = u"12", .toolTip = u"tip", .tabIndex = 1},
    {.id = Caption, .name = "Label_Box", .kind = ControlKind::Label, .text = u"Box", .tabIndex = 0, .buddy = Box},
    {.id = Button, .name = "Cmd_Go", .kind = ControlKind::CommandButton, .text = u"Go", .tabIndex = 2},
    {.id = First, .name = "Option_A", .kind = ControlKind::OptionButton, .text = u"A", .value = true, .tabIndex = 3},
    {.id = Second,
     .name = "Option_B",
     .kind = ControlKind::OptionButton,
     .text = u"B",
     .tabIndex = 4,
     .accessibleName = u"Bee"},
    {.id = Menu, .name = "mnMenu", .kind = ControlKind::Menu, .text = u"&Menu"},
    {.id = Entry, .name = "mnEntry", .kind = ControlKind::MenuEntry, .container = Menu, .text = u"&Entry"},
    {.id = Group, .name = "Frame1", .kind = ControlKind::Frame, .text = u"Group", .tabIndex = 5},
    {.id = Inner, .name = "Label1", .kind = ControlKind::Label, .container = Group, .text = u"in", .tabIndex = 6},
    {.id = Picture, .name = "Picture1", .kind = ControlKind::PictureBox, .tabIndex = 7},
}};

class QtFormTest : public testing::Test {
protected:
    QtFormTest() : m_form({.title = u"Test  Form", .controls = kControls})
    {
        m_form.window().show();
        m_form.window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&m_form.window()));
    }

    template <typename Widget>
    Widget *widget(ControlId id)
    {
        return qobject_cast<Widget *>(m_form.widget(id));
    }

    // The visible error box, read and dismissed; empty when there is none.
    QString takeReport()
    {
        for (auto *box : m_form.window().findChildren<QMessageBox *>()) {
            if (!box->isVisible())
                continue;
            const QString text = box->text() + u'|' + box->informativeText() + u'|' + box->windowTitle();
            box->accept();
            return text;
        }
        return {};
    }

    QtForm m_form;
};

TEST_F(QtFormTest, BuildsControlsFromTheirRecords)
{
    EXPECT_EQ(m_form.window().windowTitle(), "Test  Form");
    EXPECT_EQ(widget<QLineEdit>(Box)->text(), "12");
    EXPECT_EQ(widget<QLineEdit>(Box)->toolTip(), "tip");
    EXPECT_EQ(widget<QLabel>(Caption)->buddy(), m_form.widget(Box));
    EXPECT_TRUE(widget<QRadioButton>(First)->isChecked());
    EXPECT_FALSE(widget<QRadioButton>(Second)->isChecked());
    EXPECT_EQ(widget<QLabel>(Inner)->parentWidget(), m_form.widget(Group));
    EXPECT_EQ(m_form.action(Entry)->text(), "&Entry");
    EXPECT_EQ(m_form.widget(Box)->objectName(), "Tx_Box");
}

TEST_F(QtFormTest, AccessesThePropertiesEachKindHas)
{
    Control &box = m_form.control(Box);
    box.writeText(u"-40 °F");
    EXPECT_EQ(m_form.control(Box).readText(), u"-40 °F");
    m_form.control(Box).writeToolTipText(u"new tip");
    m_form.control(Caption).writeCaption(u"Label");
    m_form.control(Button).writeCaption(u"Run");
    m_form.control(Button).writeToolTipText(u"runs");
    EXPECT_EQ(widget<QLineEdit>(Box)->toolTip(), "new tip");
    EXPECT_EQ(widget<QLabel>(Caption)->text(), "Label");
    EXPECT_EQ(widget<QPushButton>(Button)->text(), "Run");
    EXPECT_EQ(widget<QPushButton>(Button)->toolTip(), "runs");
    EXPECT_TRUE(m_form.control(First).readValue());
    EXPECT_FALSE(m_form.control(Second).readValue());
}

TEST_F(QtFormTest, AccessToAPropertyTheKindLacksNamesControlKindAndOperation)
{
    const struct {
        ControlId id;
        Operation operation;
        const char *message;
    } rows[] = {
        {Caption, Operation::ReadText, "read Text failed on Label_Box (label)"},
        {Button, Operation::WriteText, "write Text failed on Cmd_Go (command button)"},
        {Box, Operation::ReadValue, "read Value failed on Tx_Box (text box)"},
        {Box, Operation::WriteCaption, "write Caption failed on Tx_Box (text box)"},
        {Picture, Operation::WriteCaption, "write Caption failed on Picture1 (picture box)"},
        {First, Operation::WriteCaption, "write Caption failed on Option_A (option button)"},
        {Caption, Operation::WriteToolTipText, "write ToolTipText failed on Label_Box (label)"},
        {Entry, Operation::ReadText, "read Text failed on mnEntry (menu entry)"},
        {Group, Operation::ReadValue, "read Value failed on Frame1 (frame)"},
    };
    const std::function<void(Control &)> calls[] = {
        [](Control &c) { (void)c.readText(); },       [](Control &c) { c.writeText(u"x"); },
        [](Control &c) { (void)c.readValue(); },      [](Control &c) { c.writeCaption(u"x"); },
        [](Control &c) { c.writeToolTipText(u"x"); }, [](Control &) {},
    };
    for (const auto &row : rows) {
        try {
            calls[static_cast<int>(row.operation)](m_form.control(row.id));
            ADD_FAILURE() << row.message << " did not fail";
        } catch (const AccessError &error) {
            EXPECT_STREQ(error.what(), row.message);
            EXPECT_EQ(error.operation(), row.operation);
        }
    }
    EXPECT_EQ(widget<QLineEdit>(Box)->text(), "12") << "a failed access must write nothing";
}

TEST_F(QtFormTest, ReportsAnErrorLeavingAHandlerAndGoesOn)
{
    int runs = 0;
    m_form.onClick(Button, [&] {
        ++runs;
        throw std::runtime_error("it broke");
    });
    m_form.setDescriber([](const std::exception &error) {
        return u"Broken\n" + std::u16string(error.what(), error.what() + std::char_traits<char>::length(error.what()));
    });
    QTest::mouseClick(widget<QPushButton>(Button), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(takeReport(), "Broken|it broke|Test  Form");
    QTest::mouseClick(widget<QPushButton>(Button), Qt::LeftButton);
    EXPECT_EQ(runs, 2) << "the window goes on taking clicks after a report";
    EXPECT_FALSE(takeReport().isEmpty());
}

TEST_F(QtFormTest, ReportsThePlainMessageWhenTheDescriberFails)
{
    m_form.onClick(Button, [] { throw std::runtime_error("plain"); });
    m_form.setDescriber([](const std::exception &) -> std::u16string { throw std::logic_error("no words"); });
    QTest::mouseClick(widget<QPushButton>(Button), Qt::LeftButton);
    EXPECT_EQ(takeReport(), "plain||Test  Form");
}

TEST_F(QtFormTest, AnErrorOfAnyTypeIsReported)
{
    m_form.onClick(Button, [] { throw 42; });
    m_form.setDescriber([](const std::exception &error) -> std::u16string {
        if (dynamic_cast<const UnknownError *>(&error) == nullptr)
            return u"wrong type";
        throw 7; // nor may the describer's own error of any type escape
    });
    QTest::mouseClick(widget<QPushButton>(Button), Qt::LeftButton);
    EXPECT_EQ(takeReport(), "error of unknown type||Test  Form");
}

TEST_F(QtFormTest, ASuccessfulHandlerReportsNothing)
{
    int runs = 0;
    m_form.onClick(Button, [&] { ++runs; });
    QTest::mouseClick(widget<QPushButton>(Button), Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(takeReport().isEmpty());
}

TEST_F(QtFormTest, AnOptionButtonsClickArrivesOnlyWhenItBecomesChosen)
{
    int firstRuns = 0;
    int secondRuns = 0;
    m_form.onClick(First, [&] { ++firstRuns; });
    m_form.onClick(Second, [&] { ++secondRuns; });
    auto *first = widget<QRadioButton>(First);
    auto *second = widget<QRadioButton>(Second);
    // Arrow keys find the neighbour by position: one above the other.
    first->setGeometry(10, 100, 60, 20);
    second->setGeometry(10, 130, 60, 20);

    testsupport::clickMark(first);
    EXPECT_EQ(firstRuns, 0) << "the chosen option chosen again";
    testsupport::clickMark(second);
    EXPECT_EQ(secondRuns, 1);
    EXPECT_FALSE(first->isChecked()) << "choosing one clears the other";

    first->setFocus();
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_EQ(firstRuns, 1);
    QTest::keyClick(first, Qt::Key_Down);
    EXPECT_EQ(secondRuns, 2) << "arrow keys move the choice within the pair";
    EXPECT_TRUE(second->isChecked());
}

TEST_F(QtFormTest, AMenuEntrysChoiceIsItsClick)
{
    int runs = 0;
    m_form.onClick(Entry, [&] { ++runs; });
    m_form.action(Entry)->trigger();
    EXPECT_EQ(runs, 1);
}

TEST_F(QtFormTest, FocusStartsAtTheLowestTabIndexAndTabFollowsTheIndices)
{
    EXPECT_EQ(QApplication::focusWidget(), m_form.widget(Box)) << "labels never take the focus";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_form.widget(Button));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), m_form.widget(First));
}

TEST_F(QtFormTest, TheFirstKeyTypedReplacesTheTextTheFocusStartsOn)
{
    auto *box = widget<QLineEdit>(Box);
    EXPECT_EQ(box->selectedText(), "12");
    QTest::keyClicks(QApplication::focusWidget(), "-5");
    EXPECT_EQ(box->text(), "-5");
    EXPECT_TRUE(box->selectedText().isEmpty());
    // Back into the box by keyboard, as Tab brings the focus in: all selected.
    QTest::keyClick(box, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), box);
    EXPECT_EQ(box->selectedText(), "-5");
}

// A look's face missing from the system gives way to the first of its
// substitutes that the system has, passing over those it lacks.
TEST_F(QtFormTest, AMissingFaceGivesWayToTheFirstSubstituteInstalled)
{
    const QStringList families = QFontDatabase::families();
    const auto latin1 = std::ranges::find_if(
        families, [](const QString &family) { return QString::fromLatin1(family.toLatin1()) == family; });
    ASSERT_NE(latin1, families.end()) << "no font installed";
    const QByteArray installed = latin1->toLatin1();
    const std::array<std::string_view, 3> substitutes{"Pellmora Missing Face", installed.constData(),
                                                      "Pellmora Missing Face Too"};
    const std::array<ControlLook, 1> controls{{{.id = Box, .rect = {0, 0, 1500, 300}, .font = FontSpec{}}}};
    applyLook(m_form, {.window = {.clientWidth = 3000, .clientHeight = 1500, .back = {0x00FFFFFF}, .icon = {}},
                       .face = {.family = "Pellmora Missing Face", .substitutes = substitutes, .pixels = 13},
                       .controls = controls});
    EXPECT_EQ(widget<QLineEdit>(Box)->font().family(), *latin1);
}

// Each way a user puts text into a box, with the text it brings.
struct Insertion {
    const char *name;
    std::function<void(QLineEdit *, const QString &)> insert;
};

void pasteWith(QLineEdit *box, const QString &text, QKeyCombination keys)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
}

const Insertion kInsertions[] = {
    {"ctrl_v", [](QLineEdit *box, const QString &text) { pasteWith(box, text, Qt::ControlModifier | Qt::Key_V); }},
    {"shift_insert",
     [](QLineEdit *box, const QString &text) { pasteWith(box, text, Qt::ShiftModifier | Qt::Key_Insert); }},
    {"context_menu_paste",
     [](QLineEdit *box, const QString &text) {
         QApplication::clipboard()->setText(text);
         QContextMenuEvent event(QContextMenuEvent::Keyboard, box->rect().center(),
                                 box->mapToGlobal(box->rect().center()));
         QApplication::sendEvent(box, &event);
         auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
         ASSERT_NE(menu, nullptr);
         const QList<QAction *> entries = menu->actions();
         const auto paste = std::ranges::find_if(
             entries, [](const QAction *entry) { return entry->text().startsWith(QLineEdit::tr("&Paste")); });
         ASSERT_NE(paste, entries.end());
         (*paste)->trigger();
         menu->close();
     }},
    {"drop",
     [](QLineEdit *box, const QString &text) {
         QMimeData data;
         data.setText(text);
         const QPoint at = box->rect().center();
         // Qt takes a drop only where a drag entered.
         QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(box, &enter);
         QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(box, &drop);
     }},
    {"input_method",
     [](QLineEdit *box, const QString &text) {
         QInputMethodEvent event;
         event.setCommitString(text);
         QApplication::sendEvent(box, &event);
     }},
    {"typed", [](QLineEdit *box, const QString &text) { QTest::keyClicks(box, text); }},
    // Where the desktop keeps a selection (X11): the forms.qtform.x11 run.
    {"middle_click",
     [](QLineEdit *box, const QString &text) {
         QApplication::clipboard()->setText(text, QClipboard::Selection);
         QTest::mouseClick(box, Qt::MiddleButton, {}, box->rect().center());
     }},
};

// Whether this platform has the way at all.
bool available(const Insertion &way)
{
    return std::string(way.name) != "middle_click" || QApplication::clipboard()->supportsSelection();
}

constexpr auto kCapacity = static_cast<qsizetype>(kTextBoxCapacity);

// The report of a refusal, as takeReport() reads it.
QString refusal(qsizetype length)
{
    return "Tx_Box refused a text of " + QString::number(length) + " characters: it takes at most " +
           QString::number(kCapacity) + "||Test  Form";
}

TEST_F(QtFormTest, ATextBoxRefusesWholeWhatWouldMakeItTooLongAndSaysSo)
{
    constexpr qsizetype capacity = kCapacity;
    const auto report = refusal;
    auto *box = widget<QLineEdit>(Box);
    for (const Insertion &way : kInsertions) {
        if (!available(way))
            continue;
        SCOPED_TRACE(way.name);
        box->setFocus();
        const QString nearlyFull(capacity - 1, u'1');
        box->setText(nearlyFull);
        way.insert(box, "2");
        const QString full = box->text();
        EXPECT_EQ(full.size(), capacity) << "what fits exactly is taken";
        EXPECT_EQ(full.count(u'2'), 1);
        EXPECT_TRUE(takeReport().isEmpty());
        way.insert(box, "3");
        EXPECT_EQ(box->text(), full);
        EXPECT_EQ(takeReport(), report(capacity + 1));
        if (std::string(way.name) == "typed")
            continue; // typing inserts one character at a time
        // Several characters of which some would fit: none is taken.
        const QString roomForTwo(capacity - 2, u'1');
        box->setText(roomForTwo);
        way.insert(box, "4567");
        EXPECT_EQ(box->text(), roomForTwo) << "nothing cut";
        EXPECT_EQ(takeReport(), report(capacity + 2));
    }
}

// What the window writes is never refused nor reported, however long; an
// edit of a box it filled may shorten the text, never lengthen it, undo and
// redo included, until a short write gives it the capacity again.
TEST_F(QtFormTest, TheWindowsOwnWritesAreNeitherRefusedNorReported)
{
    auto *box = widget<QLineEdit>(Box);
    const qsizetype written = kCapacity * 2;
    m_form.control(Box).writeText(std::u16string(static_cast<std::size_t>(written), u'7'));
    EXPECT_TRUE(takeReport().isEmpty());
    box->setFocus();
    box->end(false);
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text().size(), written - 1);
    QTest::keyClick(box, Qt::Key_8);
    EXPECT_EQ(box->text().size(), written - 1) << "no longer than before";
    EXPECT_EQ(takeReport(), refusal(written));
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text().size(), written - 1) << "not undone back over the limit";
    EXPECT_EQ(takeReport(), refusal(written));
    box->setSelection(0, 3);
    QTest::keyClick(box, Qt::Key_8);
    EXPECT_EQ(box->text().size(), written - 3) << "shorter still";
    EXPECT_TRUE(takeReport().isEmpty());

    m_form.control(Box).writeText(u"12");
    box->end(false);
    pasteWith(box, QString(kCapacity - 1, u'1'), Qt::ControlModifier | Qt::Key_V);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(takeReport(), refusal(kCapacity + 1)) << "the capacity again after a short write";
}

// What a screen reader, dictation or an automation tool changes through the
// box's accessible interface, which Qt makes by setting the whole text: too
// long, it is refused whole and reported like a typed edit, and the box goes
// on refusing typed edits past the capacity.
TEST_F(QtFormTest, AnAccessibleEditPastTheCapacityIsRefusedWholeAndSaysSo)
{
    auto *box = widget<QLineEdit>(Box);
    struct Edit {
        const char *name;
        std::function<void(QAccessibleEditableTextInterface &)> make;
        qsizetype made; // from a box one short of full
    };
    using Text = QAccessibleEditableTextInterface;
    const Edit edits[] = {
        {"set_whole", [](Text &text) { text.replaceText(0, kCapacity - 1, QString(1500, u'8')); }, 1500},
        {"insert_at_start", [](Text &text) { text.insertText(0, "22"); }, kCapacity + 1},
        {"insert_at_end", [](Text &text) { text.insertText(kCapacity - 1, "22"); }, kCapacity + 1},
        {"replace_part", [](Text &text) { text.replaceText(10, 11, "abc"); }, kCapacity + 1},
        // As Windows' UI Automation sets a value.
        {"set_value",
         [box](Text &) {
             QAccessible::queryAccessibleInterface(box)->setText(QAccessible::Value, QString(1500, u'8'));
         },
         1500},
    };
    for (const Edit &edit : edits) {
        SCOPED_TRACE(edit.name);
        const QString before(kCapacity - 1, u'1');
        box->setFocus();
        box->setText(before);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
        ASSERT_NE(accessible, nullptr);
        ASSERT_NE(accessible->editableTextInterface(), nullptr);
        edit.make(*accessible->editableTextInterface());
        QCoreApplication::processEvents();
        EXPECT_EQ(box->text(), before) << "nothing cut";
        EXPECT_EQ(takeReport(), refusal(edit.made));
        EXPECT_TRUE(takeReport().isEmpty()) << "reported once";

        QTest::keyClicks(box, "34");
        EXPECT_EQ(box->text().size(), kCapacity) << "typing after it stops at the capacity";
        EXPECT_EQ(takeReport(), refusal(kCapacity + 1));
        accessible->editableTextInterface()->deleteText(0, 1);
        EXPECT_EQ(box->text().size(), kCapacity - 1) << "shortened";
        accessible->editableTextInterface()->insertText(0, "5");
        EXPECT_EQ(box->text().size(), kCapacity) << "what fits is taken";
        EXPECT_TRUE(takeReport().isEmpty());
    }
}

// A refused typed edit, or one from an input method, is never made, so the
// step Qt would drop when it took the edit back stays there to redo.
TEST_F(QtFormTest, ARefusedTypedEditKeepsTheStepToRedo)
{
    auto *box = widget<QLineEdit>(Box);
    const QString emoji = QString::fromUtf16(u"\U0001F600");
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"typed", [&] { QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, emoji, Qt::NoModifier); }},
        {"input_method",
         [&] {
             QInputMethodEvent event;
             event.setCommitString(emoji);
             QApplication::sendEvent(box, &event);
         }},
    };
    for (const auto &[name, typeEmoji] : ways) {
        SCOPED_TRACE(name);
        box->setFocus();
        box->setText("");
        pasteWith(box, QString(kCapacity - 1, u'9'), Qt::ControlModifier | Qt::Key_V);
        pasteWith(box, "a", Qt::ControlModifier | Qt::Key_V);
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(box->text().size(), kCapacity - 1);
        typeEmoji();
        EXPECT_EQ(box->text().size(), kCapacity - 1);
        EXPECT_EQ(takeReport(), refusal(kCapacity + 1));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(box->text(), QString(kCapacity - 1, u'9') + "a");
    }
}

// An input method's text may replace some before the cursor: what it
// replaces is counted out.
TEST_F(QtFormTest, AnInputMethodsReplacementCountsWhatGoes)
{
    auto *box = widget<QLineEdit>(Box);
    box->setFocus();
    box->setText(QString(kCapacity - 1, u'1'));
    QInputMethodEvent event;
    event.setCommitString("ab", -1, 1);
    QApplication::sendEvent(box, &event);
    EXPECT_EQ(box->text(), QString(kCapacity - 2, u'1') + "ab");
    EXPECT_TRUE(takeReport().isEmpty());
    QInputMethodEvent more;
    more.setCommitString("cde", -1, 1);
    QApplication::sendEvent(box, &more);
    EXPECT_EQ(box->text(), QString(kCapacity - 2, u'1') + "ab");
    EXPECT_EQ(takeReport(), refusal(kCapacity + 2));
}

// What a length must count, whichever way it comes in and whatever keys
// are held: format and private-use characters, a surrogate pair (one
// character in two units), Alt, Meta, and AltGr, which arrives on Windows as
// Ctrl+Alt.
struct Character {
    const char *name;
    QString text;
    Qt::Key key; // when typed
    Qt::KeyboardModifiers modifiers;
};

const Character kCharacters[] = {
    {"digit", "1", Qt::Key_1, Qt::NoModifier},
    {"right_to_left_mark", QString(QChar(0x200F)), Qt::Key_unknown, Qt::NoModifier},
    {"right_to_left_mark_ctrl_shift", QString(QChar(0x200F)), Qt::Key_unknown, Qt::ControlModifier | Qt::ShiftModifier},
    {"right_to_left_override", QString(QChar(0x202E)), Qt::Key_unknown, Qt::NoModifier},
    {"private_use", QString(QChar(0xE000)), Qt::Key_unknown, Qt::NoModifier},
    {"emoji", QString::fromUtf16(u"\U0001F600"), Qt::Key_unknown, Qt::NoModifier},
    {"alt", "x", Qt::Key_X, Qt::AltModifier},
    {"altgr_as_ctrl_alt", "@", Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier},
    {"meta", "x", Qt::Key_X, Qt::MetaModifier},
    {"ctrl_types_nothing", "x", Qt::Key_unknown, Qt::ControlModifier},
};

// One key with the character as its text, as a keyboard layout sends it.
void typeKey(QLineEdit *box, const Character &character)
{
    QTest::sendKeyEvent(QTest::Click, box, character.key, character.text, character.modifiers);
}

// Each character, typed and put in every other way, into a box with room
// for it and one unit more, for it exactly, and for one unit less: a Qt line
// edit without a limit tells what the edit makes of the text, and the box
// takes that when it fits and otherwise refuses it whole, once, with its
// length.
TEST_F(QtFormTest, ATextBoxCountsEveryCharacterWhateverBringsItAndWhateverKeysAreHeld)
{
    auto *box = widget<QLineEdit>(Box);
    QLineEdit unlimited(&m_form.window());
    unlimited.setMaxLength(std::numeric_limits<int>::max());
    for (const Character &character : kCharacters) {
        for (const Insertion &way : kInsertions) {
            const bool typed = std::string(way.name) == "typed";
            if (!available(way) || (!typed && character.modifiers != Qt::NoModifier))
                continue;
            const auto insert = [&](QLineEdit *into) {
                typed ? typeKey(into, character) : way.insert(into, character.text);
            };
            for (const qsizetype room : {character.text.size() + 1, character.text.size(), character.text.size() - 1}) {
                SCOPED_TRACE(std::string(character.name) + " " + way.name + " with room for " + std::to_string(room));
                const QString before(kCapacity - room, u'1');
                unlimited.setText(before);
                insert(&unlimited);
                const qsizetype made = unlimited.text().size();
                box->setFocus();
                box->setText(before);
                insert(box);
                if (made <= kCapacity) {
                    EXPECT_EQ(box->text().size(), made);
                    EXPECT_TRUE(takeReport().isEmpty());
                } else {
                    EXPECT_EQ(box->text(), before) << "refused whole";
                    EXPECT_EQ(takeReport(), refusal(made));
                    EXPECT_TRUE(takeReport().isEmpty()) << "reported once";
                }
            }
        }
    }
}

// Undo and redo step over a refused edit as if it had never been tried, and
// take the box back to a full text without a word.
TEST_F(QtFormTest, ARefusedEditLeavesTextCursorSelectionAndUndoAsTheyWere)
{
    auto *box = widget<QLineEdit>(Box);
    QLineEdit unlimited(&m_form.window());
    unlimited.setMaxLength(std::numeric_limits<int>::max());
    const auto key = [box](QKeySequence::StandardKey command) {
        const QKeyCombination keys = QKeySequence::keyBindings(command).value(0)[0];
        QTest::keyClick(box, keys.key(), keys.keyboardModifiers());
    };
    QString digits;
    for (qsizetype i = 0; i < kCapacity - 1; ++i)
        digits += QChar(static_cast<char16_t>(u'0' + i % 10));
    for (const Insertion &way : kInsertions) {
        if (!available(way))
            continue;
        for (const bool backwards : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (backwards ? " selected backwards" : " selected forwards"));
            box->setFocus();
            box->setText(digits);
            box->end(false);
            QTest::keyClick(box, Qt::Key_7);
            const QString full = box->text();
            ASSERT_EQ(full.size(), kCapacity);
            const auto select = [backwards](QLineEdit *in) {
                backwards ? in->setSelection(503, -3) : in->setSelection(500, 3);
            };
            select(box);
            const int cursor = box->cursorPosition();
            unlimited.setText(full);
            select(&unlimited);
            // Typed, the characters come in one key, as a keyboard layout
            // may send them.
            const auto insert = [&way](QLineEdit *into) {
                std::string(way.name) == "typed" ? typeKey(into, {"", "abcd", Qt::Key_A, Qt::NoModifier})
                                                 : way.insert(into, "abcd");
            };
            insert(&unlimited);
            insert(box);
            EXPECT_EQ(box->text(), full);
            EXPECT_EQ(box->selectedText(), "012");
            EXPECT_EQ(box->selectionStart(), 500);
            EXPECT_EQ(box->cursorPosition(), cursor);
            EXPECT_EQ(takeReport(), refusal(unlimited.text().size()));

            key(QKeySequence::Undo);
            EXPECT_EQ(box->text(), digits) << "the step before the refusal undone";
            key(QKeySequence::Redo);
            EXPECT_EQ(box->text(), full) << "and done again";
            box->selectAll();
            QTest::keyClick(box, Qt::Key_5);
            key(QKeySequence::Undo);
            EXPECT_EQ(box->text(), full) << "undone back to a full box";
            key(QKeySequence::Redo);
            EXPECT_EQ(box->text(), "5");
            EXPECT_TRUE(takeReport().isEmpty());
        }
    }
}

TEST_F(QtFormTest, APasteReplacingTheSelectionCountsWhatStays)
{
    auto *box = widget<QLineEdit>(Box);
    const QString full(static_cast<qsizetype>(kTextBoxCapacity), u'5');
    for (int run = 0; run < 2; ++run) {
        box->selectAll();
        pasteWith(box, full, Qt::ControlModifier | Qt::Key_V);
        EXPECT_EQ(box->text(), full);
    }
    EXPECT_TRUE(takeReport().isEmpty());
    // The window's own writes are not limited.
    m_form.control(Box).writeText(std::u16string(kTextBoxCapacity * 2, u'7'));
    EXPECT_EQ(box->text().size(), static_cast<qsizetype>(kTextBoxCapacity * 2));
    EXPECT_TRUE(takeReport().isEmpty());
}

TEST_F(QtFormTest, AReportIsShownAsPlainText)
{
    m_form.onClick(Button, [] { throw std::runtime_error("x"); });
    m_form.setDescriber([](const std::exception &) -> std::u16string { return u"<b>bold</b>\n<i>typed</i>"; });
    QTest::mouseClick(widget<QPushButton>(Button), Qt::LeftButton);
    for (auto *box : m_form.window().findChildren<QMessageBox *>()) {
        if (box->isVisible()) {
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
        }
    }
    EXPECT_EQ(takeReport(), "<b>bold</b>|<i>typed</i>|Test  Form");
}

TEST_F(QtFormTest, UnloadClosesTheWindow)
{
    m_form.unload();
    EXPECT_FALSE(m_form.window().isVisible());
}

TEST_F(QtFormTest, DecimalSeparatorIsTheSystemLocales)
{
    EXPECT_EQ(QString(QChar(m_form.decimalSeparator())), QLocale::system().decimalPoint());
}

} // namespace
} // namespace forms
