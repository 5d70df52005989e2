#include "forms/qtform.h"

#include "announcer.h"
#include "errorbox.h"
#include "textbox.h"

#include "forms/accesserror.h"
#include "forms/qtstring.h"
#include "forms/textlimit.h"
#include "forms/unknownerror.h"

#include <QAccessible>
#include <QAction>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <functional>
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

} // namespace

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

    std::u16string readText() override { return as<QLineEdit>(Operation::ReadText).text().toStdU16String(); }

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
            auto *box = new TextBox(
                container, [this, name = record.name](std::size_t length) { report(TextTooLong(name, length)); });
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
#ifdef _WIN32
        // fputs: MinGW's fprintf brings in MinGW's own printf, a sixth of
        // the program, for this one line.
        std::fputs(error.what(), stderr);
        std::fputc('\n', stderr);
#else
        // fprintf: glibc fortifies it (__fprintf_chk), as the Debian
        // package's hardening check asks.
        std::fprintf(stderr, "%s\n", error.what());
#endif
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
