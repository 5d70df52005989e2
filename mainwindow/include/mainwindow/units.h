#pragma once

// The two temperature units, one row each: the option button that chooses
// it, the language its texts are in, and the conversion of a number in the
// other unit into it. Celsius is chosen at start.

#include "arithmetic/thermistor.h"
#include "arithmetic/value.h"
#include "forms/form.h"
#include "mainwindow/controls.h"
#include "mainwindow/language.h"

namespace mainwindow {

struct Unit {
    forms::ControlId option;
    Language language;
    arithmetic::Value (*fromOther)(arithmetic::Value);

    friend constexpr bool operator==(const Unit &, const Unit &) = default;
};

inline constexpr Unit kCelsius{controls::Option_C, Language::German, &arithmetic::FahrenheitToCelsius};
inline constexpr Unit kFahrenheit{controls::Option_F, Language::English, &arithmetic::CelsiusToFahrenheit};

// The unit in force, as the option buttons hold it; only Celsius's button is
// asked.
[[nodiscard]] inline const Unit &unitInForce(forms::Form &form)
{
    return form.control(kCelsius.option).readValue() ? kCelsius : kFahrenheit;
}

} // namespace mainwindow
