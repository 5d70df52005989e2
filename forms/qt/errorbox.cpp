#include "errorbox.h"

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QString>
#include <QWidget>

namespace forms {

namespace {

// QMessageBox gives itself the size its text needs, as a fixed size, each
// time it is shown or laid out again. At a scale above 1, Qt tells an X11
// window manager that a window resizes in steps of one logical pixel
// counted from a base size of 0 (steps of 2 device pixels at 1.5); a fixed
// size of 351 pixels is then no size the window may have, and a window
// manager that rounds it down (openbox) makes the box narrower than its
// text needs: the text wraps once more, and the fixed height cuts off its
// last line. So the size the text needs is only the least the box takes,
// and the steps count from it: any size a window manager picks in steps
// from there adds room, and a wider box needs no more height.
class ErrorBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        if (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest) {
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            setBaseSize(minimumSize());
        }
        return handled;
    }
};

} // namespace

void openErrorBox(QWidget &window, const QString &headline, const QString &explanation)
{
    auto *box = new ErrorBox(QMessageBox::Warning, window.windowTitle(), headline, QMessageBox::Ok, &window);
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(explanation);
    // The explanation's label takes the box's format only from Qt 6.8 on,
    // and each label would open a link in a browser.
    for (QLabel *label : box->findChildren<QLabel *>()) {
        label->setTextFormat(Qt::PlainText);
        label->setOpenExternalLinks(false);
    }
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace forms
