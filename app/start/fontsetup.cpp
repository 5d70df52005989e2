#include "app/fontsetup.h"

// The set-up itself, FontSetUp(), is the platform's: fontsetup_fontconfig.cpp
// or fontsetup_win.cpp.

namespace app {

FontSetUp::~FontSetUp() { wait(); }

void FontSetUp::wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace app
