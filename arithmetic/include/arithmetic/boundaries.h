#pragma once

// Where the operations fail, found by running them rather than written down:
// SensorResistance on every 16-bit argument, a Fahrenheit temperature as the
// Calculate command takes it (through FahrenheitToCelsius), and both scale
// conversions. Each failure set is one run of consecutive values, so its
// lowest and highest member describe it.

#include "arithmetic/value.h"

#include <limits>

namespace arithmetic {

struct Range {
    Value lowest = std::numeric_limits<Value>::max();
    Value highest = std::numeric_limits<Value>::min();

    void add(Value value) noexcept
    {
        if (value < lowest)
            lowest = value;
        if (value > highest)
            highest = value;
    }

    [[nodiscard]] bool contains(Value value) const noexcept { return value >= lowest && value <= highest; }

    friend bool operator==(const Range &, const Range &) = default;
};

// Where the Calculate command fails for a temperature typed in one unit.
struct Failures {
    Range tooHigh; // SensorResistance: Overflow
    Range fault; // SensorResistance: FloatingPointFault
    Range any; // any step

    // From here on every warmer temperature gives a resistance.
    [[nodiscard]] Value computedFrom() const noexcept { return static_cast<Value>(any.highest + 1); }
};

struct Boundaries {
    Failures celsius;
    Failures fahrenheit;
    Range convertibleF; // FahrenheitToCelsius succeeds
    Range convertibleC; // CelsiusToFahrenheit succeeds
};

// Runs the operations over the whole 16-bit range: a few milliseconds, so a
// caller that needs the result more than once keeps it.
[[nodiscard]] Boundaries sweep();

} // namespace arithmetic
