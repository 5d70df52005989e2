// The least a click costs in Qt Widgets: Pellmora's temperature box, result
// box and calculate button at their places, in their colours and the
// button's classic style, with a click that writes a new number. What the
// probe measures here is the toolkit's part of Pellmora's click-to-result.

#include "mainwindow/appearance/looks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleFactory>
#include <QWidget>

namespace {

using namespace mainwindow::appearance;
using namespace mainwindow::controls;
using forms::ControlLook;
using forms::twipsToPixels;

QRect pixels(forms::ControlId id)
{
    for (const ControlLook &look : kLooks) {
        if (look.id == id)
            return {twipsToPixels(look.rect.left), twipsToPixels(look.rect.top), twipsToPixels(look.rect.width),
                    twipsToPixels(look.rect.height)};
    }
    return {};
}

QColor back(forms::ControlId id)
{
    for (const ControlLook &look : kLooks) {
        if (look.id == id && look.back)
            return {look.back->red(), look.back->green(), look.back->blue()};
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(twipsToPixels(kWindowLook.clientWidth), twipsToPixels(kWindowLook.clientHeight));

    auto *box = new QLineEdit(QStringLiteral("0"), &window);
    box->setGeometry(pixels(Tx_Temp));
    auto *result = new QLineEdit(QStringLiteral("0"), &window);
    result->setGeometry(pixels(Tx_R));
    QPalette palette = result->palette();
    palette.setColor(QPalette::Base, back(Tx_R));
    result->setPalette(palette);
    auto *button = new QPushButton(QStringLiteral("Calculate"), &window);
    button->setGeometry(pixels(Cmd_Rechne));
    button->setStyle(QStyleFactory::create(QStringLiteral("Windows")));
    palette = button->palette();
    palette.setColor(QPalette::Button, back(Cmd_Rechne));
    button->setPalette(palette);

    QObject::connect(button, &QPushButton::clicked,
                     [box, result] { result->setText(QString::number(box->text().toInt() * 7)); });
    box->setFocus();
    window.show();
    return QApplication::exec();
}
