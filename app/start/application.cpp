#include "app/application.h"

#include "app/deferredicon.h"

#include <QGuiApplication>
#include <QLocale>
#include <QString>

namespace app {

Application::Application(int &argc, char **argv) : m_application(argc, argv)
{
    m_fonts.wait();
    deferOverflowIcon();
    // Ties the window to its desktop entry, for the icon in docks and task bars.
    QGuiApplication::setDesktopFileName(QStringLiteral(PELLMORA_APP_ID));
    // The toolkit's own texts follow the desktop; the window's follow its unit.
    m_qtTexts.emplace(QLocale::system());
}

int Application::exec() { return QApplication::exec(); }

} // namespace app
