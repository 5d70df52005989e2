// The window as it is drawn: grabbed to an image and sampled, its controls'
// rectangles and stacking read back. Runs at scale 1 and again at scale 2.

#include "mainwindow/controls.h"
#include "mainwindow/window.h"
#include "testsupport/qtprint.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace mainwindow::appearance {
namespace {

using namespace mainwindow::controls;

const QColor kWindowColour(192, 192, 255);

// Where "MS Sans Serif" is missing: a face the platform ships.
#ifdef _WIN32
constexpr const char *kSubstituteFace = "Tahoma";
#else
constexpr const char *kSubstituteFace = "DejaVu Sans";
#endif

class LookTest : public testing::Test {
protected:
    LookTest()
    {
        m_window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_window.form().window()));
    }

    QWidget *client() { return m_window.form().window().centralWidget(); }
    QWidget *widget(forms::ControlId id) { return m_window.form().widget(id); }

    // The client area as drawn, sampled in device-independent pixels.
    QColor colourAt(QPoint point)
    {
        const QPixmap shot = client()->grab();
        const qreal ratio = shot.devicePixelRatio();
        // The middle of the device pixels that make up this logical one.
        const auto device = [ratio](int logical) { return static_cast<int>(logical * ratio + ratio / 2); };
        return shot.toImage().pixelColor(device(point.x()), device(point.y()));
    }

    // Whether some pixel inside the rectangle is, within a small tolerance,
    // the colour: text is antialiased, but its strokes hold the colour itself.
    bool shows(const QRect &rect, const QColor &colour)
    {
        const QPixmap shot = client()->grab();
        const QImage image = shot.toImage();
        const QRect device(rect.topLeft() * shot.devicePixelRatio(), rect.size() * shot.devicePixelRatio());
        for (int y = device.top(); y <= device.bottom(); ++y) {
            for (int x = device.left(); x <= device.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <=
                    24)
                    return true;
            }
        }
        return false;
    }

    void calculate() { QTest::mouseClick(qobject_cast<QPushButton *>(widget(Cmd_Rechne)), Qt::LeftButton); }

    mainwindow::Window m_window;
};

TEST_F(LookTest, ClientAreaIs422By200BelowTheMenuBar)
{
    EXPECT_EQ(client()->size(), QSize(422, 200));
    EXPECT_GT(client()->y(), 0) << "the menu bar lies above the client area";
}

TEST_F(LookTest, EveryControlHasItsRectangle)
{
    const struct {
        forms::ControlId id;
        QRect pixels;
    } rows[] = {
        {Label_Temp, {24, 16, 137, 25}}, {Tx_Temp, {24, 40, 137, 24}},     {Label_R, {8, 72, 169, 25}},
        {Tx_R, {24, 96, 137, 25}},       {Frame1, {192, 40, 105, 73}},     {Label1, {56, 24, 25, 17}},
        {Label2, {56, 48, 25, 17}},      {Option_C, {224, 64, 17, 17}},    {Option_F, {224, 88, 17, 17}},
        {Picture1, {312, 48, 77, 62}},   {Cmd_Rechne, {24, 144, 369, 33}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(widget(row.id)->geometry(), row.pixels) << widget(row.id)->objectName().toStdString();
    EXPECT_EQ(widget(Label1)->parentWidget(), widget(Frame1));
    EXPECT_EQ(widget(Option_C)->parentWidget(), client()) << "the option buttons belong to the window";
}

TEST_F(LookTest, ColoursOfEachArea)
{
    const struct {
        const char *area;
        QPoint point;
        QColor colour;
    } rows[] = {
        {"window", {4, 4}, kWindowColour},
        {"window right of the picture", {410, 100}, kWindowColour},
        {"inside the frame", {200, 100}, kWindowColour},
        {"beside an option mark", {239, 79}, kWindowColour},
        {"result box", {27, 99}, QColor(192, 255, 255)},
        {"button face, left end", {30, 150}, QColor(255, 255, 192)},
        {"button face, right end", {385, 170}, QColor(255, 255, 192)},
        {"input box", {27, 43}, QColor(Qt::white)},
    };
    for (const auto &row : rows)
        EXPECT_EQ(colourAt(row.point), row.colour) << row.area;
}

TEST_F(LookTest, TextsInTheirColours)
{
    calculate();
    ASSERT_EQ(qobject_cast<QLineEdit *>(widget(Tx_R))->text(), "6064");
    EXPECT_TRUE(shows(widget(Tx_R)->geometry(), QColor(255, 0, 0))) << "red result";
    EXPECT_TRUE(shows(widget(Label_Temp)->geometry(), QColor(0, 0, 192))) << "dark blue label";
    EXPECT_TRUE(shows(widget(Label_R)->geometry(), QColor(0, 0, 192))) << "dark blue label";
    const QRect frame = widget(Frame1)->geometry();
    EXPECT_TRUE(shows(QRect(frame.left(), frame.top(), frame.width(), 12), QColor(0, 0, 192))) << "frame caption";
    const QRect label1 = widget(Label1)->geometry().translated(frame.topLeft());
    EXPECT_TRUE(shows(label1, QColor(0, 0, 128))) << "navy unit label";
    EXPECT_FALSE(shows(widget(Tx_Temp)->geometry(), QColor(255, 0, 0))) << "the input box keeps standard colours";
}

TEST_F(LookTest, LabelBackgrounds)
{
    EXPECT_FALSE(widget(Label_Temp)->autoFillBackground()) << "transparent";
    EXPECT_FALSE(widget(Label_R)->autoFillBackground()) << "transparent";
    EXPECT_TRUE(widget(Label1)->autoFillBackground()) << "opaque";
    EXPECT_TRUE(widget(Label2)->autoFillBackground()) << "opaque";
    EXPECT_EQ(widget(Label1)->palette().color(QPalette::Window), kWindowColour);
}

TEST_F(LookTest, FontsAreOneFaceAtThirteenPixels)
{
    const struct {
        forms::ControlId id;
        bool bold;
        bool italic;
    } rows[] = {{Tx_Temp, false, false},  {Tx_R, true, false},   {Cmd_Rechne, true, false}, {Frame1, false, true},
                {Label_Temp, true, true}, {Label_R, true, true}, {Label1, true, true},      {Label2, true, true}};
    const QString family = QFontInfo(widget(rows[0].id)->font()).family();
    for (const auto &row : rows) {
        const QFontInfo font(widget(row.id)->font());
        const std::string name = widget(row.id)->objectName().toStdString();
        EXPECT_EQ(font.family(), family) << name << ": one face for all, bold and italic too";
        EXPECT_EQ(font.pixelSize(), 13) << name;
        EXPECT_EQ(font.bold(), row.bold) << name;
        EXPECT_EQ(font.italic(), row.italic) << name;
        EXPECT_TRUE(font.family() == "MS Sans Serif" || font.family() == kSubstituteFace)
            << name << ": " << font.family().toStdString();
        EXPECT_FALSE(font.underline() || font.strikeOut()) << name;
#ifndef _WIN32
        // The face drawn is an installed one of that weight and slant: a
        // missing oblique face resolves to the upright one, slanted by hand.
        // Windows has no italic Tahoma and slants it itself.
        const QString style = font.styleName();
        EXPECT_TRUE(QFontDatabase::styles(font.family()).contains(style)) << name << ": " << style.toStdString();
        const QFont installed = QFontDatabase::font(font.family(), style, font.pointSize());
        EXPECT_EQ(installed.bold(), row.bold) << name << ": " << style.toStdString();
        EXPECT_EQ(installed.style() != QFont::StyleNormal, row.italic) << name << ": " << style.toStdString();
#endif
    }
}

TEST_F(LookTest, TextsAreCentredAndUnitLabelsLeftAligned)
{
    EXPECT_EQ(qobject_cast<QLineEdit *>(widget(Tx_Temp))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(qobject_cast<QLineEdit *>(widget(Tx_R))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(qobject_cast<QLabel *>(widget(Label_Temp))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(qobject_cast<QLabel *>(widget(Label_R))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(qobject_cast<QLabel *>(widget(Label1))->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

TEST_F(LookTest, OptionCaptionsLieOutsideTheirVisibleWidth)
{
    for (const forms::ControlId id : {Option_C, Option_F}) {
        auto *button = qobject_cast<QRadioButton *>(widget(id));
        QStyleOptionButton option;
        option.initFrom(button);
        const QRect text = button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
        EXPECT_GE(text.left(), button->width()) << button->objectName().toStdString();
    }
}

// The contrast of two colours as WCAG reckons it, from their relative
// luminance: 1 for the same, 21 for black on white.
double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The option with the keyboard focus shows it with a ring round its mark,
// at least two pixels wide on every side and at least 3:1 against the window
// colour; an option without the focus is drawn to the pixel as before it
// had it, and as the other option is drawn meanwhile.
TEST_F(LookTest, TheFocusedOptionShowsARingThatTheOthersDoNotHave)
{
    QWidget &main = m_window.form().window();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    for (const forms::ControlId id : {Option_C, Option_F}) {
        SCOPED_TRACE(widget(id)->objectName().toStdString());
        auto *button = qobject_cast<QRadioButton *>(widget(id));
        auto *other = qobject_cast<QRadioButton *>(widget(id == Option_C ? Option_F : Option_C));
        widget(Tx_Temp)->setFocus(Qt::TabFocusReason);
        const QImage before = button->grab().toImage();
        const QImage otherBefore = other->grab().toImage();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
        const QPixmap shot = button->grab();
        const QImage focused = shot.toImage();
        EXPECT_EQ(other->grab().toImage(), otherBefore) << "the other option shows no focus";
        widget(Tx_Temp)->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(button->grab().toImage(), before) << "without the focus, drawn as before";

        // From each side of the mark inward, through its middle: the first
        // pixels that stand out from the window colour by 3:1 and how many
        // follow, in device pixels.
        QStyleOptionButton option;
        option.initFrom(button);
        const qreal ratio = shot.devicePixelRatio();
        const QRect mark = button->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, button);
        const QRect device(QPoint(qRound(mark.left() * ratio), qRound(mark.top() * ratio)),
                           QSize(qRound(mark.width() * ratio), qRound(mark.height() * ratio)));
        const QPoint middle = device.center();
        const struct {
            const char *side;
            QPoint from;
            QPoint step;
        } sides[] = {{"left", {device.left(), middle.y()}, {1, 0}},
                     {"right", {device.right(), middle.y()}, {-1, 0}},
                     {"top", {middle.x(), device.top()}, {0, 1}},
                     {"bottom", {middle.x(), device.bottom()}, {0, -1}}};
        for (const auto &side : sides) {
            QPoint at = side.from;
            while (device.contains(at) && contrast(focused.pixelColor(at), kWindowColour) < 3.0)
                at += side.step;
            int wide = 0;
            for (; device.contains(at) && contrast(focused.pixelColor(at), kWindowColour) >= 3.0; at += side.step)
                ++wide;
            EXPECT_GE(wide, qRound(2 * ratio)) << side.side << ": a ring of " << wide << " device pixels";
        }
    }
}

TEST_F(LookTest, DrawingOrderDecidesEveryOverlap)
{
    const struct {
        QPoint point;
        forms::ControlId front;
    } rows[] = {
        {{232, 72}, Option_C}, {{232, 96}, Option_F}, // marks over the frame
        {{92, 40}, Tx_Temp},   {{92, 39}, Label_Temp}, // the box hides the label's bottom row
        {{92, 96}, Tx_R},      {{92, 95}, Label_R},
        {{252, 70}, Label1},   {{252, 94}, Label2}, // the unit labels drawn on the frame
        {{350, 80}, Picture1}, {{200, 150}, Cmd_Rechne},
    };
    for (const auto &row : rows) {
        QWidget *hit = client()->childAt(row.point);
        EXPECT_EQ(hit, widget(row.front)) << row.point.x() << "," << row.point.y() << " shows "
                                          << (hit ? hit->objectName().toStdString() : "nothing");
    }
}

TEST_F(LookTest, ControlsAreStackedFrontToBackAsDrawn)
{
    const forms::ControlId backToFront[] = {Label_Temp, Label_R,  Frame1,   Tx_Temp, Tx_R,
                                            Cmd_Rechne, Option_C, Option_F, Picture1};
    QList<QWidget *> stacked;
    for (QObject *child : client()->children()) {
        if (auto *w = qobject_cast<QWidget *>(child))
            stacked.append(w);
    }
    QList<QWidget *> expected;
    for (const forms::ControlId id : backToFront)
        expected.append(widget(id));
    EXPECT_EQ(stacked, expected);
}

TEST_F(LookTest, ClickOnAMarkOverTheFrameReachesTheOptionButton)
{
    // Sent to the top-level window, so that Qt routes it to whatever is
    // drawn in front at that point.
    QMainWindow &window = m_window.form().window();
    const QPoint mark = client()->mapTo(&window, QPoint(232, 96));
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, mark);
    EXPECT_TRUE(qobject_cast<QRadioButton *>(widget(Option_F))->isChecked());
}

TEST_F(LookTest, EitherLanguageFitsTheUnchangedBoxes)
{
    const forms::ControlId boxes[] = {Label_Temp, Label_R, Cmd_Rechne};
    QList<QRect> german;
    for (const forms::ControlId id : boxes)
        german.append(widget(id)->geometry());
    for (const bool english : {false, true}) {
        if (english)
            qobject_cast<QRadioButton *>(widget(Option_F))->click();
        for (std::size_t i = 0; i < std::size(boxes); ++i) {
            QWidget *box = widget(boxes[i]);
            const QString text = box->property("text").toString();
            EXPECT_EQ(box->geometry(), german[static_cast<qsizetype>(i)]) << text.toStdString();
            EXPECT_LE(box->fontMetrics().horizontalAdvance(text), box->width()) << text.toStdString();
        }
    }
    EXPECT_EQ(qobject_cast<QLabel *>(widget(Label_Temp))->text(), "Temperature / °F");
}

TEST_F(LookTest, ResizingMovesNothingAndShowsTheWindowColour)
{
    QList<QRect> before;
    for (int id = Cmd_Rechne; id <= Picture1; ++id) {
        if (widget(id))
            before.append(widget(id)->geometry());
    }
    QMainWindow &window = m_window.form().window();
    window.resize(700, 420);
    QTest::qWait(0);
    EXPECT_EQ(client()->width(), 700);
    QList<QRect> after;
    for (int id = Cmd_Rechne; id <= Picture1; ++id) {
        if (widget(id))
            after.append(widget(id)->geometry());
    }
    EXPECT_EQ(after, before);
    EXPECT_EQ(colourAt({650, 300}), kWindowColour);
    EXPECT_EQ(colourAt({200, 390}), kWindowColour);
    window.resize(200, 100);
    EXPECT_EQ(widget(Cmd_Rechne)->geometry(), QRect(24, 144, 369, 33)) << "a smaller window cuts controls off";
}

TEST_F(LookTest, PictureShowsThePhotographUnscaledAtTheTopLeft)
{
    const QImage photo(QStringLiteral(PELLMORA_SOURCE_DIR "/mainwindow/appearance/sensor.jpg"));
    ASSERT_EQ(photo.size(), QSize(75, 60));
    auto *picture = qobject_cast<QLabel *>(widget(Picture1));
    EXPECT_EQ(picture->pixmap().size(), QSize(75, 60));
    EXPECT_FALSE(picture->hasScaledContents());
    const QPoint inner = picture->geometry().topLeft() + QPoint(1, 1);
    // Compared away from the edges, where a scaled drawing would differ most.
    for (const QPoint p : {QPoint(10, 10), QPoint(37, 30), QPoint(60, 50)}) {
        const QColor shown = colourAt(inner + p);
        const QColor expected = photo.pixelColor(p);
        EXPECT_LE(std::abs(shown.red() - expected.red()) + std::abs(shown.green() - expected.green()) +
                      std::abs(shown.blue() - expected.blue()),
                  24)
            << p.x() << "," << p.y();
    }
}

TEST_F(LookTest, WindowIconIsBothImagesOfTheIco)
{
    const QIcon icon = m_window.form().window().windowIcon();
    EXPECT_EQ(icon.availableSizes().size(), 2);
    QImageReader ico(QStringLiteral(PELLMORA_SOURCE_DIR "/mainwindow/appearance/pellmora.ico"));
    ASSERT_EQ(ico.imageCount(), 2);
    for (int i = 0; i < ico.imageCount(); ++i) {
        ASSERT_TRUE(ico.jumpToImage(i));
        const QImage image = ico.read();
        SCOPED_TRACE(image.width());
        ASSERT_TRUE(icon.availableSizes().contains(image.size()));
        const QImage shown = icon.pixmap(image.size(), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
        EXPECT_EQ(shown, image.convertToFormat(QImage::Format_ARGB32));
    }
}

// The images are built in as pixels; the window must look as it did when it
// decoded the committed PNGs at start: the same frame, the same icon.
TEST_F(LookTest, WindowIsTheOneThePngsGavePixelForPixel)
{
    const auto png = [](const char *path) {
        QImageReader reader(QString::fromLatin1(PELLMORA_SOURCE_DIR) + QLatin1Char('/') + QLatin1String(path));
        return reader.read();
    };
    const QImage shown = client()->grab().toImage();
    auto *picture = qobject_cast<QLabel *>(widget(Picture1));
    const QPixmap builtIn = picture->pixmap();
    picture->setPixmap(QPixmap::fromImage(png("mainwindow/appearance/sensor.png")));
    const QImage decoded = client()->grab().toImage();
    picture->setPixmap(builtIn);
    ASSERT_EQ(shown.size(), decoded.size());
    EXPECT_TRUE(shown == decoded) << "the window differs from the one drawn with sensor.png";

    const QIcon icon = m_window.form().window().windowIcon();
    for (const char *path : {"packaging/icons/pellmora-32.png", "packaging/icons/pellmora-16.png"}) {
        SCOPED_TRACE(path);
        const QImage image = png(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(icon.pixmap(image.size(), 1.0).toImage(), QPixmap::fromImage(image).toImage());
    }
}

} // namespace
} // namespace mainwindow::appearance
