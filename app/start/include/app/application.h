#pragma once

// The program's start, up to its first window. Its steps depend on each
// other's order, which is kept here and only here:
//   1. fontconfig's set-up begins on a second thread (FontSetUp), so that
//      it runs while QApplication connects to the display;
//   2. QApplication;
//   3. the set-up is waited for, before the first widget lays out text and
//      would start fontconfig a second time;
//   4. the style is replaced by one that reads the menu bar's overflow icon
//      only when used (deferOverflowIcon), before the first widget: a menu
//      bar asks for the icon as it is built;
//   5. the desktop entry is named, and Qt's own texts are installed in the
//      desktop's language (QtTranslation): both are the application's.
// The window is built once the constructor has returned.

#include "app/fontsetup.h"
#include "app/qttranslation.h"

#include <QApplication>

#include <optional>

namespace app {

class Application {
public:
    // argc and argv as main was given them; argc must outlive the object,
    // as QApplication's must.
    Application(int &argc, char **argv);
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // The event loop, until the last window closes; returns the exit code.
    static int exec();

private:
    // Declared, and so constructed, in the steps' order.
    FontSetUp m_fonts;
    QApplication m_application;
    std::optional<QtTranslation> m_qtTexts; // set last, in the constructor
};

} // namespace app
