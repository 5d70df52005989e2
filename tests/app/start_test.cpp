// The program's start as main makes it, and the window built on it: shown,
// it has loaded no image plugin, and Qt's own texts follow the desktop's
// language. Its own main: the start makes the QApplication.

#include "app/application.h"
#include "mainwindow/window.h"

#include "imageplugins.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QStringList>
#include <QTest>

#include <memory>

namespace app {
namespace {

// First in this program: nothing before it may have read an image.
TEST(Start, WindowShowsWithoutLoadingAnImagePlugin)
{
    if (!imagePluginsInstalled())
        GTEST_SKIP() << "no image plugins installed: nothing to load";
    mainwindow::Window window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.form().window()));
    EXPECT_EQ(mappedImagePlugins(), "");
}

TEST(Start, QtsOwnTextsFollowTheDesktopsLanguage)
{
    ASSERT_EQ(QLocale::system().language(), QLocale::German) << "the German locale does not reach Qt";
    if (!QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).exists(QStringLiteral("qtbase_de.qm")))
        GTEST_SKIP() << "Qt has no German catalogue here";
    QLineEdit box(QStringLiteral("12"));
    const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text().section(u'\t', 0, 0); // without the shortcut
    EXPECT_TRUE(entries.contains(QStringLiteral("&Kopieren"))) << qPrintable(entries.join(u", "));
}

} // namespace
} // namespace app

int main(int argc, char *argv[])
{
    // Headless unless the caller picked a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const app::Application application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
