// The yardstick for Pellmora's start-up: the least a Qt Widgets window with
// a label, a line edit and a button costs, built with the same flags.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Temperature")));
    layout->addWidget(new QLineEdit(QStringLiteral("0")));
    layout->addWidget(new QPushButton(QStringLiteral("Calculate")));
    window.show();
    return QApplication::exec();
}
