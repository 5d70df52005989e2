// Starts programs on the X display and measures what their user waits for.
//
//   probe startup RUNS PROGRAM BASELINE
//       RUNS alternating starts of each; per program the minimum, median and
//       maximum of the time from fork to its window's first painted frame, of
//       the whole process's peak memory (VmHWM) and of its CPU time at that
//       moment, and the ratios of the medians.
//   probe click COUNT PROGRAM
//       COUNT clicks on the calculate button, each after typing a new
//       temperature; the time from the click to the result's pixels changing.
//       Button and result are found by Pellmora's colours, which the click
//       yardsticks wear too.
//   probe snapshot PROGRAM FILE.ppm
//       The window as it is at its first painted frame, to see what the
//       start-up figures call a frame.
//
// The first frame is the first damage the X server reports on the program's
// top-level window after it is mapped: Qt creates its windows without a
// background, so nothing is drawn there before the program paints.

#include "mainwindow/appearance/looks.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

double milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }
double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// Windows vanish while we look at them (Qt's short-lived helper windows).
int ignoreErrors(Display *, XErrorEvent *) { return 0; }

long peakKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    }
    throw std::runtime_error("no VmHWM for " + std::to_string(pid));
}

// CPU time of all the process's threads so far, from the scheduler's own
// nanosecond account: steadier than wall time for telling costs apart.
double cpuMilliseconds(pid_t pid)
{
    double total = 0;
    for (const auto &task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream schedstat(task.path() / "schedstat");
        double nanoseconds = 0;
        if (schedstat >> nanoseconds)
            total += nanoseconds / 1e6;
    }
    return total;
}

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] bool intersects(int ox, int oy, int ow, int oh) const
    {
        return ox < x + width && x < ox + ow && oy < y + height && y < oy + oh;
    }
};

class Connection {
public:
    Connection() : m_display(XOpenDisplay(nullptr))
    {
        if (m_display == nullptr)
            throw std::runtime_error("cannot open the X display");
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            throw std::runtime_error("the X server has no DAMAGE extension");
        int major = 0, minor = 0;
        if (!XTestQueryExtension(m_display, &error, &error, &major, &minor))
            throw std::runtime_error("the X server has no XTEST extension");
        XSetErrorHandler(ignoreErrors);
        XSelectInput(m_display, root(), SubstructureNotifyMask);
        XSync(m_display, False);
    }
    ~Connection() { XCloseDisplay(m_display); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    [[nodiscard]] Display *display() const noexcept { return m_display; }
    [[nodiscard]] Window root() const noexcept { return DefaultRootWindow(m_display); }
    [[nodiscard]] bool isDamage(const XEvent &event) const noexcept
    {
        return event.type == m_damageEvent + XDamageNotify;
    }

    // The next event, or nothing once the deadline has passed.
    std::optional<XEvent> next(Clock::time_point deadline)
    {
        while (XPending(m_display) == 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left <= 0ms)
                return std::nullopt;
            pollfd fd{ConnectionNumber(m_display), POLLIN, 0};
            poll(&fd, 1, static_cast<int>(left.count()) + 1);
        }
        XEvent event;
        XNextEvent(m_display, &event);
        return event;
    }

private:
    Display *m_display;
    int m_damageEvent = 0;
};

struct Started {
    pid_t pid = 0;
    Window window = 0;
    Damage damage = 0;
    Clock::duration toFirstFrame{};
    long peakKiB = 0;
    double cpuMs = 0;
};

Started start(Connection &x, const std::string &program)
{
    Display *display = x.display();
    std::set<Window> created;
    std::set<Window> mapped;
    std::vector<Damage> damages;

    const auto begin = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
        std::perror(program.c_str());
        _exit(127);
    }
    if (pid < 0)
        throw std::runtime_error("cannot fork");

    const auto deadline = begin + 30s;
    while (const std::optional<XEvent> event = x.next(deadline)) {
        if (event->type == CreateNotify && event->xcreatewindow.parent == x.root()) {
            // Watched from its creation, so that no paint can slip past.
            created.insert(event->xcreatewindow.window);
            damages.push_back(XDamageCreate(display, event->xcreatewindow.window, XDamageReportNonEmpty));
            XFlush(display);
        } else if (event->type == MapNotify && created.contains(event->xmap.window)) {
            mapped.insert(event->xmap.window);
        } else if (x.isDamage(*event)) {
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(*event);
            if (mapped.contains(damage.drawable)) {
                Started started;
                started.toFirstFrame = Clock::now() - begin;
                started.peakKiB = peakKiB(pid);
                started.cpuMs = cpuMilliseconds(pid);
                started.pid = pid;
                started.window = damage.drawable;
                started.damage = damage.damage;
                for (const Damage other : damages) {
                    if (other != damage.damage)
                        XDamageDestroy(display, other);
                }
                return started;
            }
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    throw std::runtime_error(program + " showed no painted window within 30 s");
}

void stop(Connection &x, const Started &started)
{
    XDamageDestroy(x.display(), started.damage);
    XSync(x.display(), False);
    kill(started.pid, SIGTERM);
    for (int i = 0; i < 200 && waitpid(started.pid, nullptr, WNOHANG) == 0; ++i)
        usleep(10000);
    if (waitpid(started.pid, nullptr, WNOHANG) == 0) {
        kill(started.pid, SIGKILL);
        waitpid(started.pid, nullptr, 0);
    }
    // Forget the events of the window that is gone.
    while (x.next(Clock::now())) {
    }
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double percentile(std::vector<double> values, double p)
{
    std::ranges::sort(values);
    const auto at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// One line per measure: min, median and max of each program, then the ratio
// of the medians.
void report(const char *name, const std::vector<double> &program, const std::vector<double> &baseline)
{
    const auto [programMin, programMax] = std::ranges::minmax(program);
    const auto [baselineMin, baselineMax] = std::ranges::minmax(baseline);
    std::printf("%s %.1f %.1f %.1f %.1f %.1f %.1f %.3f\n", name, programMin, median(program), programMax, baselineMin,
                median(baseline), baselineMax, median(program) / median(baseline));
}

int startup(int runs, const std::string &program, const std::string &baseline)
{
    Connection x;
    struct Samples {
        std::vector<double> ms, mib, cpu;
    } measured[2];
    const std::string programs[2] = {program, baseline};
    // Two unmeasured starts each bring both into the page cache.
    for (int i = 0; i < 2 * (runs + 2); ++i) {
        const int which = i % 2;
        const Started started = start(x, programs[which]);
        stop(x, started);
        if (i >= 4) {
            measured[which].ms.push_back(milliseconds(started.toFirstFrame));
            measured[which].mib.push_back(static_cast<double>(started.peakKiB) / 1024.0);
            measured[which].cpu.push_back(started.cpuMs);
        }
    }
    report("startup_ms", measured[0].ms, measured[1].ms);
    report("peak_mib", measured[0].mib, measured[1].mib);
    report("cpu_ms", measured[0].cpu, measured[1].cpu);
    return 0;
}

class Image {
public:
    Image(Display *display, Window window, const Rect &rect)
        : m_image(XGetImage(display, window, rect.x, rect.y, static_cast<unsigned>(rect.width),
                            static_cast<unsigned>(rect.height), AllPlanes, ZPixmap))
    {
        if (m_image == nullptr)
            throw std::runtime_error("cannot read the window's pixels");
    }
    ~Image() { XDestroyImage(m_image); }
    Image(const Image &) = delete;
    Image &operator=(const Image &) = delete;

    [[nodiscard]] int width() const noexcept { return m_image->width; }
    [[nodiscard]] int height() const noexcept { return m_image->height; }
    [[nodiscard]] unsigned long pixel(int x, int y) const { return XGetPixel(m_image, x, y); }

    [[nodiscard]] bool operator==(const Image &other) const
    {
        if (width() != other.width() || height() != other.height())
            return false;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                if (pixel(x, y) != other.pixel(x, y))
                    return false;
            }
        }
        return true;
    }

    // Where the colour 0xRRGGBB covers the window.
    [[nodiscard]] Rect bounds(unsigned long rgb) const
    {
        int left = width(), top = height(), right = -1, bottom = -1;
        for (int y = 0; y < height(); ++y) {
            for (int x = 0; x < width(); ++x) {
                if ((pixel(x, y) & 0xFFFFFF) == rgb) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (right < 0)
            throw std::runtime_error("colour not on screen");
        return {left, top, right - left + 1, bottom - top + 1};
    }

private:
    XImage *m_image;
};

Rect windowRect(Display *display, Window window)
{
    XWindowAttributes attributes;
    XGetWindowAttributes(display, window, &attributes);
    return {0, 0, attributes.width, attributes.height};
}

unsigned long rgb(forms::Bgr colour)
{
    return static_cast<unsigned long>(colour.red()) << 16 | static_cast<unsigned long>(colour.green()) << 8 |
           static_cast<unsigned long>(colour.blue());
}

forms::Bgr backOf(forms::ControlId id)
{
    for (const forms::ControlLook &look : mainwindow::appearance::kLooks) {
        if (look.id == id && look.back)
            return *look.back;
    }
    throw std::runtime_error("control without a back colour");
}

// Waits until the window has drawn nothing for a while.
void settle(Connection &x, Clock::duration quiet = 60ms)
{
    auto deadline = Clock::now() + quiet;
    while (const std::optional<XEvent> event = x.next(deadline)) {
        if (x.isDamage(*event)) {
            const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(*event);
            XDamageSubtract(x.display(), damage.damage, None, None);
            deadline = Clock::now() + quiet;
        }
    }
}

void key(Display *display, KeySym symbol, bool shift = false)
{
    const KeyCode shiftCode = XKeysymToKeycode(display, XK_Shift_L);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display, symbol);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent(display, shiftCode, False, CurrentTime);
}

int click(int count, const std::string &program)
{
    Connection x;
    Display *display = x.display();
    Started started = start(x, program);
    // Raw rectangles from here on: each says where the window drew.
    XDamageDestroy(display, started.damage);
    started.damage = XDamageCreate(display, started.window, XDamageReportRawRectangles);
    XSetInputFocus(display, started.window, RevertToParent, CurrentTime);
    settle(x, 300ms);

    const Image whole(display, started.window, windowRect(display, started.window));
    using namespace mainwindow::controls;
    const Rect button = whole.bounds(rgb(backOf(Cmd_Rechne)));
    const Rect result = whole.bounds(rgb(backOf(Tx_R)));
    XWarpPointer(display, None, started.window, 0, 0, 0, 0, button.x + button.width / 2, button.y + button.height / 2);

    std::vector<double> us;
    for (int i = 0; i < count; ++i) {
        // Back into the box, which selects its text, and a new temperature.
        key(display, XK_Tab, true);
        key(display, XK_Tab, true);
        for (const char c : std::to_string(10 + i % 50))
            key(display, XK_0 + static_cast<KeySym>(c - '0'));
        XFlush(display);
        settle(x);
        const Image before(display, started.window, result);

        const auto pressed = Clock::now();
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        std::optional<Clock::duration> latency;
        while (!latency) {
            const std::optional<XEvent> event = x.next(pressed + 5s);
            if (!event)
                throw std::runtime_error("the result did not change within 5 s");
            if (!x.isDamage(*event))
                continue;
            const auto &area = reinterpret_cast<const XDamageNotifyEvent &>(*event).area;
            if (result.intersects(area.x, area.y, area.width, area.height) &&
                !(Image(display, started.window, result) == before))
                latency = Clock::now() - pressed;
        }
        us.push_back(microseconds(*latency));
        settle(x);
    }
    stop(x, started);

    // The first click of a process also pays for what runs only once
    // (glyphs not drawn before, symbols bound lazily).
    std::printf("click_first_us %.0f\n", us.front());
    const std::vector<double> rest(us.begin() + 1, us.end());
    std::printf("click_us %.0f %.0f %.0f\n", median(rest), percentile(rest, 0.1), percentile(rest, 0.9));
    return 0;
}

int snapshot(const std::string &program, const std::string &file)
{
    Connection x;
    const Started started = start(x, program);
    const Image image(x.display(), started.window, windowRect(x.display(), started.window));
    stop(x, started);
    std::ofstream out(file, std::ios::binary);
    out << "P6\n" << image.width() << ' ' << image.height() << "\n255\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int xx = 0; xx < image.width(); ++xx) {
            const unsigned long p = image.pixel(xx, y);
            for (const int shift : {16, 8, 0})
                out.put(static_cast<char>(p >> shift & 0xFF));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 4 && args[0] == "startup")
            return startup(std::stoi(args[1]), args[2], args[3]);
        if (args.size() == 3 && args[0] == "click" && std::stoi(args[1]) >= 2)
            return click(std::stoi(args[1]), args[2]);
        if (args.size() == 3 && args[0] == "snapshot")
            return snapshot(args[1], args[2]);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "probe: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: probe startup RUNS PROGRAM BASELINE | click COUNT PROGRAM | snapshot PROGRAM FILE\n");
    return 2;
}
