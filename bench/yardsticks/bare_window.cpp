// The yardstick for Pellmora's start-up time and memory: the least a Qt
// Widgets program pays to put a window on the screen, one empty QWidget,
// built with the same flags.

#include <QApplication>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    return QApplication::exec();
}
