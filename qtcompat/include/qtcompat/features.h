#pragma once

// What the program uses of Qt that not every supported Qt has (6.4 on
// Debian 12, 6.8 on Debian 13), each named once, here, with the release that
// brought it. Code asks `#if PELLMORA_QT_HAS(name)`; as with Qt's own
// QT_CONFIG, a name not defined here (misspelt, or its line gone) is a
// division by zero, an error, rather than a silent "no". Once every supported
// Qt has a feature, its line goes, and the compiler points at each branch
// left to simplify.

#include <QtGlobal>

#define PELLMORA_QT_HAS(name) (1 / PELLMORA_QT_FEATURE_##name == 1)
#define PELLMORA_QT_SINCE(major, minor) (QT_VERSION >= QT_VERSION_CHECK(major, minor, 0) ? 1 : -1)

// QPalette::Accent, a colour role after PlaceholderText.
#define PELLMORA_QT_FEATURE_accent_role PELLMORA_QT_SINCE(6, 6)

// QAccessibleAnnouncementEvent (event type QAccessible::Announcement): a
// message a screen reader says unasked.
#define PELLMORA_QT_FEATURE_announcements PELLMORA_QT_SINCE(6, 8)

// QIconEngine::scaledPixmap is given the size in logical pixels; before, in
// device pixels.
#define PELLMORA_QT_FEATURE_icon_engine_logical_size PELLMORA_QT_SINCE(6, 8)
