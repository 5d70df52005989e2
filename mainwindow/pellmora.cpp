#include "mainwindow/pellmora.h"

#include "arithmetic/text.h"
#include "arithmetic/thermistor.h"
#include "mainwindow/controls.h"
#include "mainwindow/language.h"

namespace mainwindow {

using arithmetic::SensorResistance;
using arithmetic::TextToValue;
using arithmetic::ValueToText;
using controls::Tx_R;
using controls::Tx_Temp;

// Every access below takes its control afresh and lets go of it, and of
// the text it read or built, at the end of its statement.

void Pellmora::Cmd_Rechne_Click()
{
    m_stored.Temp = TextToValue(m_form.control(Tx_Temp).readText(), m_form.decimalSeparator());
    if (unitInForce(m_form) != kCelsius)
        m_stored.Temp = kCelsius.fromOther(m_stored.Temp);
    m_stored.R = SensorResistance(m_stored.Temp);
    m_form.control(Tx_R).writeText(ValueToText(m_stored.R));
}

void Pellmora::mnExit_Click() { m_form.unload(); }

void Pellmora::Option_C_Click() { choose(kCelsius); }

void Pellmora::Option_F_Click() { choose(kFahrenheit); }

// The number in the box is always taken to be in the other unit: nothing
// here asks which unit was in force before.
void Pellmora::choose(const Unit &unit)
{
    for (const LanguageText &row : kLanguageTexts) {
        forms::Control &control = m_form.control(row.control);
        if (row.property == Property::Caption)
            control.writeCaption(row.text.in(unit.language));
        else
            control.writeToolTipText(row.text.in(unit.language));
    }
    m_stored.Temp = TextToValue(m_form.control(Tx_Temp).readText(), m_form.decimalSeparator());
    m_stored.Temp = unit.fromOther(m_stored.Temp);
    m_form.control(Tx_Temp).writeText(ValueToText(m_stored.Temp));
}

} // namespace mainwindow
