#include "app/fontsetup.h"

#include <fontconfig/fontconfig.h>

#include <clocale>

namespace app {

FontSetUp::FontSetUp()
{
    std::setlocale(LC_ALL, "");
    // FcInit is safe to call from any thread, and the set-up it makes becomes
    // fontconfig's current one for the whole process: Qt's own FcInit finds
    // it and returns. Were Qt's to come first, fontconfig would keep one of
    // the two and drop the other.
    m_thread = std::thread([] { FcInit(); });
}

} // namespace app
