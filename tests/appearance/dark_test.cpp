// The window under a dark desktop palette, set before the window is built or
// while it runs: its texts stay readable, its option marks visible, and it
// looks as it does under the standard light palette. Contrast is measured on
// the drawn pixels with the WCAG formula.

#include "mainwindow/controls.h"
#include "mainwindow/window.h"
#include "qtcompat/features.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenuBar>
#include <QPalette>
#include <QPixmap>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>

namespace mainwindow::appearance {
namespace {

using namespace mainwindow::controls;

// A desktop's palette as qt6ct writes one: the colours of the roles
// WindowText to PlaceholderText, in QPalette::ColorRole order.
struct DesktopPalette {
    const char *name;
    std::array<const char *, 21> colours;
};

// What Qt 6.4 on Debian 12 hands the program under each desktop.
const DesktopPalette kDarkPalettes[] = {
    {"qt6ct_darker", {"#ffffff", "#424245", "#979797", "#5e5c5b", "#302f2e", "#4a4947", "#ffffff",
                      "#ffffff", "#ffffff", "#3d3d3d", "#222020", "#e7e4e0", "#12608a", "#f9f9f9",
                      "#0986d3", "#a70b06", "#5c5b5a", "#ffffff", "#3f3f36", "#ffffff", "#80ffffff"}},
    {"gtk3_Adwaita_dark", {"#f0f0f0", "#323232", "#4b4b4b", "#2a2a2a", "#212121", "#262626", "#f0f0f0",
                           "#4b4b4b", "#f0f0f0", "#242424", "#323232", "#191919", "#308cc6", "#f0f0f0",
                           "#308cc6", "#ff00ff", "#2b2b2b", "#000000", "#ffffdc", "#000000", "#80f0f0f0"}},
    {"kde_Breeze_Dark", {"#fcfcfc", "#31363b", "#181b1d", "#25292c", "#626c76", "#41484e", "#fcfcfc",
                         "#ffffff", "#fcfcfc", "#1b1e20", "#2a2e32", "#767676", "#3daee9", "#fcfcfc",
                         "#1d99f3", "#9b59b6", "#232629", "#000000", "#31363b", "#fcfcfc", "#80000000"}},
};

void PrintTo(const DesktopPalette &desktop, std::ostream *out) { *out << desktop.name; }

QPalette toPalette(const DesktopPalette &desktop)
{
    QPalette palette;
    for (std::size_t role = 0; role < desktop.colours.size(); ++role)
        palette.setColor(QPalette::All, static_cast<QPalette::ColorRole>(role),
                         QColor::fromString(desktop.colours[role]));
#if PELLMORA_QT_HAS(accent_role)
    // Qt 6.6 added the role after PlaceholderText; these desktops name no
    // colour for it, and it follows Highlight as in Fusion's palettes.
    palette.setColor(QPalette::All, QPalette::Accent, palette.color(QPalette::Highlight));
#endif
    return palette;
}

double luminance(const QColor &colour)
{
    const auto linear = [](int channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) + 0.0722 * linear(colour.blue());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any pixel in the box has against the colour.
double strongestAgainst(const QImage &image, const QRect &box, const QColor &ground)
{
    double strongest = 1.0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            strongest = std::max(strongest, contrast(image.pixelColor(x, y), ground));
    }
    return strongest;
}

// A text's contrast against what it is drawn on: the ground is the box's
// commonest colour, the text the pixel that stands out most from it (the
// cores of antialiased strokes hold the text's own colour).
double textContrast(const QImage &image, const QRect &box)
{
    std::map<QRgb, int> counts;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    const auto ground = std::max_element(counts.begin(), counts.end(),
                                         [](const auto &a, const auto &b) { return a.second < b.second; });
    return strongestAgainst(image, box, QColor::fromRgb(ground->first));
}

qsizetype differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return std::max(a.width() * a.height(), b.width() * b.height());
    qsizetype differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

enum class Moment { BeforeTheWindow, WhileItRuns };

void PrintTo(Moment moment, std::ostream *out)
{
    *out << (moment == Moment::BeforeTheWindow ? "before the window" : "while it runs");
}

class DarkPaletteTest : public testing::TestWithParam<std::tuple<DesktopPalette, Moment>> {
protected:
    DarkPaletteTest() : m_dark(toPalette(std::get<0>(GetParam())))
    {
        // A blinking cursor would make two grabs of one look differ.
        QApplication::setCursorFlashTime(0);
        if (std::get<1>(GetParam()) == Moment::BeforeTheWindow)
            QApplication::setPalette(m_dark);
        m_window.emplace();
        show(*m_window);
        if (std::get<1>(GetParam()) == Moment::WhileItRuns) {
            QApplication::setPalette(m_dark);
            // Widgets learn of the change through posted events.
            QCoreApplication::sendPostedEvents();
        }
    }

    ~DarkPaletteTest() override
    {
        m_window.reset();
        QApplication::setPalette(m_desktop);
        QApplication::setCursorFlashTime(m_flashTime);
    }
    DarkPaletteTest(const DarkPaletteTest &) = delete;
    DarkPaletteTest &operator=(const DarkPaletteTest &) = delete;

    static void show(mainwindow::Window &window)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window.form().window()));
    }

    QWidget *client() { return m_window->form().window().centralWidget(); }
    QWidget *widget(forms::ControlId id) { return m_window->form().widget(id); }

    // The client area as drawn, and a rectangle of it in device pixels.
    static QImage shot(mainwindow::Window &window) { return window.form().window().centralWidget()->grab().toImage(); }
    QRect device(const QRect &rect)
    {
        const qreal ratio = client()->devicePixelRatioF();
        return {QPoint(qRound(rect.left() * ratio), qRound(rect.top() * ratio)),
                QPoint(qRound((rect.right() + 1) * ratio) - 1, qRound((rect.bottom() + 1) * ratio) - 1)};
    }

    QRect markOf(forms::ControlId id)
    {
        auto *button = qobject_cast<QRadioButton *>(widget(id));
        QStyleOptionButton option;
        option.initFrom(button);
        return button->style()
            ->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button)
            .translated(button->pos());
    }

    QRect captionOfFrame()
    {
        auto *frame = qobject_cast<QGroupBox *>(widget(Frame1));
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        option.lineWidth = 1;
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        return frame->style()
            ->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame)
            .translated(frame->pos());
    }

    const QPalette m_desktop = QApplication::palette();
    const int m_flashTime = QApplication::cursorFlashTime();
    const QPalette m_dark;
    std::optional<mainwindow::Window> m_window;
};

TEST_P(DarkPaletteTest, EveryTextStaysReadable)
{
    // The window starts with the temperature box's 0 selected, drawn in the
    // standard selection's white on blue, 3.7:1 by its colours; no desktop
    // may take more from it. The box's own colours are read without it.
    const QRect temperature = widget(Tx_Temp)->geometry().adjusted(3, 3, -3, -3);
    const double selected = textContrast(shot(*m_window), device(temperature));
    RecordProperty("Tx_Temp selected", std::to_string(selected));
    EXPECT_GE(selected, 3.5) << "Tx_Temp's 0, selected";
    qobject_cast<QLineEdit *>(widget(Tx_Temp))->deselect();

    const QRect frame = widget(Frame1)->geometry();
    const struct {
        const char *text;
        QRect box; // client pixels, inside the control's border
        double least;
    } rows[] = {
        // The button's caption on its fixed light yellow face.
        {"Cmd_Rechne", widget(Cmd_Rechne)->geometry().adjusted(4, 4, -4, -4), 7.0},
        // The labels are transparent and the text boxes hide their bottom rows.
        {"Label_Temp", widget(Label_Temp)->geometry().adjusted(0, 0, 0, -1), 4.5},
        {"Label_R", widget(Label_R)->geometry().adjusted(0, 0, 0, -1), 4.5},
        {"Tx_Temp", temperature, 4.5},
        // Red on light cyan is the result's own look, 3.6:1 by its colours;
        // no desktop may take more from it.
        {"Tx_R", widget(Tx_R)->geometry().adjusted(3, 3, -3, -3), 3.5},
        {"Frame1 caption", captionOfFrame(), 4.5},
        {"Label1", widget(Label1)->geometry().translated(frame.topLeft()), 4.5},
        {"Label2", widget(Label2)->geometry().translated(frame.topLeft()), 4.5},
    };
    const QImage image = shot(*m_window);
    for (const auto &row : rows) {
        const double measured = textContrast(image, device(row.box));
        RecordProperty(row.text, std::to_string(measured));
        EXPECT_GE(measured, row.least) << row.text;
    }
}

TEST_P(DarkPaletteTest, OptionMarksStayVisible)
{
    const QImage image = shot(*m_window);
    const QColor window = client()->palette().color(QPalette::Window);
    // The empty mark's standard light grey ring stands 1.9:1 off the window.
    for (const forms::ControlId id : {Option_C, Option_F})
        EXPECT_GE(strongestAgainst(image, device(markOf(id)), window), 1.5)
            << widget(id)->objectName().toStdString() << ": the ring against the window";
    // Celsius is chosen: its dot against the empty middle of the other mark.
    const QPoint dot = device(QRect(markOf(Option_C).center(), QSize(1, 1))).center();
    const QPoint empty = device(QRect(markOf(Option_F).center(), QSize(1, 1))).center();
    const double measured = contrast(image.pixelColor(dot), image.pixelColor(empty));
    RecordProperty("dot", std::to_string(measured));
    EXPECT_GE(measured, 3.0) << "the chosen mark's dot";
}

TEST_P(DarkPaletteTest, LooksAsUnderTheStandardPalette)
{
    const QImage dark = shot(*m_window);
    QApplication::setPalette(m_desktop);
    mainwindow::Window standard;
    show(standard);
    EXPECT_EQ(differingPixels(shot(standard), dark), 0);
}

TEST_P(DarkPaletteTest, MenuBarFollowsTheDesktop)
{
    const QMenuBar *bar = m_window->form().window().menuBar();
    EXPECT_EQ(bar->palette().color(QPalette::Window), m_dark.color(QPalette::Window));
    EXPECT_EQ(bar->palette().color(QPalette::WindowText), m_dark.color(QPalette::WindowText));
}

// Run on a real dark desktop, the tests above would pass without proving
// anything if its palette had not reached the program.
TEST(RealDesktop, HandsTheProgramADarkPalette)
{
    if (qEnvironmentVariableIsEmpty("PELLMORA_DARK_DESKTOP"))
        GTEST_SKIP() << "not on a dark desktop";
    EXPECT_LT(luminance(QApplication::palette().color(QPalette::Window)), 0.1);
    EXPECT_LT(luminance(QApplication::palette().color(QPalette::Base)), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Desktops, DarkPaletteTest,
                         testing::Combine(testing::ValuesIn(kDarkPalettes),
                                          testing::Values(Moment::BeforeTheWindow, Moment::WhileItRuns)),
                         [](const testing::TestParamInfo<DarkPaletteTest::ParamType> &row) {
                             return std::string(std::get<0>(row.param).name) +
                                    (std::get<1>(row.param) == Moment::BeforeTheWindow ? "_before_the_window"
                                                                                       : "_while_it_runs");
                         });

} // namespace
} // namespace mainwindow::appearance
