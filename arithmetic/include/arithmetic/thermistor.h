#pragma once

// The sensor's formulas. Every one computes in IEEE doubles, rounding to
// nearest, and tests the exception flags invalid, division by zero and
// overflow at fixed check points; underflow and inexact are not faults.

#include "arithmetic/value.h"

namespace arithmetic {

// Fahrenheit degrees per Celsius degree: the double nearest to 1.8.
inline constexpr double kDegreesFPerC = 1.8;
inline constexpr Value kFahrenheitOffset = 32;

// The sensor's curve is fitted with a Kelvin offset of 273.5 (not 273.15)
// and a power base of 2.718 (not e); results depend on both. The reference
// absolute temperature equals the offset, so the reference point is 0 °C.
inline constexpr double kKelvinOffset = 273.5;
inline constexpr double kPowerBase = 2.718;
inline constexpr double kBeta = 3589.0;
inline constexpr double kResistanceAtZero = 6064.0;

// Rounds to the nearest whole number, halfway cases to the even one.
// Overflow when that lies outside -32768..32767; also for an infinity or a
// NaN, which no caller passes because a check point stops them first.
[[nodiscard]] Value RealToValue(double r);

// (t - 32) / 1.8, rounded. The subtraction is 16-bit and overflows for t
// below -32736 although the quotient would fit.
[[nodiscard]] Value FahrenheitToCelsius(Value t);

// t * 1.8 + 32, rounded, wholly in doubles: Overflow only when the result
// leaves the 16-bit range (t outside -18222..18186).
[[nodiscard]] Value CelsiusToFahrenheit(Value t);

// The beta equation R0 * b^(B * (1/(T + K) - 1/K)) in ohms for T in °C.
// FloatingPointFault for T in -273..-269, where the power leaves the double
// range; Overflow for T in -268..-32, where the resistance exceeds 32767.
[[nodiscard]] Value SensorResistance(Value t);

} // namespace arithmetic
