#include "textbox.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <limits>

namespace forms {

TextBox::TextBox(QWidget *parent, Refused refused) : QLineEdit(parent), m_refused(std::move(refused))
{
    // The default limit of 32,767 would cut the window's own writes.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(&m_limit);
    QObject::connect(this, &QLineEdit::textChanged, this, &TextBox::settle);
    // A refusal nobody has reported once the change has run its course came
    // from a check without a change: Qt's accessible line edit checks a text
    // it is to set whole (as Windows' UI Automation sets a value) and drops
    // it without a word.
    m_limit.whenRefused([this] { QMetaObject::invokeMethod(this, &TextBox::reportRefusal, Qt::QueuedConnection); });
}

void TextBox::write(const QString &text)
{
    m_limit.allow(text.size());
    setText(text);
}

// An edit the limit refused is taken back within the event that brought
// it; the refusal is reported after.
bool TextBox::event(QEvent *event)
{
    const bool handled = QLineEdit::event(event);
    reportRefusal();
    return handled;
}

void TextBox::reportRefusal()
{
    if (const std::optional<qsizetype> refused = m_limit.takeRefusal())
        m_refused(static_cast<std::size_t>(*refused));
}

// A text Qt kept although the limit refused it (set whole, by an undo or a
// redo) gives way to the one before it.
void TextBox::settle(const QString &text)
{
    if (m_limit.admits(text.size())) {
        m_settled = text;
        m_limit.allow(text.size());
        return;
    }
    m_limit.takeRefusal();
    const qsizetype refused = text.size();
    setText(m_settled);
    m_refused(static_cast<std::size_t>(refused));
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    std::optional<qsizetype> inserted;
    if (pastesClipboard(*event))
        inserted = QGuiApplication::clipboard()->text().size();
    else if (typesText(*event))
        inserted = event->text().size();
    if (!isReadOnly() && inserted && !admits(*inserted, Replaces::Selection)) {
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

// An input method's text replaces the selection, then what the event names
// around the cursor; a refused one leaves the text it is composing to go on.
void TextBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (isReadOnly() || event->commitString().isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    if (const qsizetype made = lengthAfter(*event); !m_limit.admits(made)) {
        m_refused(static_cast<std::size_t>(made));
        QInputMethodEvent composing(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&composing);
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

qsizetype TextBox::lengthAfter(const QInputMethodEvent &event) const
{
    qsizetype kept = text().size() - selectionLength();
    const qsizetype cursor = hasSelectedText() ? selectionStart() : cursorPosition();
    const qsizetype replaced = event.replacementLength();
    if (replaced > 0 && std::max<qsizetype>(0, cursor + event.replacementStart()) + replaced <= kept)
        kept -= replaced;
    return kept + event.commitString().size();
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

// The keys whose text Qt types in: a printable or a format character, one
// for private use or a surrogate pair, but not with Ctrl or Ctrl+Shift
// alone (AltGr arrives on Windows as Ctrl+Alt).
bool TextBox::typesText(const QKeyEvent &key)
{
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    if (first.category() == QChar::Other_Format)
        return true;
    if (key.modifiers() == Qt::ControlModifier || key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return first.isPrint() || first.category() == QChar::Other_PrivateUse ||
           (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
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
