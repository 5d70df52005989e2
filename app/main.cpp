#include "forms/fontsetup.h"
#include "mainwindow/window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    forms::FontSetUp fonts; // while QApplication starts
    QApplication application(argc, argv);
    fonts.wait();
    // Ties the window to its desktop entry, for the icon in docks and task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.pellmora.Pellmora"));
    mainwindow::Window window;
    window.show();
    return QApplication::exec();
}
