#pragma once

// Tells screen readers of a text written away from the focus: a result
// appears while the focus stays on the button that asked for it.

#include "forms/qtform.h"
#include "qtcompat/features.h"

#include <QPointer>
#include <QString>
#include <QWidget>

namespace forms {

class QtForm::Announcer {
public:
    // Before Qt 6.8 it keeps its notice on the window, outside the client
    // area that holds the controls.
    explicit Announcer(QWidget &window);

    // Said with the source's name, as a screen reader says a control, once
    // the event that wrote the text is done. A screen reader cuts short what
    // it is saying when the focus moves, and an arrow key moves it to the
    // unit it chose after the unit's handler has run.
    void announce(QWidget &source, const QString &text);

private:
#if !PELLMORA_QT_HAS(announcements)
    QPointer<QWidget> m_notice;
#endif
};

} // namespace forms
