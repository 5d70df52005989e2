#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char *argv[])
{
    // Headless unless the caller picked a platform (an Xvfb run, say).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
