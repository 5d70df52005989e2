#pragma once

// A line edit that takes no edit leaving its text longer than
// kTextBoxCapacity: the edit is refused whole, the box keeps its text, and
// the refusal is reported once. A refused key, input method's text, paste,
// drop or middle click keeps the cursor, the selection and the undo and
// redo steps too. Qt's own maximum length would cut a paste without a word.
//
// The limit is a validator, which Qt asks after every change, whatever
// brought it: a key with any modifiers, an input method, undo and redo, a
// text set whole. Where a box holds more than the capacity (a window's
// write), the limit is its length: a change may shorten it, never lengthen
// it, so the capacity is reached again only from below.
//
// Qt makes an edit first, though, and takes it back when the validator
// refuses it, dropping any steps there were to redo. A text set whole, an
// undo or a redo it keeps even then, and what the accessibility interface
// sets, inserts, deletes or pastes it sets whole; the box then puts back the
// text it held before, by setting it, which clears the undo steps (setting
// the refused text had already).
//
// A typed key's or an input method's text, and a text from the clipboard or
// a drop, which may be of any length, are therefore measured before Qt sees
// them: Qt would copy a paste into its undo history one character at a time,
// taking time and memory, which the history keeps, in proportion to its
// length (bench/README.md has the figures), tell a screen reader it was
// inserted, and lose the redo steps, and a drop or a middle click the
// selection too.

#include "forms/textlimit.h"

#include <QLineEdit>
#include <QString>
#include <QValidator>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>

class QAction;
class QContextMenuEvent;
class QDragEnterEvent;
class QDropEvent;
class QEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMouseEvent;

namespace forms {

class TextBox final : public QLineEdit {
public:
    using Refused = std::function<void(std::size_t length)>;

    TextBox(QWidget *parent, Refused refused);

    // What the window writes is not limited; edits of a box it fills beyond
    // the capacity may only shorten it.
    void write(const QString &text);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // No text longer than the capacity, or than the box's text before.
    class Limit final : public QValidator {
    public:
        // Called on each refusal, before Qt has acted on it.
        void whenRefused(std::function<void()> call) { m_whenRefused = std::move(call); }
        void allow(qsizetype length) { m_allowed = std::max(kCapacity, length); }
        [[nodiscard]] bool admits(qsizetype length) const noexcept { return length <= m_allowed; }

        State validate(QString &text, int &) const override
        {
            if (admits(text.size()))
                return Acceptable;
            m_refusal = text.size();
            if (m_whenRefused)
                m_whenRefused();
            return Invalid;
        }

        // The length of the text last refused, once.
        std::optional<qsizetype> takeRefusal() noexcept { return std::exchange(m_refusal, std::nullopt); }

    private:
        static constexpr auto kCapacity = static_cast<qsizetype>(kTextBoxCapacity);
        qsizetype m_allowed = kCapacity;
        mutable std::optional<qsizetype> m_refusal;
        std::function<void()> m_whenRefused;
    };

    enum class Replaces { Nothing, Selection };

    // Where the cursor stands, and what is selected.
    struct Place {
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    [[nodiscard]] Place place() const { return {cursorPosition(), selectionStart(), selectionLength()}; }
    void restore(const Place &place);
    static bool isPasteEntry(const QAction &entry);
    static bool pastesClipboard(const QKeyEvent &key);
    static bool typesText(const QKeyEvent &key);
    bool admits(qsizetype inserted, Replaces replaces);
    [[nodiscard]] qsizetype lengthAfter(const QInputMethodEvent &event) const;
    void settle(const QString &text);
    void reportRefusal();

    Limit m_limit;
    Refused m_refused;
    Place m_beforePointer;
    QString m_settled; // the last text the limit admitted
};

} // namespace forms
