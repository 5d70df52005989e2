#include "app/fontsetup.h"

namespace app {

// Qt finds its fonts through the system's own font database here: there is
// no set-up to start.
FontSetUp::FontSetUp() = default;

} // namespace app
