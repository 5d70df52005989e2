#pragma once

// The box that reports an error: Qt's message box with a warning icon, a
// headline and its explanation. A report may quote what the user typed, so
// every text in the box is plain text, never markup or a link; its size is
// fixed, so that a window manager offers to close it but not to maximize it;
// and its text shows whole, its button by it, at whatever size a window
// manager gives it.

class QString;
class QWidget;

namespace forms {

// Opens the box over the window, modal to it and titled as it is, and
// deletes the box once it is closed. With no explanation the headline
// stands alone.
void openErrorBox(QWidget &window, const QString &headline, const QString &explanation);

} // namespace forms
