#pragma once

// A window's look applied once, when it is built; no handler touches it.

#include "forms/look.h"
#include "forms/qtform.h"

namespace forms {

void applyLook(QtForm &form, const FormLook &look);

} // namespace forms
