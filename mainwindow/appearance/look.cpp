#include "mainwindow/appearance/look.h"

#include "mainwindow/appearance/looks.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <array>
#include <ranges>

namespace appearance {

namespace {

QColor toColor(Bgr colour) { return QColor(colour.red(), colour.green(), colour.blue()); }

QRect toPixels(const TwipRect &rect)
{
    return {twipsToPixels(rect.left), twipsToPixels(rect.top), twipsToPixels(rect.width),
            twipsToPixels(rect.height)};
}

QFont toFont(const QString &family, FontSpec style)
{
    QFont font(family);
    font.setPixelSize(kFontPixels);
    font.setWeight(style.weight == Weight::Bold ? QFont::Bold : QFont::Normal);
    font.setItalic(style.italic);
    return font;
}

// A face serves the window only if it gives every weight and slant the looks
// ask for: Windows keeps "MS Sans Serif" as a bitmap font that Qt cannot
// slant, and a window partly in some other face is worse than the substitute.
bool servesEveryFont(const QString &family)
{
    if (!QFontDatabase::hasFamily(family))
        return false;
    return std::ranges::all_of(std::array{kRegular, kBold, kRegularItalic, kBoldItalic}, [&](FontSpec style) {
        const QFontInfo resolved(toFont(family, style));
        return resolved.family() == family && resolved.italic() == style.italic;
    });
}

// Asked once: a face that is not installed would otherwise send every font
// of the window through fontconfig's fallback search before the substitute.
const QString &fontFamily()
{
    static const QString family = servesEveryFont(QString::fromLatin1(kFontFamily))
        ? QString::fromLatin1(kFontFamily)
        : QString::fromLatin1(kFontSubstitute);
    return family;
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

void applyLook(QWidget &widget, const ControlLook &look, QStyle *classic)
{
    if (look.classic && classic != nullptr)
        widget.setStyle(classic);
    widget.setGeometry(toPixels(look.rect));
    applyColours(widget, look);
    if (look.font)
        widget.setFont(toFont(fontFamily(), *look.font));
    if (look.centred) {
        if (auto *box = qobject_cast<QLineEdit *>(&widget))
            box->setAlignment(Qt::AlignCenter);
        else if (auto *label = qobject_cast<QLabel *>(&widget))
            label->setAlignment(Qt::AlignCenter);
    }
}

void applyPicture(QWidget *widget)
{
    auto *picture = qobject_cast<QLabel *>(widget);
    // Shown unscaled at the top-left, inside a one-pixel frame that the
    // box's outer size leaves room for.
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture->setPixmap(QPixmap(QStringLiteral(":/appearance/sensor.jpg")));
}

} // namespace

void apply(forms::QtForm &form)
{
    QMainWindow &window = form.window();
    window.setWindowIcon(QIcon(QStringLiteral(":/appearance/pellmora.ico")));

    QWidget *client = window.centralWidget();
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, toColor(kWindowLook.back));
    client->setPalette(palette);
    client->setAutoFillBackground(true);

    QStyle *classic = QStyleFactory::create(QStringLiteral("Windows"));
    if (classic != nullptr)
        classic->setParent(&window);

    // Back to front: each raise puts a control above those raised before.
    for (const ControlLook &look : std::views::reverse(kLooks)) {
        QWidget *widget = form.widget(look.id);
        applyLook(*widget, look, classic);
        widget->raise();
    }
    applyPicture(form.widget(Picture1));

    window.resize(twipsToPixels(kWindowLook.clientWidth),
                  twipsToPixels(kWindowLook.clientHeight) + window.menuBar()->sizeHint().height());
}

} // namespace appearance
