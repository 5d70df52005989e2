#include "app/deferredicon.h"
#include "app/fontsetup.h"
#include "app/qttranslation.h"
#include "mainwindow/window.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    app::FontSetUp fonts; // while QApplication starts
    QApplication application(argc, argv);
    fonts.wait();
    app::deferOverflowIcon();
    // Ties the window to its desktop entry, for the icon in docks and task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pellmora.Pellmora"));
    // The toolkit's own texts follow the desktop; the window's follow its unit.
    const app::QtTranslation qtTexts(QLocale::system());
    mainwindow::Window window;
    window.show();
    return QApplication::exec();
}
