// The least a click costs on this X server: a bare Xlib window with
// Pellmora's button and result boxes in their colours, whose result changes
// on every button release. What the probe measures here is the X server's
// and the scheduler's part of Pellmora's click-to-result.

#include "mainwindow/appearance/looks.h"

#include <X11/Xlib.h>

namespace {

using namespace mainwindow::appearance;
using namespace mainwindow::controls;
using forms::ControlLook;
using forms::twipsToPixels;

struct Box {
    int x, y;
    unsigned width, height;
    unsigned long rgb;
};

// X's TrueColor pixel: red in the highest byte.
unsigned long rgb(forms::Bgr colour)
{
    return static_cast<unsigned long>(colour.red()) << 16 | static_cast<unsigned long>(colour.green()) << 8 |
           static_cast<unsigned long>(colour.blue());
}

Box box(forms::ControlId id)
{
    for (const ControlLook &look : kLooks) {
        if (look.id == id && look.back)
            return {twipsToPixels(look.rect.left), twipsToPixels(look.rect.top),
                    static_cast<unsigned>(twipsToPixels(look.rect.width)),
                    static_cast<unsigned>(twipsToPixels(look.rect.height)), rgb(*look.back)};
    }
    return {};
}

void fill(Display *display, Window window, GC gc, const Box &area, unsigned long rgb)
{
    XSetForeground(display, gc, rgb);
    XFillRectangle(display, window, gc, area.x, area.y, area.width, area.height);
}

} // namespace

int main()
{
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return 1;
    const Window window = XCreateSimpleWindow(
        display, DefaultRootWindow(display), 0, 0, static_cast<unsigned>(twipsToPixels(kWindowLook.clientWidth)),
        static_cast<unsigned>(twipsToPixels(kWindowLook.clientHeight)), 0, 0, rgb(kWindowLook.back));
    XSelectInput(display, window, ExposureMask | ButtonReleaseMask);
    XMapWindow(display, window);
    GC gc = XCreateGC(display, window, 0, nullptr);
    const Box button = box(Cmd_Rechne);
    const Box result = box(Tx_R);
    unsigned clicks = 0;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == Expose && event.xexpose.count == 0) {
            fill(display, window, gc, button, button.rgb);
            fill(display, window, gc, result, result.rgb);
        } else if (event.type == ButtonRelease) {
            // A bar of changing length stands for the new number.
            fill(display, window, gc, result, result.rgb);
            const Box bar{result.x + 4, result.y + 8, 8 + (++clicks % 16) * 6, result.height - 16, 0xFF0000};
            fill(display, window, gc, bar, bar.rgb);
            XFlush(display);
        }
    }
}
