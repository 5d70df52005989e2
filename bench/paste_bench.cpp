// A paste of N characters into the temperature box, as a user makes it:
// the text on the clipboard, Ctrl+V in the focused box. Prints the time
// from the key to the repainted window, the longest repaint of the box
// afterwards, the processor time the window takes while it sits idle with
// the focus in the box (the cursor blinking), and the resident memory.
//   paste_bench N [plain | validated] [external]
// "plain" pastes into a bare QLineEdit with no length limit instead, as a
// yardstick for what the box's limit spares; "validated" into a bare one
// whose only limit is a validator of the box's capacity, which Qt asks after
// it has taken the paste in: what measuring the clipboard first spares the
// box. "external" leaves the
// clipboard to another program that already holds N characters on it
// (xclip, say), so that the paste includes fetching them from the X server.

#include "forms/textlimit.h"
#include "mainwindow/controls.h"
#include "mainwindow/window.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QValidator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>

namespace {

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    }
    return -1;
}

class CapacityValidator final : public QValidator {
public:
    State validate(QString &text, int &) const override
    {
        return text.size() <= static_cast<qsizetype>(forms::kTextBoxCapacity) ? Acceptable : Invalid;
    }
};

// Runs the event loop for this long: timers, blinks and repaints included.
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: paste_bench N [plain | validated] [external]\n");
        return 2;
    }
    const auto length = static_cast<qsizetype>(std::strtoll(argv[1], nullptr, 10));
    bool plain = false;
    bool validated = false;
    bool external = false;
    for (int i = 2; i < argc; ++i) {
        plain = plain || qstrcmp(argv[i], "plain") == 0;
        validated = validated || qstrcmp(argv[i], "validated") == 0;
        external = external || qstrcmp(argv[i], "external") == 0;
    }

    std::unique_ptr<mainwindow::Window> window;
    std::unique_ptr<QLineEdit> bare;
    CapacityValidator capacity;
    QLineEdit *box = nullptr;
    QWidget *top = nullptr;
    if (plain || validated) {
        bare = std::make_unique<QLineEdit>();
        bare->setMaxLength(std::numeric_limits<int>::max());
        if (validated)
            bare->setValidator(&capacity);
        bare->setAlignment(Qt::AlignCenter);
        bare->resize(137, 24);
        box = bare.get();
        top = bare.get();
    } else {
        window = std::make_unique<mainwindow::Window>();
        box = qobject_cast<QLineEdit *>(window->form().widget(mainwindow::controls::Tx_Temp));
        top = &window->form().window();
    }
    top->show();
    top->activateWindow();
    box->setFocus();
    runFor(500);

    if (!external)
        QApplication::clipboard()->setText(QString(length, u'7'));
    runFor(200);
    const long before = residentKiB();

    box->selectAll();
    QElapsedTimer clock;
    clock.start();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
    QApplication::sendEvent(box, &press);
    QApplication::processEvents();
    top->repaint();
    const double pasteMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;

    // A refusal shows its report; it is read and dismissed, as a user would.
    // The validated line edit refuses without one.
    bool refused = validated && box->text().size() < length;
    for (auto *report : top->findChildren<QMessageBox *>()) {
        refused = refused || report->isVisible();
        report->accept();
    }
    box->setFocus();
    runFor(300);

    double longestFrameMs = 0;
    for (int i = 0; i < 5; ++i) {
        clock.restart();
        box->repaint();
        longestFrameMs = std::max(longestFrameMs, static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }

    const int idleMs = 4000;
    const double cpuBefore = processSeconds();
    runFor(idleMs);
    const double idlePercent = (processSeconds() - cpuBefore) / (idleMs / 1000.0) * 100.0;

    std::printf("%-9s %-8s %10lld %8s %12.2f %12.2f %10.1f %10ld %10ld\n",
                plain       ? "plain"
                : validated ? "validated"
                            : "box",
                external ? "external" : "own", static_cast<long long>(length), refused ? "refused" : "kept", pasteMs,
                longestFrameMs, idlePercent, before, residentKiB());
    std::printf("# box holds %lld characters\n", static_cast<long long>(box->text().size()));
    return 0;
}
