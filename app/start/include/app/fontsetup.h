#pragma once

// Fontconfig's own set-up, its configuration files and font caches read, is
// a good part of a start (bench/README.md has the figures), and Qt pays it
// on the user-interface thread the first time a widget lays out text. This
// runs it on a second thread instead; where Qt finds its fonts without
// fontconfig (Windows), it does nothing.
// Its place in the start: app/application.h.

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

    // Returns once the set-up is done.
    void wait();

private:
    std::thread m_thread;
};

} // namespace app
