#include "app/deferredicon.h"
#include "testsupport/qtprint.h"

#include "imageplugins.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>

namespace app {
namespace {

const QStyle &baseStyle()
{
    const auto *proxy = qobject_cast<const QProxyStyle *>(QApplication::style());
    EXPECT_NE(proxy, nullptr);
    return *proxy->baseStyle();
}

// First in this program: nothing before it may have read an image.
TEST(DeferredIcon, MenuBarReadsNoImageUntilItsOverflowIconIsUsed)
{
    if (!imagePluginsInstalled())
        GTEST_SKIP() << "no image plugins installed: nothing to load";
    deferOverflowIcon();
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Menu"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(mappedImagePlugins(), "");

    const auto *overflow = window.menuBar()->findChild<QToolButton *>();
    ASSERT_NE(overflow, nullptr);
    EXPECT_FALSE(overflow->icon().pixmap(16).isNull());
    EXPECT_NE(mappedImagePlugins(), "") << "the check does not see the plugins load";
}

// A pixmap as a failing check shows it: its size, scale and format, and its
// pixels drawn as text ('.' clear, '#' dark, '+' light).
std::string described(const QPixmap &pixmap)
{
    const QImage stored = pixmap.toImage();
    const QImage image = stored.convertToFormat(QImage::Format_ARGB32);
    std::string text = std::to_string(image.width()) + "x" + std::to_string(image.height()) + " at " +
                       std::to_string(pixmap.devicePixelRatio()) + ", format " + std::to_string(stored.format()) + ":";
    for (int y = 0; y < image.height(); ++y) {
        text += '\n';
        for (int x = 0; x < image.width(); ++x)
            text += qAlpha(image.pixel(x, y)) == 0 ? '.' : qGray(image.pixel(x, y)) < 128 ? '#' : '+';
    }
    return text;
}

QImage painted(const QIcon &icon, QIcon::Mode mode)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, image.rect(), Qt::AlignCenter, mode);
    return image;
}

TEST(DeferredIcon, OverflowIconIsTheStylesOwn)
{
    deferOverflowIcon();
    const QIcon deferred = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    const QIcon own = baseStyle().standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    ASSERT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.availableSizes(), own.availableSizes());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (const int size : {8, 16, 24, 32, 64}) {
            EXPECT_EQ(deferred.actualSize(QSize(size, size), mode), own.actualSize(QSize(size, size), mode));
            for (const qreal scale : {1.0, 1.25, 1.5, 2.0}) {
                const QPixmap got = deferred.pixmap(QSize(size, size), scale, mode);
                const QPixmap want = own.pixmap(QSize(size, size), scale, mode);
                EXPECT_EQ(described(got), described(want)) << size << " at " << scale << ", mode " << mode;
                EXPECT_TRUE(got.toImage() == want.toImage()) << size << " at " << scale << ", mode " << mode;
            }
        }
        EXPECT_EQ(painted(deferred, mode), painted(own, mode)) << "mode " << mode;
    }
}

TEST(DeferredIcon, OtherIconsAndCopiesAreUnchanged)
{
    deferOverflowIcon();
    for (const QStyle::StandardPixmap which : {QStyle::SP_MessageBoxWarning, QStyle::SP_TitleBarCloseButton}) {
        const QIcon got = QApplication::style()->standardIcon(which);
        const QIcon want = baseStyle().standardIcon(which);
        EXPECT_EQ(got.pixmap(32).toImage(), want.pixmap(32).toImage()) << which;
    }

    // A copy given pixmaps of its own detaches; the original keeps the style's.
    const QIcon deferred = QApplication::style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
    QIcon changed = deferred;
    QPixmap red(48, 48);
    red.fill(Qt::red);
    changed.addPixmap(red);
    EXPECT_EQ(changed.pixmap(48).toImage(), red.toImage());
    EXPECT_NE(deferred.pixmap(48).toImage(), red.toImage());
    EXPECT_EQ(deferred.pixmap(48).toImage(),
              baseStyle().standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton).pixmap(48).toImage());
}

TEST(DeferredIcon, StyleKeepsTheBaseStylesName)
{
    deferOverflowIcon();
    const QStyle &style = *QApplication::style();
    ASSERT_FALSE(baseStyle().name().isEmpty());
    EXPECT_EQ(style.name(), baseStyle().name());
    EXPECT_EQ(style.objectName(), baseStyle().objectName());
    // The name makes the same style again, as Qt's own style's does.
    const std::unique_ptr<QStyle> again(QStyleFactory::create(style.name()));
    ASSERT_NE(again, nullptr) << qPrintable(style.name());
    EXPECT_STREQ(again->metaObject()->className(), baseStyle().metaObject()->className());
}

// The first test's window without the deferral, with Qt's own style, in a
// process that has read no image (CTest runs it alone): it loads the image
// plugins as it is built. Once it loads none on this Qt, the deferral can go.
TEST(OverflowIconCanary, PlainMenuBarLoadsImagePlugins)
{
    if (!imagePluginsInstalled())
        GTEST_SKIP() << "no image plugins installed: nothing to load";
    if (!mappedImagePlugins().empty() || qobject_cast<const QProxyStyle *>(QApplication::style()) != nullptr)
        GTEST_SKIP() << "the deferral or an image read came first: app.deferredicon.canary runs this alone";
    QMainWindow window;
    window.menuBar()->addMenu(QStringLiteral("&Menu"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_NE(mappedImagePlugins(), "") << "Qt " << qVersion()
                                        << " shows a menu bar without loading an image plugin: the deferral can go";
}

} // namespace
} // namespace app
