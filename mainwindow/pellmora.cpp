#include "mainwindow/pellmora.h"

#include "arithmetic/text.h"
#include "arithmetic/thermistor.h"
#include "mainwindow/controls.h"

namespace mainwindow {

using namespace arithmetic;
using namespace controls;

// Every access below takes its control afresh and lets go of it, and of
// the text it read or built, at the end of its statement.

void Pellmora::Cmd_Rechne_Click()
{
    m_stored.Temp = TextToValue(m_form.control(Tx_Temp).readText(), m_form.decimalSeparator());
    const bool celsius = m_form.control(Option_C).readValue();
    if (!celsius)
        m_stored.Temp = FahrenheitToCelsius(m_stored.Temp);
    m_stored.R = SensorResistance(m_stored.Temp);
    m_form.control(Tx_R).writeText(ValueToText(m_stored.R));
}

void Pellmora::mnExit_Click() { m_form.unload(); }

void Pellmora::Option_C_Click() { chooseUnit(Language::German, &FahrenheitToCelsius); }

void Pellmora::Option_F_Click() { chooseUnit(Language::English, &CelsiusToFahrenheit); }

// The number in the box is always taken to be in the other unit: nothing
// here asks which unit was in force before.
void Pellmora::chooseUnit(Language language, Conversion toNewUnit)
{
    for (const LanguageText &row : kLanguageTexts) {
        forms::Control &control = m_form.control(row.control);
        if (row.property == Property::Caption)
            control.writeCaption(row.text.in(language));
        else
            control.writeToolTipText(row.text.in(language));
    }
    m_stored.Temp = TextToValue(m_form.control(Tx_Temp).readText(), m_form.decimalSeparator());
    m_stored.Temp = toNewUnit(m_stored.Temp);
    m_form.control(Tx_Temp).writeText(ValueToText(m_stored.Temp));
}

} // namespace mainwindow
