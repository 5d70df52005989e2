// What a click on Cmd_Rechne costs inside the program, piece by piece: the
// command itself and the repaints that bring its result on screen. Runs on
// Qt's offscreen platform, so the figures hold the toolkit's work without
// the X server's.

#include "mainwindow/controls.h"
#include "mainwindow/window.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace {

using namespace mainwindow::controls;

std::unique_ptr<mainwindow::Window> window;

QWidget *control(forms::ControlId id) { return window->form().widget(id); }

// The command with a new number each time, as a user would type it; setting
// the box's text is part of the figure.
void Calculate(benchmark::State &state)
{
    auto *box = qobject_cast<QLineEdit *>(control(Tx_Temp));
    auto *button = qobject_cast<QPushButton *>(control(Cmd_Rechne));
    const QString temperatures[] = {QStringLiteral("20"), QStringLiteral("25")};
    int i = 0;
    for (auto _ : state) {
        box->setText(temperatures[i ^= 1]);
        button->click();
    }
}

// Synchronous repaints, each painting what lies under the widget too.
void Repaint(benchmark::State &state, forms::ControlId id)
{
    QWidget *widget = control(id);
    for (auto _ : state)
        widget->repaint();
}

void RepaintResult(benchmark::State &state) { Repaint(state, Tx_R); }
void RepaintButton(benchmark::State &state) { Repaint(state, Cmd_Rechne); }
void RepaintBox(benchmark::State &state) { Repaint(state, Tx_Temp); }

} // namespace

BENCHMARK(Calculate);
BENCHMARK(RepaintResult);
BENCHMARK(RepaintButton);
BENCHMARK(RepaintBox);

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    window = std::make_unique<mainwindow::Window>();
    window->show();
    QApplication::processEvents();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.reset();
    return 0;
}
