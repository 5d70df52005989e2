#include "announcer.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMetaObject>

namespace forms {

#if !PELLMORA_QT_HAS(announcements)
namespace {

// Before Qt 6.8 has announcements, a notification does their work: screen
// readers speak one when it is shown. It is a widget of no size, named
// after what it says.
const QString kNotice = QStringLiteral("notice");

class NoticeInterface final : public QAccessibleWidget {
public:
    explicit NoticeInterface(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Notification) {}

    // Taking no room does not make it hidden to a screen reader.
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = false;
        return state;
    }
};

QAccessibleInterface *noticeFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    return widget != nullptr && widget->objectName() == kNotice ? new NoticeInterface(widget) : nullptr;
}

} // namespace
#endif

QtForm::Announcer::Announcer([[maybe_unused]] QWidget &window)
{
#if !PELLMORA_QT_HAS(announcements)
    static const bool installed = [] {
        QAccessible::installFactory(&noticeFactory);
        return true;
    }();
    (void)installed;
    m_notice = new QWidget(&window);
    m_notice->setObjectName(kNotice);
    m_notice->setGeometry(0, 0, 0, 0);
    m_notice->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An interface made while the widget had no name yet has the
    // plain role: it goes, and the next one asked for is the notice's.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(m_notice);
        made != nullptr && made->role() != QAccessible::Notification)
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
#endif
}

void QtForm::Announcer::announce(QWidget &source, const QString &text)
{
    if (!QAccessible::isActive())
        return;
    const QAccessibleInterface *face = QAccessible::queryAccessibleInterface(&source);
    const QString name = face != nullptr ? face->text(QAccessible::Name) : QString();
    const QString message = name.isEmpty() ? text : name + u' ' + text;
#if PELLMORA_QT_HAS(announcements)
    QMetaObject::invokeMethod(
        &source,
        [&source, message] {
            QAccessibleAnnouncementEvent event(&source, message);
            QAccessible::updateAccessibility(&event);
        },
        Qt::QueuedConnection);
#else
    QMetaObject::invokeMethod(
        m_notice,
        [notice = m_notice.data(), message] {
            notice->setAccessibleName(message);
            QAccessibleEvent event(notice, QAccessible::ObjectShow);
            QAccessible::updateAccessibility(&event);
        },
        Qt::QueuedConnection);
#endif
}

} // namespace forms
