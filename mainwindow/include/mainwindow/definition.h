#pragma once

// The window as data: its title and its controls with their initial state.

#include "forms/definition.h"

namespace mainwindow {

[[nodiscard]] forms::FormDefinition pellmoraDefinition() noexcept;

} // namespace mainwindow
