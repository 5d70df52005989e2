#pragma once

// The accessibility events a window sends while one of these lives, as a
// screen reader connected to it would receive them. Qt sends none unless
// a screen reader is there; the platform is told one is.

#include "qtcompat/features.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <algorithm>
#include <cstddef>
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
        s_current = this;
        platform().setActive(true);
        QAccessible::installUpdateHandler(&record);
    }
    ~AccessibilityEvents()
    {
        QAccessible::installUpdateHandler(nullptr);
        platform().setActive(false);
        s_current = nullptr;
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
    // before Qt 6.8 had them, notifications shown. The window makes them
    // once the event at hand is done: the events posted so far are
    // delivered first.
    [[nodiscard]] const QStringList &announcements()
    {
        QCoreApplication::sendPostedEvents();
        return m_announcements;
    }

    // Where among the events a screen reader was told of the focus on
    // `object`, and where it was given `message` to say; -1 for never.
    [[nodiscard]] qsizetype focusAt(const QObject *object) const
    {
        const auto found = std::ranges::find(m_events, std::pair{object, QAccessible::Focus});
        return found == m_events.end() ? -1 : found - m_events.begin();
    }
    [[nodiscard]] qsizetype announcedAt(const QString &message)
    {
        const qsizetype index = announcements().indexOf(message);
        return index < 0 ? -1 : static_cast<qsizetype>(m_announcedAt[static_cast<std::size_t>(index)]);
    }

private:
    static QPlatformAccessibility &platform()
    {
        return *QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static void record(QAccessibleEvent *event)
    {
        if (s_current == nullptr)
            return;
        Events &events = s_current->m_events;
        const auto announce = [&events](const QString &message) {
            s_current->m_announcements.append(message);
            s_current->m_announcedAt.push_back(events.size());
        };
#if PELLMORA_QT_HAS(announcements)
        if (event->type() == QAccessible::Announcement)
            announce(static_cast<QAccessibleAnnouncementEvent *>(event)->message());
#endif
        if (event->type() == QAccessible::ObjectShow) {
            const QAccessibleInterface *face = event->accessibleInterface();
            if (face != nullptr && face->role() == QAccessible::Notification)
                announce(face->text(QAccessible::Name));
        }
        events.emplace_back(event->object(), event->type());
    }

    using Events = std::vector<std::pair<const QObject *, QAccessible::Event>>;
    static inline AccessibilityEvents *s_current = nullptr;
    Events m_events;
    QStringList m_announcements;
    std::vector<std::size_t> m_announcedAt; // index into m_events, one per announcement
};

} // namespace testsupport
