// The error box shows its whole text, and shows it as typed: every report
// the window makes, in both languages, read back from the pixels of the box
// on screen, and markup typed into the box. Run at each scale and resolution
// the tests are set up for, and under window managers.

#include "forms/accesserror.h"
#include "forms/textlimit.h"
#include "mainwindow/controls.h"
#include "mainwindow/window.h"
#include "testsupport/gui.h"
#include "testsupport/qtprint.h"
#include "testsupport/shownwindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QDir>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace mainwindow {
namespace {

using namespace controls;

// The first and last rows of ink in a 32-bit picture, in device pixels:
// whatever differs from the background, which fills its bottom right corner.
// Read a row at a time: most rows are background, and pixel() costs a call
// for each.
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

std::string sizeText(QSize size) { return std::to_string(size.width()) + 'x' + std::to_string(size.height()); }

// What of a label's text its box cuts off, or nothing. Its text wraps at
// its width alone, so drawn again from the top of a far taller label the
// lines are the same ones, and there all of them show: their ink must end
// within the room the label gives its text, and the label must lie in the
// box's window as the window system has it (of the size given, in device
// pixels). A line is wider than the label only where one word is.
std::optional<std::string> whatIsCut(QLabel &label, QSize window)
{
    const QSize real = label.size();
    const Qt::Alignment alignment = label.alignment();
    label.setAlignment((alignment & ~Qt::AlignVertical_Mask) | Qt::AlignTop);
    label.resize(real.width(), real.height() * 4 + 200);
    const QImage tall = label.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    label.resize(real);
    label.setAlignment(alignment);
    const auto [top, bottom] = inkRows(tall);
    if (top < 0)
        return "no text drawn";
    const qreal ratio = tall.devicePixelRatio();
    const QRect room = label.contentsRect();
    // The room may end inside a row of device pixels, which then shows.
    if (bottom + 1 > std::ceil((room.y() + room.height()) * ratio))
        return "its text needs " + std::to_string((bottom + 1) / ratio - room.y()) + " px of height, has " +
               std::to_string(room.height());
    const QFontMetricsF metrics(label.font(), &label);
    for (const QString &word : label.text().split(u' ')) {
        if (metrics.horizontalAdvance(word) > room.width())
            return "the word \"" + word.left(40).toStdString() + "\" is wider than the label";
    }
    const QRectF where(label.mapTo(label.window(), QPoint(0, 0)), label.size());
    if (!QRect(QPoint(0, 0), window).contains(QRectF(where.topLeft() * ratio, where.size() * ratio).toAlignedRect()))
        return "the label reaches out of the box's window of " + sizeText(window) + " device pixels";
    return std::nullopt;
}

// Whether a window manager may leave the box at its own size. It gives a
// window the base size plus whole size increments, within the minimum and
// maximum (device pixels, as the window system is told); a size outside
// those it rounds to one of them, and then the box's text no longer fits.
std::optional<std::string> sizeRefused(const QWidget &box)
{
    const QPlatformWindow &native = *box.windowHandle()->handle();
    const QSize size = native.geometry().size();
    const QSize base = native.windowBaseSize();
    const QSize increment = native.windowSizeIncrement();
    const QSize least = native.windowMinimumSize();
    const QSize most = native.windowMaximumSize();
    const auto onStep = [](int length, int from, int step) {
        return step <= 0 || (length >= from && (length - from) % step == 0);
    };
    if (!onStep(size.width(), base.width(), increment.width()) ||
        !onStep(size.height(), base.height(), increment.height()))
        return "its size " + sizeText(size) + " is no base size " + sizeText(base) + " plus increments of " +
               sizeText(increment);
    if (size.width() < least.width() || size.height() < least.height() || size.width() > most.width() ||
        size.height() > most.height())
        return "its size " + sizeText(size) + " lies outside " + sizeText(least) + " to " + sizeText(most);
    return std::nullopt;
}

// The box's window as the screen shows it, in device pixels, once it shows
// what the box draws (a compositing window manager puts it there a little
// later); or what the screen showed instead. The offscreen platform has no
// screen of its own, and its window grab takes a scaled window's logical
// size out of its device pixels: there the box's drawing stands in.
std::pair<QImage, std::optional<std::string>> shownPicture(QWidget &box)
{
    const QImage drawn = box.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    if (QGuiApplication::platformName() == "offscreen")
        return {drawn, std::nullopt};
    QImage shown;
    if (QTest::qWaitFor(
            [&] {
                shown = box.screen()->grabWindow(box.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
                return shown == drawn;
            },
            3000))
        return {shown, std::nullopt};
    if (shown.size() != drawn.size())
        return {shown, "the screen shows " + sizeText(shown.size()) + " device pixels of it, it draws " +
                           sizeText(drawn.size())};
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x)
            differing += shown.pixel(x, y) != drawn.pixel(x, y) ? 1 : 0;
    }
    return {shown, "the screen shows it otherwise than it draws itself, in " + std::to_string(differing) + " of " +
                       std::to_string(shown.width() * shown.height()) + " pixels"};
}

// What the window manager offers for a window, as it tells the window in
// _NET_WM_ALLOWED_ACTIONS; nothing where no window manager runs, or off X11.
std::optional<QString> allowedActions(const QWidget &box)
{
    if (QGuiApplication::platformName() != "xcb")
        return std::nullopt;
    const auto xprop = [](const QStringList &arguments) {
        QProcess process;
        process.start("xprop", arguments);
        process.waitForFinished(5000);
        return QString::fromLocal8Bit(process.readAllStandardOutput());
    };
    if (!xprop({"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id"))
        return std::nullopt;
    QString actions;
    const bool told = QTest::qWaitFor(
        [&] {
            actions = xprop({"-id", QString::number(box.winId()), "_NET_WM_ALLOWED_ACTIONS"});
            return actions.contains("_NET_WM_ACTION_");
        },
        3000);
    return told ? actions : "none told: " + actions;
}

class ErrorBoxTest : public testing::Test, protected testsupport::ShownWindow<Window> {
protected:
    ErrorBoxTest()
    {
        // A control without a handler of its own, to report what no input
        // can cause.
        m_window.form().onClick(mnZ, [this] { m_raise(); });
    }

    QLineEdit *box(forms::ControlId id) { return widget(id); }

    void type(const QString &text)
    {
        QLineEdit *temperature = box(Tx_Temp);
        temperature->setFocus();
        temperature->setText(text);
    }

    void calculate() { qobject_cast<QPushButton *>(m_window.form().widget(Cmd_Rechne))->click(); }

    void report(std::function<void()> raise)
    {
        m_raise = std::move(raise);
        m_window.form().action(mnZ)->trigger();
    }

    // The box on screen, checked whole and dismissed: its headline and its
    // explanation, or nothing when no box is shown. What the screen showed
    // of it stays in m_shown.
    QStringList checkBox(const std::string &what)
    {
        const QList<QMessageBox *> boxes = window().findChildren<QMessageBox *>();
        EXPECT_LE(std::ranges::count_if(boxes, [](const QMessageBox *box) { return box->isVisible(); }), 1)
            << what << ": one box at a time";
        for (auto *box : boxes) {
            if (!box->isVisible())
                continue;
            // As the user sees it: on screen, at the size the window system
            // gave it, and laid out once the events its showing posted are
            // through.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(box));
            EXPECT_TRUE(QTest::qWaitFor([box] { return box->layout()->geometry() == box->rect(); }, 2000));
            std::optional<std::string> unlike;
            std::tie(m_shown, unlike) = shownPicture(*box);
            EXPECT_FALSE(unlike.has_value()) << what << ": " << *unlike;
            const std::optional<std::string> refused = sizeRefused(*box);
            EXPECT_FALSE(refused.has_value()) << what << ": " << *refused;
            const QRect inside = box->rect().marginsRemoved(box->layout()->contentsMargins());
            for (QLabel *label : box->findChildren<QLabel *>()) {
                // Every label plain text, the icon's too: none reads text as
                // markup or opens a link.
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << what << ": " << label->objectName().toStdString();
                EXPECT_FALSE(label->openExternalLinks()) << what << ": " << label->objectName().toStdString();
                if (label->text().isEmpty() || !label->isVisible())
                    continue;
                SCOPED_TRACE(what + ": " + label->text().toStdString());
                EXPECT_TRUE(inside.contains(label->geometry()))
                    << "the label lies within the box's margins: " << label->geometry().x() << ','
                    << label->geometry().y() << ' ' << label->width() << 'x' << label->height() << " in " << inside.x()
                    << ',' << inside.y() << ' ' << inside.width() << 'x' << inside.height();
                const std::optional<std::string> cut = whatIsCut(*label, m_shown.size());
                EXPECT_FALSE(cut.has_value()) << *cut;
            }
            // Where it is on the screen is the window manager's choice (and
            // under metacity Qt takes the corner of the frame for the window's).
            const QSize frame = box->frameGeometry().size();
            const QSize screen = box->screen()->availableGeometry().size();
            EXPECT_TRUE(frame.width() <= screen.width() && frame.height() <= screen.height())
                << what << ": the box of " << sizeText(frame) << " fits on the screen of " << sizeText(screen);
            const QStringList texts{box->text(), box->informativeText()};
            box->accept();
            return texts;
        }
        return {};
    }

    std::function<void()> m_raise;
    QImage m_shown;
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
        checkBox("switch");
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
            for (const ControlKind kind : {ControlKind::Form, ControlKind::CommandButton, ControlKind::TextBox,
                                           ControlKind::Label, ControlKind::Menu, ControlKind::MenuEntry,
                                           ControlKind::OptionButton, ControlKind::Frame, ControlKind::PictureBox}) {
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

// The box is a dialog with a title and a close button and nothing to
// maximize or minimize: in its window flags (which Windows and Wayland go
// by), in its size, fixed, and, under a window manager, in what that then
// offers. It belongs to the window, as its transient, so that a window
// manager or compositor puts it over the window. Stretched all the same, it
// keeps its text and its button together in its top left corner.
TEST_F(ErrorBoxTest, OffersToCloseButNotToMaximizeOrMinimize)
{
    type("abc");
    calculate();
    QMessageBox *box = shownBox();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box));
    const Qt::WindowFlags flags = box->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(box->windowHandle()->minimumSize(), box->windowHandle()->maximumSize());
    EXPECT_EQ(box->windowHandle()->transientParent(), window().windowHandle());
    if (const std::optional<QString> actions = allowedActions(*box)) {
        EXPECT_TRUE(actions->contains("_NET_WM_ACTION_CLOSE")) << actions->toStdString();
        EXPECT_FALSE(actions->contains("_NET_WM_ACTION_MAXIMIZE")) << actions->toStdString();
    }

    std::map<QWidget *, QRect> natural;
    for (QWidget *child : box->findChildren<QWidget *>()) {
        if (child->isVisible())
            natural[child] = child->geometry();
    }
    // Stretched as a window manager that ignores the size does it: by the
    // geometry it gives the window, which no constraint of the box's limits.
    const QSize stretched(900, 700);
    QWindowSystemInterface::handleGeometryChange<QWindowSystemInterface::SynchronousDelivery>(
        box->windowHandle(),
        QRect(box->windowHandle()->handle()->geometry().topLeft(), stretched * box->devicePixelRatio()));
    QApplication::processEvents();
    ASSERT_EQ(box->size(), stretched) << sizeText(box->size());
    for (const auto &[child, geometry] : natural) {
        EXPECT_EQ(child->geometry(), geometry)
            << child->metaObject()->className() << ' ' << child->objectName().toStdString() << " moved to "
            << child->x() << ',' << child->y() << ' ' << sizeText(child->size());
    }
    box->accept();
}

// Typed text is shown as typed, never read as markup: no bold, no picture,
// no link, no entity turned into its character, in every label of the box,
// at a size the text gives it.
TEST_F(ErrorBoxTest, TypedMarkupShowsAsTyped)
{
    // A picture markup would find beside the program, in a colour the box
    // has nowhere else.
    const QRgb magenta = qRgb(255, 0, 255);
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(magenta);
    ASSERT_TRUE(picture.save(folder.filePath("m.png")));
    const struct Back {
        QString path;
        ~Back() { QDir::setCurrent(path); }
    } back{QDir::currentPath()};
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    const struct {
        const char *typed;
        QString shown; // in the explanation, quoted
    } rows[] = {
        {"<b>x</b>", "<b>x</b>"},
        {"<img src=m.png>", "<img src=m.png>"},
        {"<img src=x width=30000>", "<img src=x width=30000>"},
        {"<a href=file:/etc>L</a>", "<a href=file:/etc>L</a>"},
        {"&lt;&amp;&#65;&nbsp;", "&lt;&amp;&#65;&nbsp;"},
        {"<b>&#x202E;x</b>", "<b>&#x202E;x</b>"},
        // An override typed as itself is left out, so as not to turn the
        // sentence round.
        {"<i>1\u202E2</i>", "<i>12</i>"},
    };
    for (const forms::ControlId unit : {Option_C, Option_F}) {
        choose(unit);
        checkBox("switch");
        for (const auto &row : rows) {
            const QString typed = QString::fromUtf8(row.typed);
            type(typed);
            calculate();
            const QStringList texts = checkBox(typed.toStdString());
            ASSERT_EQ(texts.size(), 2) << row.typed << " reports an error";
            EXPECT_TRUE(texts[1].contains(row.shown)) << texts[1].toStdString();
            EXPECT_FALSE(texts[1].contains(u'\u202E')) << texts[1].toStdString();
            int pictured = 0;
            for (int y = 0; y < m_shown.height(); ++y) {
                for (int x = 0; x < m_shown.width(); ++x)
                    pictured += m_shown.pixel(x, y) == magenta ? 1 : 0;
            }
            EXPECT_EQ(pictured, 0) << row.typed << " shows a picture";
        }
    }
}

} // namespace
} // namespace mainwindow
