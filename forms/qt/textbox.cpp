#include "textbox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <limits>

namespace forms {

TextBox::TextBox(QWidget *parent, Refused refused) : QLineEdit(parent), m_refused(std::move(refused))
{
    // The default limit of 32,767 would cut the window's own writes.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(&m_limit);
}

void TextBox::write(const QString &text)
{
    m_limit.allow(text.size());
    setText(text);
}

// An edit the limit refused is taken back within the event that brought
// it; the refusal is reported after. Qt keeps what setText gives it even
// when the limit refuses it (as a screen reader's editing does): that was
// no refusal.
bool TextBox::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    if (const std::optional<qsizetype> refused = m_limit.takeRefusal(); refused && text().size() != *refused)
        m_refused(static_cast<std::size_t>(*refused));
    return handled;
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (!isReadOnly() && pastesClipboard(*event) &&
        !admits(QGuiApplication::clipboard()->text().size(), Replaces::Selection)) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A middle click and a drag move the cursor to where their text would go
// in; a refused one puts back the cursor and the selection they found.
void TextBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::MiddleButton)
        m_beforePointer = place();
    QLineEdit::mousePressEvent(event);
}

void TextBox::dragEnterEvent(QDragEnterEvent *event)
{
    m_beforePointer = place();
    QLineEdit::dragEnterEvent(event);
}

// Where the desktop keeps a selection, a middle click pastes it after
// clearing the box's own.
void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection() &&
        !admits(clipboard->text(QClipboard::Selection).size(), Replaces::Nothing)) {
        event->accept();
        restore(m_beforePointer);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// A drop goes in where it lands, replacing nothing; one dragged out of
// the box itself is a copy.
void TextBox::dropEvent(QDropEvent *event)
{
    if (!isReadOnly() && !admits(event->mimeData()->text().size(), Replaces::Nothing)) {
        event->ignore();
        QDragLeaveEvent leave; // takes the drop cursor away
        QLineEdit::dragLeaveEvent(&leave);
        restore(m_beforePointer);
        return;
    }
    QLineEdit::dropEvent(event);
}

// Qt's own menu, whose Paste entry measures first.
void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    for (QAction *entry : menu->actions()) {
        if (!isPasteEntry(*entry))
            continue;
        entry->disconnect(this);
        QObject::connect(entry, &QAction::triggered, this, [this] {
            if (admits(QGuiApplication::clipboard()->text().size(), Replaces::Selection))
                paste();
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TextBox::restore(const Place &place)
{
    if (place.selectionLength == 0)
        setCursorPosition(place.cursor);
    else if (place.cursor == place.selectionStart)
        setSelection(place.selectionStart + place.selectionLength, -place.selectionLength);
    else
        setSelection(place.selectionStart, place.selectionLength);
}

// Qt names the entry in its own words, followed by its shortcut.
bool TextBox::isPasteEntry(const QAction &entry)
{
    return entry.text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
}

// Ctrl+Shift+Insert pastes the selection under the X11 key scheme and the
// clipboard under others: which one it brings is left to the limit.
bool TextBox::pastesClipboard(const QKeyEvent &key)
{
    const bool either = key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    return key.matches(QKeySequence::Paste) && !either;
}

// Whether the text stays within the limit with `inserted` characters
// added; if not, the refusal is reported.
bool TextBox::admits(qsizetype inserted, Replaces replaces)
{
    const qsizetype kept = text().size() - (replaces == Replaces::Selection ? selectionLength() : 0);
    if (m_limit.admits(kept + inserted))
        return true;
    m_refused(static_cast<std::size_t>(kept + inserted));
    return false;
}

} // namespace forms
