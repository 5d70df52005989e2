#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

#include <cstdio>

namespace {

QtMessageHandler standardHandler = nullptr;

// The offscreen platform says so for every window feature it lacks.
void quietPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QLatin1String("This plugin does not support")))
        return;
    standardHandler(type, context, message);
}

} // namespace

int main(int argc, char *argv[])
{
    standardHandler = qInstallMessageHandler(quietPlatformNotes);
    // Headless unless the caller picked a platform (an Xvfb run, say).
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A test closes windows and checks that the program would end; it must
    // not end the test program itself.
    QApplication::setQuitOnLastWindowClosed(false);
    // A run set in another locale must not quietly test the default one if
    // that locale stops reaching Qt.
    const QString expectedPoint = qEnvironmentVariable("PELLMORA_EXPECT_DECIMAL_POINT");
    if (!expectedPoint.isEmpty() && QLocale::system().decimalPoint() != expectedPoint) {
        std::fprintf(stderr, "The locale %s gives the decimal separator \"%s\", not \"%s\": it does not reach Qt.\n",
                     qPrintable(QLocale::system().name()), qPrintable(QLocale::system().decimalPoint()),
                     qPrintable(expectedPoint));
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
