#include "forms/qttranslation.h"
#include "mainwindow/window.h"

#include <QApplication>
#include <QLocale>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    // Ties the window to its desktop entry, for the icon in docks and task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pellmora.Pellmora"));
    // The toolkit's own texts follow the desktop; the window's follow its unit.
    const forms::QtTranslation qtTexts(QLocale::system());
    mainwindow::Window window;
    window.show();
    return QApplication::exec();
}
