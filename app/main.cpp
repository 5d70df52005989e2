#include "mainwindow/window.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    mainwindow::Window window;
    window.show();
    return QApplication::exec();
}
