// Preloaded by bench/cost.sh into a Qt Widgets program under valgrind,
// strace or the dynamic loader's statistics, never linked into one: it takes
// the program's first image written to the X server (MIT-SHM or a plain
// PutImage, whichever Qt's xcb platform uses) as its first frame. There it
// ends the program, or, with COST_COMMANDS set, drives the window in-process
// and has callgrind count each command from its event to its repaint.
//
//   COST_COMMANDS  empty: end at the first frame; else a comma-separated list
//                  of "calculate" (puts 24, then 25, into the box the focus
//                  starts in and clicks the window's push button) and
//                  "switch" (clicks the radio button that is not checked).
//                  Each runs twice, the first time unmeasured, so that the
//                  one counted is warm.
//
// Callgrind writes one dump at the first frame ("first-frame") and one per
// command, named after it; outside valgrind the client requests do nothing.

#include <valgrind/callgrind.h>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// xcb's own declarations, as far as the two calls need them, so that the
// hook needs no xcb development files: the handles are plain integers and
// the connection and image are only passed on.
extern "C" {
struct xcb_connection_t;
struct xcb_image_t;
struct xcb_void_cookie_t {
    unsigned int sequence;
};
}

namespace {

struct Step {
    std::string command;
    bool measured;
};

std::vector<Step> g_steps;
std::size_t g_next = 0;
bool g_started = false;
// Set while a measured command waits for its repaint; the images written
// meanwhile are counted.
bool g_armed = false;
int g_images = 0;

std::vector<Step> parseSteps(const char *list)
{
    std::vector<Step> steps;
    std::string rest = list != nullptr ? list : "";
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string command = rest.substr(0, comma);
        rest = comma == std::string::npos ? std::string() : rest.substr(comma + 1);
        if (command.empty())
            continue;
        steps.push_back({command, false});
        steps.push_back({command, true});
    }
    return steps;
}

QWidget *topLevel()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible() && widget->isWindow())
            return widget;
    }
    return nullptr;
}

[[noreturn]] void fail(const char *why)
{
    std::fprintf(stderr, "costhook: %s\n", why);
    std::fflush(stderr);
    _exit(3);
}

void click(QWidget *target)
{
    const QPointF centre = QRectF(target->rect()).center();
    const QPointF global = target->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

void runNext();

// The measured command is done when the event loop, after the posted
// repaint, comes to its timers: Qt's loop delivers posted events first.
void finish(const Step &step)
{
    if (step.measured) {
        g_armed = false;
        if (g_images == 0)
            fail("a command wrote no image");
        CALLGRIND_DUMP_STATS_AT(step.command.c_str());
    }
    // Whatever the command left to settle (a cursor, a focus change) before
    // the next one is prepared.
    QTimer::singleShot(50, runNext);
}

void runNext()
{
    if (g_next == g_steps.size()) {
        std::fflush(nullptr);
        _exit(0);
    }
    const Step step = g_steps[g_next++];
    QWidget *window = topLevel();
    if (window == nullptr)
        fail("no window");
    QWidget *target = nullptr;
    if (step.command == "calculate") {
        // The box the focus starts in (without a window manager the window
        // is never active: the focus within it), kept, as a click moves the
        // focus to the button. The counted calculation has a new result.
        static QPointer<QLineEdit> box;
        if (box == nullptr) {
            QWidget *focus =
                QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : window->focusWidget();
            box = qobject_cast<QLineEdit *>(focus);
        }
        if (box == nullptr)
            fail("the focus is not in a line edit");
        box->setText(step.measured ? QStringLiteral("25") : QStringLiteral("24"));
        target = window->findChild<QPushButton *>();
    } else if (step.command == "switch") {
        for (QRadioButton *option : window->findChildren<QRadioButton *>()) {
            if (!option->isChecked())
                target = option;
        }
    } else {
        fail("unknown command");
    }
    if (target == nullptr)
        fail("the window has no control for the command");
    // Typed text and the like are painted before the command starts.
    QTimer::singleShot(50, [step, target] {
        if (step.measured) {
            g_images = 0;
            g_armed = true;
            CALLGRIND_ZERO_STATS;
        }
        click(target);
        QTimer::singleShot(0, [step] { QTimer::singleShot(0, [step] { finish(step); }); });
    });
}

// The dynamic relocations of every object loaded by the first frame, the
// libraries and plugins opened since start included, and this one left
// out: with every symbol bound at start (-z now) the loader processes each
// of them once.
struct Relocations {
    const char *self;
    std::uint64_t count;
};

int addRelocations(dl_phdr_info *info, std::size_t, void *data)
{
    auto *relocations = static_cast<Relocations *>(data);
    if (std::strcmp(info->dlpi_name, relocations->self) == 0)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_DYNAMIC)
            continue;
        std::uint64_t rela = 0, relaEntry = sizeof(ElfW(Rela)), plt = 0, relr = 0;
        for (const auto *entry = reinterpret_cast<const ElfW(Dyn) *>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
             entry->d_tag != DT_NULL; ++entry) {
            if (entry->d_tag == DT_RELASZ)
                rela = entry->d_un.d_val;
            else if (entry->d_tag == DT_RELAENT)
                relaEntry = entry->d_un.d_val;
            else if (entry->d_tag == DT_PLTRELSZ)
                plt = entry->d_un.d_val;
#ifdef DT_RELRSZ
            else if (entry->d_tag == DT_RELRSZ)
                relr = entry->d_un.d_val;
#endif
        }
        relocations->count += (rela + plt) / relaEntry + relr / sizeof(ElfW(Addr));
    }
    return 0;
}

std::uint64_t countRelocations()
{
    Dl_info own{};
    if (dladdr(reinterpret_cast<const void *>(&addRelocations), &own) == 0)
        fail("cannot find this library");
    Relocations relocations{own.dli_fname, 0};
    dl_iterate_phdr(addRelocations, &relocations);
    return relocations.count;
}

void imageWritten()
{
    if (g_armed) {
        ++g_images;
        return;
    }
    if (g_started)
        return;
    g_started = true;
    CALLGRIND_DUMP_STATS_AT("first-frame");
    if (std::getenv("COST_RELOCATIONS") != nullptr)
        std::fprintf(stderr, "relocations %llu\n", static_cast<unsigned long long>(countRelocations()));
    g_steps = parseSteps(std::getenv("COST_COMMANDS"));
    if (g_steps.empty()) {
        std::fflush(nullptr);
        _exit(0);
    }
    // A blinking cursor would repaint at times of the clock's choosing.
    QApplication::setCursorFlashTime(0);
    QTimer::singleShot(200, runNext);
}

// The real function, from its library: the platform plugin that brings it
// is opened with its own scope, which RTLD_NEXT does not search.
template <typename Function>
Function real(const char *library, const char *name)
{
    void *handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
    void *symbol = handle != nullptr ? dlsym(handle, name) : nullptr;
    if (symbol == nullptr)
        fail("cannot find xcb's own function");
    return reinterpret_cast<Function>(symbol);
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) xcb_void_cookie_t
xcb_shm_put_image(xcb_connection_t *c, std::uint32_t drawable, std::uint32_t gc, std::uint16_t totalWidth,
                  std::uint16_t totalHeight, std::uint16_t srcX, std::uint16_t srcY, std::uint16_t srcWidth,
                  std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY, std::uint8_t depth,
                  std::uint8_t format, std::uint8_t sendEvent, std::uint32_t shmseg, std::uint32_t offset)
{
    using Real =
        xcb_void_cookie_t (*)(xcb_connection_t *, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t,
                              std::uint16_t, std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::int16_t,
                              std::uint8_t, std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t);
    static const Real function = real<Real>("libxcb-shm.so.0", "xcb_shm_put_image");
    const xcb_void_cookie_t cookie = function(c, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight,
                                              dstX, dstY, depth, format, sendEvent, shmseg, offset);
    imageWritten();
    return cookie;
}

__attribute__((visibility("default"))) xcb_void_cookie_t xcb_image_put(xcb_connection_t *c, std::uint32_t drawable,
                                                                       std::uint32_t gc, xcb_image_t *image,
                                                                       std::int16_t x, std::int16_t y,
                                                                       std::uint8_t leftPad)
{
    using Real = xcb_void_cookie_t (*)(xcb_connection_t *, std::uint32_t, std::uint32_t, xcb_image_t *, std::int16_t,
                                       std::int16_t, std::uint8_t);
    static const Real function = real<Real>("libxcb-image.so.0", "xcb_image_put");
    const xcb_void_cookie_t cookie = function(c, drawable, gc, image, x, y, leftPad);
    imageWritten();
    return cookie;
}

} // extern "C"
