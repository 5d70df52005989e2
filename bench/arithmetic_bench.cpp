// Nanoseconds per call of the arithmetic the window runs on every command.

#include "arithmetic/text.h"
#include "arithmetic/thermistor.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using arithmetic::Value;

// Arguments walk a range so that no single value's path is learned.
template <Value (*Formula)(Value)>
void walk(benchmark::State &state, int low, int high)
{
    int t = low;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Formula(static_cast<Value>(t)));
        t = t == high ? low : t + 1;
    }
}

void SensorResistance(benchmark::State &state) { walk<&arithmetic::SensorResistance>(state, -31, 691); }
void FahrenheitToCelsius(benchmark::State &state) { walk<&arithmetic::FahrenheitToCelsius>(state, -32736, 32767); }
void CelsiusToFahrenheit(benchmark::State &state) { walk<&arithmetic::CelsiusToFahrenheit>(state, -18222, 18186); }

void read(benchmark::State &state, const std::u16string &text)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(text.data());
        benchmark::DoNotOptimize(arithmetic::TextToValue(text, u'.'));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size() * sizeof(char16_t)));
}

void TextToValueShort(benchmark::State &state) { read(state, u"25"); }
void TextToValueTypical(benchmark::State &state) { read(state, u" -24.5 "); }

// A fraction of the given length, whose last digit decides the rounding.
void TextToValueLong(benchmark::State &state)
{
    read(state, u"2.5" + std::u16string(static_cast<std::size_t>(state.range(0)), u'0') + u"1");
}

void ValueToText(benchmark::State &state)
{
    int v = -32768;
    for (auto _ : state) {
        benchmark::DoNotOptimize(arithmetic::ValueToText(static_cast<Value>(v)));
        v = v == 32767 ? -32768 : v + 1;
    }
}

} // namespace

BENCHMARK(SensorResistance);
BENCHMARK(FahrenheitToCelsius);
BENCHMARK(CelsiusToFahrenheit);
BENCHMARK(TextToValueShort);
BENCHMARK(TextToValueTypical);
BENCHMARK(TextToValueLong)->Arg(64)->Arg(4096)->Arg(1 << 20);
BENCHMARK(ValueToText);

BENCHMARK_MAIN();
