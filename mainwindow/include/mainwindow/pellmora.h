#pragma once

// The window Pellmora: its two stored values and its four handlers. The
// handlers reach the controls only through forms::Form, catch nothing, and
// stop at the first step that fails; what they wrote before stays written.

#include "arithmetic/value.h"
#include "forms/form.h"
#include "mainwindow/units.h"

namespace mainwindow {

struct StoredValues {
    arithmetic::Value Temp = 0; // the temperature last read, after its conversion
    arithmetic::Value R = 0; // the resistance in ohms last computed
};

class Pellmora {
public:
    explicit Pellmora(forms::Form &form) noexcept : m_form(form) {}

    void Cmd_Rechne_Click();
    void mnExit_Click();
    void Option_C_Click();
    void Option_F_Click();

    [[nodiscard]] const StoredValues &stored() const noexcept { return m_stored; }

private:
    void choose(const Unit &unit);

    forms::Form &m_form;
    StoredValues m_stored;
};

} // namespace mainwindow
