// The error box shows its whole text: every report the window makes, in
// both languages, read back from the pixels of the box on screen. Run at
// each scale and resolution the tests are set up for.

#include "forms/accesserror.h"
#include "forms/textlimit.h"
#include "mainwindow/controls.h"
#include "mainwindow/window.h"
#include "testsupport/gui.h"
#include "testsupport/qtprint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace mainwindow {
namespace {

using namespace controls;

// The first and last rows of ink in a 32-bit picture, in device pixels:
// whatever differs from the background, which fills the bottom right corner
// of a label drawn far taller than its text. Read a row at a time: most rows
// are background, and pixel() costs a call for each.
std::pair<int, int> inkRows(const QImage &image)
{
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        if (std::any_of(row, row + image.width(), [background](QRgb pixel) { return pixel != background; })) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    return {top, bottom};
}

// What of a label's text its box cuts off, or nothing. Its text wraps at
// its width alone, so drawn again in a far taller label the lines are the
// same ones, and there all of them show: their ink must fit the label's
// real height. A line is wider than the label only where one word is.
std::optional<std::string> whatIsCut(QLabel &label)
{
    const QSize real = label.size();
    label.resize(real.width(), real.height() * 4 + 200);
    const QImage tall = label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    label.resize(real);
    const auto [top, bottom] = inkRows(tall);
    if (top < 0)
        return "no text drawn";
    const qreal inkHeight = (bottom - top + 1) / tall.devicePixelRatio();
    if (inkHeight > real.height())
        return "needs " + std::to_string(inkHeight) + " px of height, has " + std::to_string(real.height());
    const QFontMetricsF metrics(label.font(), &label);
    for (const QString &word : label.text().split(u' ')) {
        if (metrics.horizontalAdvance(word) > label.contentsRect().width())
            return "the word \"" + word.left(40).toStdString() + "\" is wider than the label";
    }
    return std::nullopt;
}

class ErrorBoxTest : public ::testing::Test {
protected:
    ErrorBoxTest()
    {
        m_window.show();
        window().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        // A control without a handler of its own, to report what no input
        // can cause.
        m_window.form().onClick(mnZ, [this] { m_raise(); });
    }

    QMainWindow &window() { return m_window.form().window(); }

    QLineEdit *box(forms::ControlId id) { return qobject_cast<QLineEdit *>(m_window.form().widget(id)); }

    void type(const QString &text)
    {
        QLineEdit *temperature = box(Tx_Temp);
        temperature->setFocus();
        temperature->setText(text);
    }

    void calculate() { qobject_cast<QPushButton *>(m_window.form().widget(Cmd_Rechne))->click(); }

    void choose(forms::ControlId option)
    {
        testsupport::clickMark(qobject_cast<QRadioButton *>(m_window.form().widget(option)));
    }

    void report(std::function<void()> raise)
    {
        m_raise = std::move(raise);
        m_window.form().action(mnZ)->trigger();
    }

    // The box on screen, checked whole and dismissed; its headline, or
    // empty when no box is shown.
    QString checkBox(const std::string &what)
    {
        for (auto *box : window().findChildren<QMessageBox *>()) {
            if (!box->isVisible())
                continue;
            // As the user sees it: on screen, and laid out once the events
            // its showing posted are through.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            EXPECT_TRUE(QTest::qWaitFor([box] { return box->layout()->geometry() == box->rect(); }, 2000));
            const QRect inside = box->rect().marginsRemoved(box->layout()->contentsMargins());
            for (QLabel *label : box->findChildren<QLabel *>()) {
                if (label->text().isEmpty() || !label->isVisible())
                    continue;
                SCOPED_TRACE(what + ": " + label->text().toStdString());
                EXPECT_TRUE(inside.contains(label->geometry()))
                    << "the label lies within the box's margins: " << label->geometry().x() << ','
                    << label->geometry().y() << ' ' << label->width() << 'x' << label->height() << " in "
                    << inside.x() << ',' << inside.y() << ' ' << inside.width() << 'x' << inside.height();
                const std::optional<std::string> cut = whatIsCut(*label);
                EXPECT_FALSE(cut.has_value()) << *cut;
            }
            EXPECT_TRUE(box->screen()->availableGeometry().contains(box->frameGeometry()))
                << what << ": the box fits on the screen";
            const QString headline = box->text();
            box->accept();
            return headline;
        }
        return {};
    }

    Window m_window;
    std::function<void()> m_raise;
};

TEST_F(ErrorBoxTest, EveryReportShowsItsWholeTextInBothLanguages)
{
    // Typed in Celsius, then in Fahrenheit: every step of the Calculate
    // command that can fail, with short and long texts.
    const QString longest(static_cast<qsizetype>(forms::kTextBoxCapacity), u'9');
    const QString longJunk = "25" + QString(static_cast<qsizetype>(forms::kTextBoxCapacity) - 3, u'x') + "?";
    const struct {
        forms::ControlId unit;
        QStringList typed;
    } units[] = {
        {Option_C, {"abc", "", "25x", "24,5.5", "40000", "-32768.9", "-32", "-268", "-273", "-269", longest, longJunk}},
        {Option_F, {"abc", "", "40000", "-25", "-451", "-455", "-32737", longest, longJunk}},
    };
    for (const auto &row : units) {
        choose(row.unit);
        for (const QString &typed : row.typed) {
            type(typed);
            calculate();
            EXPECT_FALSE(checkBox("calculate " + typed.left(20).toStdString()).isEmpty())
                << typed.left(20).toStdString() << " reports an error";
        }
    }
    // Switching unit with a number the other unit cannot hold.
    for (const auto &[from, typed] : {std::pair{Option_C, "18187"}, std::pair{Option_C, "-18223"},
                                     std::pair{Option_F, "-32737"}, std::pair{Option_C, "abc"}}) {
        choose(from);
        checkBox("switch");
        type(QString::fromLatin1(typed));
        choose(from == Option_C ? Option_F : Option_C);
        EXPECT_FALSE(checkBox(std::string("switch ") + typed).isEmpty()) << typed;
    }
    for (const forms::ControlId unit : {Option_C, Option_F}) {
        choose(unit);
        checkBox("switch");
        type("0");
        // A paste the box refuses.
        QApplication::clipboard()->setText(QString(static_cast<qsizetype>(forms::kTextBoxCapacity) * 10, u'7'));
        box(Tx_Temp)->selectAll();
        QTest::keyClick(box(Tx_Temp), Qt::Key_V, Qt::ControlModifier);
        EXPECT_FALSE(checkBox("refused paste").isEmpty());
        // Every failed access, on every kind of control.
        using forms::ControlKind;
        using forms::Operation;
        for (const Operation operation : {Operation::ReadText, Operation::WriteText, Operation::ReadValue,
                                          Operation::WriteCaption, Operation::WriteToolTipText, Operation::Unload}) {
            for (const ControlKind kind :
                 {ControlKind::Form, ControlKind::CommandButton, ControlKind::TextBox, ControlKind::Label,
                  ControlKind::Menu, ControlKind::MenuEntry, ControlKind::OptionButton, ControlKind::Frame,
                  ControlKind::PictureBox}) {
                report([=] { throw forms::AccessError("Cmd_Rechne", kind, operation); });
                EXPECT_FALSE(checkBox("access").isEmpty());
            }
        }
        report([] { throw 42; });
        EXPECT_FALSE(checkBox("unknown").isEmpty());
        report([] { throw std::runtime_error("a message of the program's own, in no language of the window's"); });
        EXPECT_FALSE(checkBox("other").isEmpty());
    }
}

} // namespace
} // namespace mainwindow
