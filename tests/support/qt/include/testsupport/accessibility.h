#pragma once

// The accessibility events a window sends while one of these lives, as a
// screen reader connected to it would receive them. Qt sends none unless
// a screen reader is there; the platform is told one is.

#include <QAccessible>
#include <QObject>

#include <algorithm>
#include <utility>
#include <vector>

#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace testsupport {

class AccessibilityEvents {
public:
    AccessibilityEvents()
    {
        s_events = &m_events;
        platform().setActive(true);
        QAccessible::installUpdateHandler(&record);
    }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        platform().setActive(false);
        s_events = nullptr;
    }
    AccessibilityEvents(const AccessibilityEvents &) = delete;
    AccessibilityEvents &operator=(const AccessibilityEvents &) = delete;

    [[nodiscard]] bool nameChanged(const QObject *object) const
    {
        return std::ranges::any_of(m_events, [object](const auto &event) {
            return event.first == object && event.second == QAccessible::NameChanged;
        });
    }

private:
    static QPlatformAccessibility &platform()
    {
        return *QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static void record(QAccessibleEvent *event)
    {
        if (s_events != nullptr)
            s_events->emplace_back(event->object(), event->type());
    }

    using Events = std::vector<std::pair<const QObject *, QAccessible::Event>>;
    static inline Events *s_events = nullptr;
    Events m_events;
};

} // namespace testsupport
