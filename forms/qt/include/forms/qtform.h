#pragma once

// The forms interface realised with Qt Widgets: a QMainWindow built from a
// FormDefinition, its Click events delivered to handlers, and the one place
// where an error leaving a handler is caught and reported.

#include "forms/definition.h"
#include "forms/form.h"

#include <QMainWindow>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;

namespace forms {

class QtForm final : public Form {
public:
    using Handler = std::function<void()>;
    // Turns an error that left a handler into the text shown to the user.
    using Describer = std::function<std::u16string(const std::exception &)>;

    explicit QtForm(const FormDefinition &definition);
    ~QtForm() override;
    QtForm(const QtForm &) = delete;
    QtForm &operator=(const QtForm &) = delete;

    // A Click reaches the handler: a button's click, a menu entry's choice,
    // or an option button becoming chosen (choosing the chosen one again
    // delivers nothing).
    void onClick(ControlId id, Handler handler);
    void setDescriber(Describer describer);

    [[nodiscard]] QMainWindow &window() noexcept { return m_window; }
    // What realises a control, for applying its look and for tests: a menu
    // entry has an action and no widget; a menu has both.
    [[nodiscard]] QWidget *widget(ControlId id) const;
    [[nodiscard]] QAction *action(ControlId id) const;

    Control &control(ControlId id) override;
    void unload() override;
    [[nodiscard]] char16_t decimalSeparator() const override;

private:
    class QtControl;
    class Announcer;

    void dispatch(const Handler &handler) noexcept;
    void report(const std::exception &error) noexcept;
    [[nodiscard]] QString describe(const std::exception &error) const;
    void showReport(const QString &text);
    QtControl &find(ControlId id) const;

    QMainWindow m_window;
    std::unique_ptr<Announcer> m_announcer;
    std::vector<std::unique_ptr<QtControl>> m_controls;
    Describer m_describer;
};

} // namespace forms
