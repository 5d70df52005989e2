#pragma once

// A menu bar's overflow button, hidden unless its menus do not fit, asks the
// style for its icon when the bar is built. Reading that icon is a program's
// first image read with format detection on, and Qt then loads every image
// plugin (GIF, ICO, JPEG, SVG and the libraries behind them) to ask whether
// one of them reads PNG better than Qt itself: milliseconds and half a MiB
// of a start that draws none of them.

namespace app {

// Makes the application's style a proxy of the one Qt would choose (-style,
// QT_STYLE_OVERRIDE, then the desktop's), changed in one thing: the overflow
// icon is read the first time anyone asks anything of it. On Windows it does
// nothing: the native styles recognise themselves by type in places, which a
// proxy hides. Its place in the start: app/application.h.
void deferOverflowIcon();

} // namespace app
