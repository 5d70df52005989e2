#include "mainwindow/window.h"

#include "forms/qtlook.h"
#include "mainwindow/appearance/looks.h"
#include "mainwindow/controls.h"
#include "mainwindow/definition.h"
#include "mainwindow/errorreport.h"
#include "mainwindow/refusal.h"
#include "mainwindow/units.h"

namespace mainwindow {

Window::Window() : m_form(pellmoraDefinition()), m_pellmora(m_form)
{
    forms::applyLook(m_form, appearance::kLook);

    m_form.onClick(controls::Cmd_Rechne, [this] { m_pellmora.Cmd_Rechne_Click(); });
    m_form.onClick(controls::mnExit, [this] { m_pellmora.mnExit_Click(); });
    m_form.onClick(controls::Option_C, [this] { m_pellmora.Option_C_Click(); });
    m_form.onClick(controls::Option_F, [this] { m_pellmora.Option_F_Click(); });

    // A report speaks the language of the unit chosen when it is shown. An
    // error names what the box holds: what the failing handler read. A text
    // box's refusal is no handler's error and has words of its own.
    m_form.setDescriber([this](const std::exception &error) {
        const Language language = unitInForce(m_form).language;
        if (const auto *refusal = dynamic_cast<const forms::TextTooLong *>(&error))
            return describeRefusal(*refusal, language);
        return describeError(error, language, m_form.decimalSeparator(), m_form.control(controls::Tx_Temp).readText());
    });
}

void Window::show() { m_form.window().show(); }

} // namespace mainwindow
