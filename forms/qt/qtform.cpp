#include "forms/qtform.h"

#include "errorbox.h"
#include "forms/accesserror.h"
#include "forms/textlimit.h"
#include "forms/unknownerror.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QValidator>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace forms {

namespace {

// Return and Enter press a focused push button as Space does. Qt gives
// buttons this only inside dialogs.
class ReturnPresses final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            const bool plain = key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && plain) {
                // Held down, the key presses the button once.
                if (!key->isAutoRepeat())
                    static_cast<QPushButton *>(watched)->click();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

// A line edit that takes no edit leaving its text longer than
// kTextBoxCapacity: the edit is refused whole, the box keeps its text, its
// cursor, its selection and its undo steps, and the refusal is reported once.
// Qt's own maximum length would cut a paste without a word.
//
// The limit is a validator, which Qt asks after every edit, whatever brought
// it: a key with any modifiers, an input method, undo and redo. Qt makes the
// edit first, though, and takes it back when the validator refuses it,
// dropping any steps there were to redo. A text from the clipboard or a drop,
// which may be of any length, is therefore measured before Qt sees it: Qt
// would copy it into its undo history one character at a time (10 million
// characters cost 0.6 s, and 170 MB that the history keeps), tell a screen
// reader it was inserted, and lose the redo steps, and a drop or a middle
// click the selection too.
class TextBox final : public QLineEdit {
public:
    using Refused = std::function<void(std::size_t length)>;

    TextBox(QWidget *parent, Refused refused) : QLineEdit(parent), m_refused(std::move(refused))
    {
        // The default limit of 32,767 would cut the window's own writes.
        setMaxLength(std::numeric_limits<int>::max());
        setValidator(&m_limit);
    }

    // What the window writes is not limited; a box it fills beyond the
    // capacity takes edits up to that length until it writes again.
    void write(const QString &text)
    {
        m_limit.allow(text.size());
        setText(text);
    }

protected:
    // An edit the limit refused is taken back within the event that brought
    // it; the refusal is reported after. Qt keeps what setText gives it even
    // when the limit refuses it (as a screen reader's editing does): that was
    // no refusal.
    bool event(QEvent *event) override
    {
        const bool handled = QLineEdit::event(event);
        if (const std::optional<qsizetype> refused = m_limit.takeRefusal(); refused && text().size() != *refused)
            m_refused(static_cast<std::size_t>(*refused));
        return handled;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (!isReadOnly() && pastesClipboard(*event)
            && !admits(QGuiApplication::clipboard()->text().size(), Replaces::Selection)) {
            event->accept();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    // A middle click and a drag move the cursor to where their text would go
    // in; a refused one puts back the cursor and the selection they found.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::MiddleButton)
            m_beforePointer = place();
        QLineEdit::mousePressEvent(event);
    }

    void dragEnterEvent(QDragEnterEvent *event) override
    {
        m_beforePointer = place();
        QLineEdit::dragEnterEvent(event);
    }

    // Where the desktop keeps a selection, a middle click pastes it after
    // clearing the box's own.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QClipboard *clipboard = QGuiApplication::clipboard();
        if (event->button() == Qt::MiddleButton && !isReadOnly() && clipboard->supportsSelection()
            && !admits(clipboard->text(QClipboard::Selection).size(), Replaces::Nothing)) {
            event->accept();
            restore(m_beforePointer);
            return;
        }
        QLineEdit::mouseReleaseEvent(event);
    }

    // A drop goes in where it lands, replacing nothing; one dragged out of
    // the box itself is a copy.
    void dropEvent(QDropEvent *event) override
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
    void contextMenuEvent(QContextMenuEvent *event) override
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

private:
    // No text longer than the capacity, or than the window's last write.
    class Limit final : public QValidator {
    public:
        void allow(qsizetype length) { m_allowed = std::max(kCapacity, length); }
        [[nodiscard]] bool admits(qsizetype length) const noexcept { return length <= m_allowed; }

        State validate(QString &text, int &) const override
        {
            if (admits(text.size()))
                return Acceptable;
            m_refusal = text.size();
            return Invalid;
        }

        // The length of the text last refused, once.
        std::optional<qsizetype> takeRefusal() noexcept { return std::exchange(m_refusal, std::nullopt); }

    private:
        static constexpr auto kCapacity = static_cast<qsizetype>(kTextBoxCapacity);
        qsizetype m_allowed = kCapacity;
        mutable std::optional<qsizetype> m_refusal;
    };

    enum class Replaces { Nothing, Selection };

    // Where the cursor stands, and what is selected.
    struct Place {
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
    };

    [[nodiscard]] Place place() const { return {cursorPosition(), selectionStart(), selectionLength()}; }

    void restore(const Place &place)
    {
        if (place.selectionLength == 0)
            setCursorPosition(place.cursor);
        else if (place.cursor == place.selectionStart)
            setSelection(place.selectionStart + place.selectionLength, -place.selectionLength);
        else
            setSelection(place.selectionStart, place.selectionLength);
    }

    // Qt names the entry in its own words, followed by its shortcut.
    static bool isPasteEntry(const QAction &entry)
    {
        return entry.text().section(u'\t', 0, 0) == QLineEdit::tr("&Paste");
    }

    // Ctrl+Shift+Insert pastes the selection under the X11 key scheme and the
    // clipboard under others: which one it brings is left to the limit.
    static bool pastesClipboard(const QKeyEvent &key)
    {
        const bool either = key.key() == Qt::Key_Insert && key.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
        return key.matches(QKeySequence::Paste) && !either;
    }

    // Whether the text stays within the limit with `inserted` characters
    // added; if not, the refusal is reported.
    bool admits(qsizetype inserted, Replaces replaces)
    {
        const qsizetype kept = text().size() - (replaces == Replaces::Selection ? selectionLength() : 0);
        if (m_limit.admits(kept + inserted))
            return true;
        m_refused(static_cast<std::size_t>(kept + inserted));
        return false;
    }

    Limit m_limit;
    Refused m_refused;
    Place m_beforePointer;
};

QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar *>(text.data()), static_cast<qsizetype>(text.size()));
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Before Qt 6.8 has announcements, a notification does their work: screen
// readers speak one when it is shown. It is a widget of no size, named
// after what it says.
const QString kNotice = QStringLiteral("notice");

class NoticeInterface final : public QAccessibleWidget {
public:
    explicit NoticeInterface(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    // Taking no room does not make it hidden to a screen reader.
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false;
        return state;
    }
};

QAccessibleInterface *noticeFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget != nullptr && widget->objectName() == kNotice ? new NoticeInterface(widget) : nullptr;
}
#endif

} // namespace

// Tells screen readers of a text written away from the focus: a result
// appears while the focus stays on the button that asked for it.
class QtForm::Announcer {
public:
    // Before Qt 6.8 it keeps its notice on the window, outside the client
    // area that holds the controls.
    explicit Announcer([[maybe_unused]] QWidget &window)
    {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
        static const bool installed = [] {
            QAccessible::installFactory(&noticeFactory);
            return true;
        }();
        (void)installed;
        m_notice = new QWidget(&window);
        m_notice->setObjectName(kNotice);
        m_notice->setGeometry(0, 0, 0, 0);
        m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        // An interface made while the widget had no name yet has the
        // plain role: it goes, and the next one asked for is the notice's.
        if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(m_notice);
            made != nullptr && made->role() != QAccessible::Notification)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
#endif
    }

    // Said with the source's name, as a screen reader says a control, once
    // the event that wrote the text is done. A screen reader cuts short what
    // it is saying when the focus moves, and an arrow key moves it to the
    // unit it chose after the unit's handler has run.
    void announce(QWidget &source, const QString &text)
    {
        if (!QAccessible::isActive())
            return;
        const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&source);
        const QString name = face != nullptr ? face->text(QAccessible::Name) : QString();
        const QString message = name.isEmpty() ? text : name + u' ' + text;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        QMetaObject::invokeMethod(
            &source,
            [&source, message] {
                QAccessibleAnnouncementEvent event(&source, message);
                QAccessible::updateAccessibility(&event);
            },
            Qt::QueuedConnection);
#else
        QMetaObject::invokeMethod(
            m_notice,
            [notice = m_notice.data(), message] {
                notice->setAccessibleName(message);
                QAccessibleEvent event(notice, QAccessible::ObjectShow);
                QAccessible::updateAccessibility(&event);
            },
            Qt::QueuedConnection);
#endif
    }

private:
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QPointer<QWidget> m_notice;
#endif
};

class QtForm::QtControl final : public Control {
public:
    // An announced control tells the announcer of each text written.
    QtControl(const ControlDefinition &definition, QWidget *widget, QAction *action, Announcer *announcer)
        : m_definition(definition), m_widget(widget), m_action(action), m_announcer(announcer)
    {
    }

    [[nodiscard]] const ControlDefinition &definition() const noexcept { return m_definition; }
    [[nodiscard]] QWidget *widget() const noexcept { return m_widget; }
    [[nodiscard]] QAction *action() const noexcept { return m_action; }

    std::u16string readText() override
    {
        return as<QLineEdit>(Operation::ReadText).text().toStdU16String();
    }

    void writeText(std::u16string_view text) override
    {
        auto &box = as<TextBox>(Operation::WriteText);
        box.write(toQString(text));
        if (m_announcer != nullptr)
            m_announcer->announce(box, box.text());
    }

    bool readValue() override { return as<QRadioButton>(Operation::ReadValue).isChecked(); }

    void writeCaption(std::u16string_view text) override
    {
        if (auto *label = qobject_cast<QLabel *>(m_widget.data()); label && kindIs(ControlKind::Label)) {
            label->setText(toQString(text));
            // The box a label names takes its name from it, but Qt tells
            // screen readers only of the label's change.
            if (QWidget *named = label->buddy()) {
                QAccessibleEvent event(named, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        } else {
            as<QPushButton>(Operation::WriteCaption).setText(toQString(text));
        }
    }

    void writeToolTipText(std::u16string_view text) override
    {
        if (auto *box = qobject_cast<QLineEdit *>(m_widget.data()))
            box->setToolTip(toQString(text));
        else
            as<QPushButton>(Operation::WriteToolTipText).setToolTip(toQString(text));
    }

private:
    [[nodiscard]] bool kindIs(ControlKind kind) const noexcept { return m_definition.kind == kind; }

    // The control's widget as the type an operation needs; any other kind
    // does not have the property.
    template <typename Widget>
    Widget &as(Operation operation) const
    {
        auto *widget = dynamic_cast<Widget *>(m_widget.data());
        if (widget == nullptr)
            throw AccessError(m_definition.name, m_definition.kind, operation);
        return *widget;
    }

    ControlDefinition m_definition;
    QPointer<QWidget> m_widget;
    QPointer<QAction> m_action;
    Announcer *m_announcer;
};

QtForm::QtForm(const FormDefinition &definition)
{
    m_window.setWindowTitle(toQString(definition.title));
    auto *client = new QWidget(&m_window);
    m_window.setCentralWidget(client);
    m_announcer = std::make_unique<Announcer>(m_window);
    auto *returnPresses = new ReturnPresses(&m_window);

    for (const ControlDefinition &record : definition.controls) {
        const QString text = toQString(record.text);
        QWidget *container = record.container == kWindow ? client : find(record.container).widget();
        QWidget *widget = nullptr;
        QAction *action = nullptr;
        switch (record.kind) {
        case ControlKind::Form:
            break;
        case ControlKind::CommandButton:
            widget = new QPushButton(text, container);
            widget->installEventFilter(returnPresses);
            break;
        case ControlKind::TextBox: {
            auto *box = new TextBox(container, [this, name = record.name](std::size_t length) {
                report(TextTooLong(name, length));
            });
            box->write(text);
            widget = box;
            break;
        }
        case ControlKind::Label:
        case ControlKind::PictureBox:
            widget = new QLabel(text, container);
            break;
        case ControlKind::Menu: {
            QMenu *menu = record.container == kWindow ? m_window.menuBar()->addMenu(text)
                                                      : qobject_cast<QMenu *>(container)->addMenu(text);
            widget = menu;
            action = menu->menuAction();
            break;
        }
        case ControlKind::MenuEntry:
            action = qobject_cast<QMenu *>(container)->addAction(text);
            break;
        case ControlKind::OptionButton: {
            auto *button = new QRadioButton(text, container);
            button->setChecked(record.value);
            widget = button;
            break;
        }
        case ControlKind::Frame:
            widget = new QGroupBox(text, container);
            break;
        }
        if (widget != nullptr) {
            widget->setObjectName(QString::fromUtf8(record.name.data(), static_cast<qsizetype>(record.name.size())));
            if (!record.toolTip.empty())
                widget->setToolTip(toQString(record.toolTip));
            if (!record.accessibleName.empty())
                widget->setAccessibleName(toQString(record.accessibleName));
        }
        m_controls.push_back(
            std::make_unique<QtControl>(record, widget, action, record.announced ? m_announcer.get() : nullptr));
    }

    for (const ControlDefinition &record : definition.controls) {
        if (record.buddy != kWindow)
            qobject_cast<QLabel *>(find(record.id).widget())->setBuddy(find(record.buddy).widget());
    }

    // Keyboard order follows the tab indices; controls that never take the
    // focus (labels, the frame, the picture) simply drop out of the chain.
    std::vector<const QtControl *> ordered;
    for (const auto &control : m_controls) {
        QWidget *widget = control->widget();
        if (control->definition().tabIndex != kNoTabIndex && widget && widget->focusPolicy() != Qt::NoFocus)
            ordered.push_back(control.get());
    }
    std::ranges::sort(ordered, {}, [](const QtControl *control) { return control->definition().tabIndex; });
    for (std::size_t i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1]->widget(), ordered[i]->widget());
    // The focus starts where Tab first brings it, and as Tab brings it: a
    // text box's text selected, so that the first key typed replaces it.
    if (!ordered.empty()) {
        QWidget *first = ordered.front()->widget();
        first->setFocus();
        if (auto *box = qobject_cast<QLineEdit *>(first))
            box->selectAll();
    }
}

QtForm::~QtForm() = default;

void QtForm::onClick(ControlId id, Handler handler)
{
    QtControl &control = find(id);
    auto deliver = [this, handler = std::move(handler)] { dispatch(handler); };
    if (auto *button = qobject_cast<QPushButton *>(control.widget())) {
        QObject::connect(button, &QPushButton::clicked, &m_window, deliver);
    } else if (auto *option = qobject_cast<QRadioButton *>(control.widget())) {
        QObject::connect(option, &QRadioButton::toggled, &m_window, [deliver](bool chosen) {
            if (chosen)
                deliver();
        });
    } else if (QAction *entry = control.action()) {
        QObject::connect(entry, &QAction::triggered, &m_window, deliver);
    } else {
        throw std::logic_error("control " + std::string(control.definition().name) + " has no Click event");
    }
}

void QtForm::setDescriber(Describer describer) { m_describer = std::move(describer); }

QWidget *QtForm::widget(ControlId id) const { return find(id).widget(); }

QAction *QtForm::action(ControlId id) const { return find(id).action(); }

Control &QtForm::control(ControlId id) { return find(id); }

void QtForm::unload()
{
    if (!m_window.close())
        throw AccessError("Form", ControlKind::Form, Operation::Unload);
}

char16_t QtForm::decimalSeparator() const
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? u'.' : point.front().unicode();
}

// No exception may cross Qt's event loop: every handler runs through here.
void QtForm::dispatch(const Handler &handler) noexcept
{
    try {
        handler();
    } catch (const std::exception &error) {
        report(error);
    } catch (...) {
        report(UnknownError());
    }
}

void QtForm::report(const std::exception &error) noexcept
{
    try {
        showReport(describe(error));
    } catch (...) {
        // Not even the report could be made (no memory for it, say): the
        // window goes on all the same, and the error is not lost silently.
        std::fprintf(stderr, "%s\n", error.what());
    }
}

QString QtForm::describe(const std::exception &error) const
{
    if (m_describer) {
        try {
            return toQString(m_describer(error));
        } catch (...) {
            // The plain message stands in.
        }
    }
    return QString::fromUtf8(error.what());
}

void QtForm::showReport(const QString &text)
{
    // First line: what kind of error; the rest explains it.
    const qsizetype lineEnd = text.indexOf(u'\n');
    openErrorBox(m_window, text.left(lineEnd), lineEnd < 0 ? QString() : text.mid(lineEnd + 1).trimmed());
}

QtForm::QtControl &QtForm::find(ControlId id) const
{
    const auto found = std::ranges::find(m_controls, id, [](const auto &control) { return control->definition().id; });
    if (found == m_controls.end())
        throw std::out_of_range("no control with id " + std::to_string(id));
    return **found;
}

} // namespace forms
