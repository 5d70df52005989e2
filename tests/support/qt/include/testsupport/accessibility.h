#pragma once

// The accessibility events a window sends while one of these lives, as a
// screen reader connected to it would receive them. Qt sends none unless
// a screen reader is there; the platform is told one is.

#include <QAccessible>
#include <QObject>
#include <QStringList>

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
        s_announcements = &m_announcements;
        platform().setActive(true);
        QAccessible::installUpdateHandler(&record);
    }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        platform().setActive(false);
        s_events = nullptr;
        s_announcements = nullptr;
    }
    AccessibilityEvents(const AccessibilityEvents &) = delete;
    AccessibilityEvents &operator=(const AccessibilityEvents &) = delete;

    [[nodiscard]] bool nameChanged(const QObject *object) const
    {
        return std::ranges::any_of(m_events, [object](const auto &event) {
            return event.first == object && event.second == QAccessible::NameChanged;
        });
    }

    // What a screen reader was given to say unasked: announcements, and
    // before Qt 6.8 had them, notifications shown.
    [[nodiscard]] const QStringList &announcements() const noexcept { return m_announcements; }

private:
    static QPlatformAccessibility &platform()
    {
        return *QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static void record(QAccessibleEvent *event)
    {
        if (s_events == nullptr)
            return;
        s_events->emplace_back(event->object(), event->type());
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement)
            s_announcements->append(static_cast<QAccessibleAnnouncementEvent *>(event)->message());
#endif
        if (event->type() == QAccessible::ObjectShow) {
            const QAccessibleInterface *face = event->accessibleInterface();
            if (face != nullptr && face->role() == QAccessible::Notification)
                s_announcements->append(face->text(QAccessible::Name));
        }
    }

    using Events = std::vector<std::pair<const QObject *, QAccessible::Event>>;
    static inline Events *s_events = nullptr;
    static inline QStringList *s_announcements = nullptr;
    Events m_events;
    QStringList m_announcements;
};

} // namespace testsupport
