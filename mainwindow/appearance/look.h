#pragma once

// The window's look, applied once when it is built; no handler touches it.

#include "forms/qtform.h"

namespace appearance {

void apply(forms::QtForm &form);

} // namespace appearance
