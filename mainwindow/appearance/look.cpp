#include "mainwindow/appearance/look.h"

namespace appearance {

void apply(forms::QtForm &form)
{
    form.window().resize(422, 220);
}

} // namespace appearance
