#include "forms/qtlook.h"

#include "qtcompat/features.h"

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRectF>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>

#include <algorithm>
#include <iterator>
#include <span>

namespace forms {

namespace {

QColor toColor(Bgr colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

QRect toPixels(const TwipRect &rect)
{
    return {twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width), twipsToPixels(rect.height)};
}

QString fromLatin1(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QFont toFont(FontSpec style, const QString &family, int pixels)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setWeight(style.weight == Weight::Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    return font;
}

bool installed(const QString &family)
{
#ifdef _WIN32
    return QFontDatabase::hasFamily(family);
#else
    // hasFamily would first put the name through fontconfig's substitution
    // rules, at many times the cost of the look-up. That cannot change the
    // answer: the face must resolve to itself below all the same.
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
#endif
}

// A face serves the window only if it gives every weight and slant the
// window asks for: Windows keeps "MS Sans Serif" as a bitmap font that Qt
// cannot slant, and a window partly in some other face is worse than the
// substitute.
bool servesEveryFont(const QString &family, std::span<const ControlLook> controls, int pixels)
{
    if (!installed(family))
        return false;
    return std::ranges::all_of(controls, [&](const ControlLook &control) {
        if (!control.font)
            return true;
        const QFontInfo resolved(toFont(*control.font, family, pixels));
        return resolved.family() == family && resolved.italic() == control.font->italic;
    });
}

// Asked once per window: a face that is not installed would otherwise send
// every font through fontconfig's fallback search before the substitute.
QString familyOf(const FormLook &look)
{
    const QString family = fromLatin1(look.face.family);
    if (servesEveryFont(family, look.controls, look.face.pixels))
        return family;
    for (const std::string_view substitute : look.face.substitutes) {
        if (QString face = fromLatin1(substitute); installed(face))
            return face;
    }
    // With none installed, Qt's own fallback stands in for the first.
    return look.face.substitutes.empty() ? family : fromLatin1(look.face.substitutes.front());
}

// Each kind of widget paints its face and its text in roles of its own: a
// text box in Base and Text, a button in Button and ButtonText, a label in
// Window and WindowText. A group box draws its caption in Text.
void applyColours(QWidget &widget, const ControlLook &look)
{
    QPalette palette = widget.palette();
    if (look.back) {
        palette.setColor(widget.backgroundRole(), toColor(*look.back));
        // Text boxes and push buttons fill their own faces.
        const bool paintsOwnFace = qobject_cast<QLineEdit *>(&widget) || qobject_cast<QPushButton *>(&widget);
        widget.setAutoFillBackground(!paintsOwnFace && look.background == Background::Opaque);
    }
    if (look.fore) {
        palette.setColor(widget.foregroundRole(), toColor(*look.fore));
        if (qobject_cast<QGroupBox *>(&widget))
            palette.setColor(QPalette::Text, toColor(*look.fore));
    }
    widget.setPalette(palette);
}

// The colours a window's look leaves standard are the toolkit's standard
// light ones, not the desktop's: its fixed colours were chosen against them,
// and a dark desktop palette would put white text on the light yellow button.
// They are Fusion's light palette, which Qt uses where the desktop gives
// none; they are kept here because Fusion itself turns dark when the desktop
// asks for a dark appearance.
struct StandardColour {
    QPalette::ColorRole role;
    QRgb normal; // active and inactive
    QRgb disabled;
};

constexpr StandardColour kStandardLight[] = {
    {QPalette::WindowText, 0xff000000, 0xffbebebe},
    {QPalette::Button, 0xffefefef, 0xffefefef},
    {QPalette::Light, 0xffffffff, 0xffffffff},
    {QPalette::Midlight, 0xffcacaca, 0xffcacaca},
    {QPalette::Dark, 0xff9f9f9f, 0xffbebebe},
    {QPalette::Mid, 0xffb8b8b8, 0xffb8b8b8},
    {QPalette::Text, 0xff000000, 0xffbebebe},
    {QPalette::BrightText, 0xffffffff, 0xffffffff},
    {QPalette::ButtonText, 0xff000000, 0xffbebebe},
    {QPalette::Base, 0xffffffff, 0xffefefef},
    {QPalette::Window, 0xffefefef, 0xffefefef},
    {QPalette::Shadow, 0xff767676, 0xffb1b1b1},
    {QPalette::Highlight, 0xff308cc6, 0xff919191},
    {QPalette::HighlightedText, 0xffffffff, 0xffffffff},
    {QPalette::Link, 0xff0000ff, 0xff0000ff},
    {QPalette::LinkVisited, 0xffff00ff, 0xffff00ff},
    {QPalette::AlternateBase, 0xfff7f7f7, 0xfff7f7f7},
    {QPalette::NoRole, 0xff000000, 0xff000000},
    {QPalette::ToolTipBase, 0xffffffdc, 0xffffffdc},
    {QPalette::ToolTipText, 0xff000000, 0xff000000},
    {QPalette::PlaceholderText, 0x80000000, 0x80000000},
#if PELLMORA_QT_HAS(accent_role)
    // Qt 6.6 added the role; Fusion gives it the Highlight colours.
    {QPalette::Accent, 0xff308cc6, 0xff919191},
#endif
};
static_assert(std::size(kStandardLight) == QPalette::NColorRoles, "every role has its standard colour");

// Every role of every group is set, so that no change of the desktop's
// palette while the program runs reaches the client area; the menu bar,
// menus, tooltips and message boxes lie outside it and follow the desktop.
QPalette standardLightPalette()
{
    QPalette palette;
    for (const StandardColour &colour : kStandardLight) {
        const QColor normal = QColor::fromRgba(colour.normal);
        palette.setColor(QPalette::Active, colour.role, normal);
        palette.setColor(QPalette::Inactive, colour.role, normal);
        palette.setColor(QPalette::Disabled, colour.role, QColor::fromRgba(colour.disabled));
    }
    return palette;
}

// The style's own cue for a focused option button is a ring one pixel wide
// in the highlight colour round its mark, which hardly shows on the
// window's light blue, and its caption, which a focus frame would surround,
// lies outside its width. So the mark of the option with the focus gets a
// ring two pixels wide in the text colour over its edge, drawn after the
// button; without the focus the button is drawn as the style draws it.
class FocusRing final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *option = qobject_cast<QRadioButton *>(watched);
        if (option == nullptr || event->type() != QEvent::Paint || !option->hasFocus())
            return false;
        // The button paints itself first: its event(), called directly,
        // comes past no filter again.
        static_cast<QObject *>(option)->event(event);
        QStyleOptionButton style;
        style.initFrom(option);
        const QRect mark = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
        QPainter painter(option);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(option->palette().color(QPalette::WindowText), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(mark).adjusted(1, 1, -1, -1));
        return true;
    }
};

// What every control of one window shares.
struct Shared {
    QString family;
    int pixels;
    QStyle *classic;
    FocusRing *focusRing;
};

// The pixels as they are, without a copy: no image is read or decoded at
// start, so no image reader scans the plugins nor links a decoder in.
QImage imageOf(const Pixels &pixels)
{
    return {reinterpret_cast<const uchar *>(pixels.argb.data()), pixels.width, pixels.height,
            static_cast<qsizetype>(pixels.width) * 4, pixels.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32};
}

QIcon iconOf(std::span<const Pixels> images)
{
    QIcon icon;
    for (const Pixels &image : images)
        icon.addPixmap(QPixmap::fromImage(imageOf(image)));
    return icon;
}

void applyPicture(QLabel &picture, const Pixels &image)
{
    // Shown unscaled at the top-left, inside a one-pixel frame that the
    // box's outer size leaves room for.
    picture.setFrameStyle(QFrame::Box | QFrame::Plain);
    picture.setLineWidth(1);
    picture.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture.setPixmap(QPixmap::fromImage(imageOf(image)));
}

void applyControl(QWidget &widget, const ControlLook &look, const Shared &shared)
{
    if (look.classic && shared.classic != nullptr)
        widget.setStyle(shared.classic);
    widget.setGeometry(toPixels(look.rect));
    applyColours(widget, look);
    if (look.font)
        widget.setFont(toFont(*look.font, shared.family, shared.pixels));
    if (look.centred) {
        if (auto *box = qobject_cast<QLineEdit *>(&widget))
            box->setAlignment(Qt::AlignCenter);
        else if (auto *label = qobject_cast<QLabel *>(&widget))
            label->setAlignment(Qt::AlignCenter);
    }
    if (auto *picture = qobject_cast<QLabel *>(&widget); picture && !look.picture.argb.empty())
        applyPicture(*picture, look.picture);
    if (qobject_cast<QRadioButton *>(&widget) != nullptr)
        widget.installEventFilter(shared.focusRing);
}

} // namespace

void applyLook(QtForm &form, const FormLook &look)
{
    QMainWindow &window = form.window();
    window.setWindowIcon(iconOf(look.window.icon));

    QWidget *client = window.centralWidget();
    QPalette palette = standardLightPalette();
    palette.setColor(QPalette::Window, toColor(look.window.back));
    client->setPalette(palette);
    client->setAutoFillBackground(true);

    Shared shared{familyOf(look), look.face.pixels, QStyleFactory::create(QStringLiteral("Windows")),
                  new FocusRing(&window)};
    if (shared.classic != nullptr)
        shared.classic->setParent(&window);

    // Back to front: each raise puts a control above those raised before.
    // A plain loop: clang 14 with libstdc++ 12 rejects std::views::reverse here.
    for (auto control = look.controls.rbegin(); control != look.controls.rend(); ++control) {
        QWidget *widget = form.widget(control->id);
        applyControl(*widget, *control, shared);
        widget->raise();
    }

    window.resize(twipsToPixels(look.window.clientWidth),
                  twipsToPixels(look.window.clientHeight) + window.menuBar()->sizeHint().height());
}

} // namespace forms
