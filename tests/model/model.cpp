#include "model.h"

#include "arithmetic/error.h"
#include "arithmetic/thermistor.h"
#include "testsupport/reference.h"

#include <string>

namespace model {

namespace {

using arithmetic::ArithmeticErrorKind;
using arithmetic::Value;

const Texts kGerman{u"Temperatur / °C",     u"Sensorwert R/Ohm",   u"Berechnen",
                    u"berechne Widerstand", u"Temperatur Eingabe", u"Ausgabe Sensorwert"};
const Texts kEnglish{u"Temperature / °F",     u"Sensorvalue R/Ohm", u"Calculate",
                     u"calculate resistance", u"solicited input",   u"value of resistance"};

std::u16string headline(ArithmeticErrorKind kind, Unit unit)
{
    const bool german = unit == Unit::Celsius;
    switch (kind) {
    case ArithmeticErrorKind::Overflow:
        return german ? u"Überlauf" : u"Overflow";
    case ArithmeticErrorKind::TypeMismatch:
        return german ? u"Keine Zahl" : u"Not a number";
    case ArithmeticErrorKind::FloatingPointFault:
        return german ? u"Gleitkommafehler" : u"Floating-point fault";
    }
    return u"?";
}

std::u16string digits(Value value)
{
    const std::string narrow = std::to_string(value);
    return {narrow.begin(), narrow.end()};
}

// A formula's result, or the kind it fails with.
struct Result {
    std::optional<Value> value;
    ArithmeticErrorKind error = ArithmeticErrorKind::Overflow;
};

Result evaluate(Value (*formula)(Value), Value argument)
{
    try {
        return {.value = formula(argument)};
    } catch (const arithmetic::ArithmeticError &error) {
        return {.value = std::nullopt, .error = error.kind()};
    }
}

std::string narrow(const std::optional<std::u16string> &text)
{
    return text ? "\"" + reference::escaped(*text) + "\"" : "none";
}

std::string unitName(const std::optional<Unit> &unit)
{
    if (!unit)
        return "none or both";
    return *unit == Unit::Celsius ? "°C" : "°F";
}

} // namespace

std::string differences(const View &expected, const View &actual)
{
    std::string out;
    const auto field = [&](const char *name, const std::string &want, const std::string &got) {
        if (want != got)
            out += std::string("  ") + name + ": expected " + want + ", window " + got + "\n";
    };
    const auto text = [&](const char *name, const std::u16string &want, const std::u16string &got) {
        field(name, narrow(want), narrow(got));
    };
    text("Tx_Temp", expected.temperatureBox, actual.temperatureBox);
    text("Tx_R", expected.resistanceBox, actual.resistanceBox);
    text("Label_Temp", expected.texts.temperatureLabel, actual.texts.temperatureLabel);
    text("Label_R", expected.texts.resistanceLabel, actual.texts.resistanceLabel);
    text("Cmd_Rechne caption", expected.texts.calculateCaption, actual.texts.calculateCaption);
    text("Cmd_Rechne tooltip", expected.texts.calculateTip, actual.texts.calculateTip);
    text("Tx_Temp tooltip", expected.texts.temperatureTip, actual.texts.temperatureTip);
    text("Tx_R tooltip", expected.texts.resistanceTip, actual.texts.resistanceTip);
    field("unit", unitName(expected.unit), unitName(actual.unit));
    field("Temp", std::to_string(expected.temp), std::to_string(actual.temp));
    field("R", std::to_string(expected.r), std::to_string(actual.r));
    field("error box", narrow(expected.error), narrow(actual.error));
    return out;
}

std::string describe(const Action &action)
{
    const std::string text = "\"" + reference::escaped(action.text) + "\"";
    switch (action.kind) {
    case Action::Kind::Type:
        return "type " + text;
    case Action::Kind::Append:
        return "append " + text;
    case Action::Kind::Paste:
        return "paste " + text;
    case Action::Kind::Calculate:
        return "calculate";
    case Action::Kind::Choose:
        return "choose " + unitName(action.unit);
    case Action::Kind::Dismiss:
        switch (action.dismissal) {
        case Action::Dismissal::ReturnKey:
            return "dismiss (Return)";
        case Action::Dismissal::EscapeKey:
            return "dismiss (Escape)";
        case Action::Dismissal::OkButton:
            return "dismiss (OK)";
        }
    }
    return "?";
}

Model::Model(char16_t separator) : m_separator(separator)
{
    m_view.temperatureBox = u"0";
    m_view.resistanceBox = u"0";
    m_view.texts = kGerman;
    m_view.unit = Unit::Celsius;
}

bool Model::accepts(const Action &action) const noexcept
{
    return m_view.error.has_value() == (action.kind == Action::Kind::Dismiss);
}

void Model::apply(const Action &action)
{
    switch (action.kind) {
    case Action::Kind::Type:
    case Action::Kind::Paste:
        m_view.temperatureBox = action.text;
        break;
    case Action::Kind::Append:
        m_view.temperatureBox += action.text;
        break;
    case Action::Kind::Calculate:
        calculate();
        break;
    case Action::Kind::Choose:
        choose(action.unit);
        break;
    case Action::Kind::Dismiss:
        m_view.error.reset();
        break;
    }
}

// Each step either succeeds or shows its error and ends the command; what
// was stored before the failing step stays stored.
void Model::calculate()
{
    const reference::Reading read = reference::readNumber(m_view.temperatureBox, m_separator);
    if (!read.value) {
        m_view.error = headline(read.error, *m_view.unit);
        return;
    }
    m_view.temp = *read.value;
    if (m_view.unit == Unit::Fahrenheit) {
        const Result celsius = evaluate(&arithmetic::FahrenheitToCelsius, m_view.temp);
        if (!celsius.value) {
            m_view.error = headline(celsius.error, *m_view.unit);
            return;
        }
        m_view.temp = *celsius.value;
    }
    const Result resistance = evaluate(&arithmetic::SensorResistance, m_view.temp);
    if (!resistance.value) {
        m_view.error = headline(resistance.error, *m_view.unit);
        return;
    }
    m_view.r = *resistance.value;
    m_view.resistanceBox = digits(m_view.r);
}

// The texts change before anything can fail; the box's number is taken to
// be in the other unit.
void Model::choose(Unit unit)
{
    if (m_view.unit == unit)
        return;
    m_view.unit = unit;
    m_view.texts = unit == Unit::Celsius ? kGerman : kEnglish;
    const reference::Reading read = reference::readNumber(m_view.temperatureBox, m_separator);
    if (!read.value) {
        m_view.error = headline(read.error, unit);
        return;
    }
    m_view.temp = *read.value;
    const Result converted = evaluate(
        unit == Unit::Celsius ? &arithmetic::FahrenheitToCelsius : &arithmetic::CelsiusToFahrenheit, m_view.temp);
    if (!converted.value) {
        m_view.error = headline(converted.error, unit);
        return;
    }
    m_view.temp = *converted.value;
    m_view.temperatureBox = digits(m_view.temp);
}

} // namespace model
