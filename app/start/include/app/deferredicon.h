#pragma once

// A menu bar's overflow button, hidden unless its menus do not fit, asks the
// style for its icon when the bar is built. Reading that icon is a program's
// first image read with format detection on, and Qt then loads every image
// plugin (GIF, ICO, JPEG, SVG and the libraries behind them) to ask whether
// one of them reads PNG better than Qt itself: time and memory of a start
// that draws none of them (bench/README.md has the figures).
//
// Where Qt does so, read in Debian's qt6-base 6.4.2 and 6.8.2 (one path in
// both):
// - src/widgets/widgets/qmenubar.cpp: QMenuBarPrivate::init makes the
//   button, whose constructor (QMenuBarExtension) sets its icon from
//   style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
// - src/widgets/styles/qcommonstyle.cpp: QCommonStyle::standardIcon (in 6.8
//   through QCommonStylePrivate::iconFromResourceTheme) adds the icon's
//   sizes, toolbar-ext-h-*.png from Qt's resources, with QIcon::addFile;
// - src/gui/image/qicon.cpp: QPixmapIconEngine::addFile asks each file's
//   QImageReader::format() (6.4 reads the file as well);
// - src/gui/image/qimagereader.cpp: createReadHandlerHelper, with format
//   detection on and no plugin claiming the suffix, loads every image
//   plugin (l->instance(i)) to ask whether it reads "png", before it takes
//   the built-in PNG handler.
// The test app.deferredicon.canary shows the same window without this; the
// day it finds no image plugin loaded, Qt no longer needs this, and it goes.

namespace app {

// Makes the application's style a proxy of the one Qt would choose (-style,
// QT_STYLE_OVERRIDE, then the desktop's), changed in one thing: the overflow
// icon is read the first time anyone asks anything of it. The proxy has that
// style's name, as QStyle::name() gives it. On Windows it does nothing: the
// native styles recognise themselves by type in places, which a proxy hides.
// Its place in the start: app/application.h.
void deferOverflowIcon();

} // namespace app
