#include "app/deferredicon.h"

#include "qtcompat/features.h"

#include <QApplication>
#include <QIconEngine>
#include <QPointer>
#include <QProxyStyle>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace app {
namespace {

// An icon made by a function on first use, asked at the scale the engine is
// given (1 unless said), not at the screen's.
class DeferredIconEngine final : public QIconEngine {
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // A pixmap icon's pixmap for a size has its actual size for that size.
        return pixmap(size, mode, state).size();
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        if (!(scale > 1.0))
            return pixmap(size, mode, state);
#if PELLMORA_QT_HAS(icon_engine_logical_size)
        return icon().pixmap(size, scale, mode, state);
#else
        // Before 6.8 an engine is given the size in device pixels.
        return icon().pixmap(size / scale, scale, mode, state);
#endif
    }
    void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    bool isNull() override { return icon().isNull(); }
    QIconEngine *clone() const override
    {
        auto *copy = new DeferredIconEngine(m_make);
        copy->m_icon = m_icon;
        return copy;
    }

private:
    QIcon &icon()
    {
        if (!m_icon)
            m_icon = m_make();
        return *m_icon;
    }

    std::function<QIcon()> m_make;
    std::optional<QIcon> m_icon;
};

class DeferringStyle final : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        // An option lives only as long as the call, so only a request
        // without one is deferred; the menu bar's is such a request.
        if (which != SP_ToolBarHorizontalExtensionButton || option != nullptr)
            return QProxyStyle::standardIcon(which, option, widget);
        return QIcon(
            new DeferredIconEngine([style = QPointer<QStyle>(baseStyle()), widget = QPointer<const QWidget>(widget),
                                    which] { return style ? style->standardIcon(which, nullptr, widget) : QIcon(); }));
    }
};

// QStyle::name() is the key QStyleFactory::create made a style from, set
// through QStyle::setName, which only QStyle's friends may call (qstyle.cpp,
// qstylefactory.cpp; Qt 6.4.2 and 6.8.2). A proxy made by hand has no name,
// and a style made by the application style's name, as QProxyStyle's
// documentation shows, would be none. An explicit instantiation may name a
// private member (C++ allows it there): this one hands out the setter, which Qt
// Widgets exports, as all of QStyle, since 6.1. (QStylePrivate, from Qt's
// private headers, would tie the program to the one Qt it was built with.)
using StyleNameSetter = void (QStyle::*)(const QString &);
StyleNameSetter styleNameSetter();
template <StyleNameSetter setter>
struct StyleNameAccess {
    friend StyleNameSetter styleNameSetter() { return setter; }
};
template struct StyleNameAccess<&QStyle::setName>;

} // namespace

void deferOverflowIcon()
{
    // Without a base style the proxy makes the one QApplication would make,
    // and takes its names as the factory gave them.
    auto *style = new DeferringStyle;
    (style->*styleNameSetter())(style->baseStyle()->name());
    style->setObjectName(style->baseStyle()->objectName());
    QApplication::setStyle(style);
}

} // namespace app
