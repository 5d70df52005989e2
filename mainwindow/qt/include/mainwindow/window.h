#pragma once

// The running window: the Qt form built from the window's definition, its
// look applied once, and the four Click events wired to their handlers.

#include "forms/qtform.h"
#include "mainwindow/pellmora.h"

namespace mainwindow {

class Window {
public:
    Window();

    void show();

    [[nodiscard]] forms::QtForm &form() noexcept { return m_form; }
    [[nodiscard]] const Pellmora &pellmora() const noexcept { return m_pellmora; }

private:
    forms::QtForm m_form;
    Pellmora m_pellmora;
};

} // namespace mainwindow
