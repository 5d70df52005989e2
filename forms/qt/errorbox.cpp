#include "errorbox.h"

#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <QWidget>

namespace forms {

namespace {

// QMessageBox gives itself the size its text needs, as a fixed size, each
// time it is shown or laid out again; fixed, it offers a window manager
// nothing to maximize. At a scale above 1, Qt tells an X11 window manager
// that a window resizes in steps of one logical pixel counted from a base
// size of 0 (steps of 2 device pixels at 1.5); a fixed size of 351 pixels is
// then no size the window may have, and a window manager that rounds it down
// (openbox) makes the box narrower than its text needs: the text wraps once
// more, and the fixed height cuts off its last line. So the steps count from
// the box's own size. A window manager that stretches the box all the same
// gets the room below and beside the text: the layout keeps the size the box
// was given, in its top left corner, so that the button stays by the text.
class ErrorBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QMessageBox::event(event);
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::LayoutRequest)
            setBaseSize(minimumSize());
        if ((type == QEvent::Show || type == QEvent::LayoutRequest || type == QEvent::Resize) && layout() != nullptr &&
            size() != minimumSize())
            layout()->setGeometry(QRect(contentsRect().topLeft(), minimumSize().shrunkBy(contentsMargins())));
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
