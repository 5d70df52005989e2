#include "mainwindow/window.h"

#include "mainwindow/appearance/look.h"
#include "mainwindow/controls.h"
#include "mainwindow/definition.h"
#include "mainwindow/errorreport.h"

namespace mainwindow {

using namespace controls;

Window::Window() : m_form(pellmoraDefinition()), m_pellmora(m_form)
{
    appearance::apply(m_form);

    m_form.onClick(Cmd_Rechne, [this] { m_pellmora.Cmd_Rechne_Click(); });
    m_form.onClick(mnExit, [this] { m_pellmora.mnExit_Click(); });
    m_form.onClick(Option_C, [this] { m_pellmora.Option_C_Click(); });
    m_form.onClick(Option_F, [this] { m_pellmora.Option_F_Click(); });

    // An error speaks the language of the unit chosen when it is shown.
    m_form.setDescriber([this](const std::exception &error) {
        const bool celsius = m_form.control(Option_C).readValue();
        return describeError(error, celsius ? Language::German : Language::English);
    });
}

void Window::show() { m_form.window().show(); }

} // namespace mainwindow
