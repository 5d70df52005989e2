#pragma once

// Fontconfig's own set-up, its configuration files and font caches read,
// costs about 15 ms, and Qt pays it on the user-interface thread the first
// time a widget lays out text. Begun before QApplication and waited for
// after it, the set-up runs while QApplication connects to the display.
// Where Qt finds its fonts without fontconfig (Windows), it does nothing.

#include <thread>

namespace app {

class FontSetUp {
public:
    // Takes the locale from the environment first, as QApplication is about
    // to: the set-up reads numbers from the configuration files in it, and
    // QApplication's own call then selects the same locale again.
    FontSetUp();
    ~FontSetUp();
    FontSetUp(const FontSetUp &) = delete;
    FontSetUp &operator=(const FontSetUp &) = delete;

    // Returns once the set-up is done; before the first widget is built,
    // it finds fontconfig ready instead of starting it a second time.
    void wait();

private:
    std::thread m_thread;
};

} // namespace app
