#pragma once

// The window's two text sets, as two columns of one table. Celsius goes with
// German, Fahrenheit with English: the set written follows the unit just
// chosen, not the user's locale.

#include "forms/definition.h"
#include "mainwindow/controls.h"

#include <array>
#include <string_view>

namespace mainwindow {

enum class Language { German, English };

enum class Property { Caption, ToolTipText };

// One text in both languages.
struct Bilingual {
    std::u16string_view german;
    std::u16string_view english;

    [[nodiscard]] constexpr std::u16string_view in(Language language) const noexcept
    {
        return language == Language::German ? german : english;
    }
};

struct LanguageText {
    forms::ControlId control;
    Property property;
    Bilingual text;
};

// In the order the unit handlers write them.
inline constexpr std::array<LanguageText, 6> kLanguageTexts{{
    {controls::Label_Temp, Property::Caption, {u"Temperatur / °C", u"Temperature / °F"}},
    {controls::Label_R, Property::Caption, {u"Sensorwert R/Ohm", u"Sensorvalue R/Ohm"}},
    {controls::Cmd_Rechne, Property::Caption, {u"Berechnen", u"Calculate"}},
    {controls::Cmd_Rechne, Property::ToolTipText, {u"berechne Widerstand", u"calculate resistance"}},
    {controls::Tx_Temp, Property::ToolTipText, {u"Temperatur Eingabe", u"solicited input"}},
    {controls::Tx_R, Property::ToolTipText, {u"Ausgabe Sensorwert", u"value of resistance"}},
}};

// One property's text in one language, for the window's initial state.
[[nodiscard]] consteval std::u16string_view textIn(Language language, forms::ControlId control, Property property)
{
    for (const LanguageText &row : kLanguageTexts) {
        if (row.control == control && row.property == property)
            return row.text.in(language);
    }
    throw "no such text";
}

} // namespace mainwindow
