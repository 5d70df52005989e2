#include "forms/deferredicon.h"
#include "forms/fontsetup.h"
#include "forms/qttranslation.h"
#include "mainwindow/window.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    forms::FontSetUp fonts; // while QApplication starts
    QApplication application(argc, argv);
    fonts.wait();
    forms::deferOverflowIcon();
    // Ties the window to its desktop entry (named by the id the build gives),
    // for the icon in docks and task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELLMORA_APP_ID));
    // The toolkit's own texts follow the desktop; the window's follow its unit.
    const forms::QtTranslation qtTexts(QLocale::system());
    mainwindow::Window window;
    window.show();
    return QApplication::exec();
}
