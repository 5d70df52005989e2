#include "app/application.h"
#include "mainwindow/window.h"

int main(int argc, char *argv[])
{
    const app::Application application(argc, argv);
    mainwindow::Window window;
    window.show();
    return app::Application::exec();
}
