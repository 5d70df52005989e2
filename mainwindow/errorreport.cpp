#include "mainwindow/errorreport.h"

#include "arithmetic/error.h"
#include "forms/accesserror.h"

#include <string_view>

namespace mainwindow {

namespace {

using arithmetic::ArithmeticErrorKind;
using arithmetic::ArithmeticOperation;

constexpr Bilingual kOverflow{u"Überlauf", u"Overflow"};
constexpr Bilingual kTypeMismatch{u"Keine Zahl", u"Not a number"};
constexpr Bilingual kFloatingPointFault{u"Gleitkommafehler", u"Floating-point fault"};
constexpr Bilingual kAccessFailed{u"Steuerelementzugriff fehlgeschlagen", u"Control access failed"};
constexpr Bilingual kOtherError{u"Fehler", u"Error"};

constexpr Bilingual kNumberOutOfRange{
    u"Die Zahl liegt außerhalb des Bereichs: Temperaturen sind ganze Zahlen von -32768 bis 32767.",
    u"The number is out of range: temperatures are whole numbers from -32768 to 32767."};
constexpr Bilingual kBelowFahrenheitRange{
    u"Temperaturen unter -32736 °F lassen sich nicht in °C umrechnen; erlaubt sind ganze Zahlen von -32736 bis "
    u"32767 °F.",
    u"Temperatures below -32736 °F cannot be converted to °C; whole numbers from -32736 to 32767 °F are accepted."};
constexpr Bilingual kOutsideFahrenheitRange{
    u"In °F läge die Temperatur außerhalb von -32768 bis 32767; umrechnen lassen sich ganze Zahlen von -18222 bis "
    u"18186 °C.",
    u"In °F the temperature would lie outside -32768 to 32767; whole numbers from -18222 to 18186 °C can be "
    u"converted."};
constexpr Bilingual kResistanceTooHigh{
    u"Der Widerstand übersteigt 32767 Ohm, was unter -31 °C (-24 °F) geschieht; Temperaturen sind ganze Zahlen von "
    u"-32768 bis 32767.",
    u"The resistance exceeds 32767 ohms, which happens below -31 °C (-24 °F); temperatures are whole numbers from "
    u"-32768 to 32767."};
constexpr Bilingual kNotANumber{
    u"Der Text ist keine Zahl: Temperaturen sind ganze Zahlen von -32768 bis 32767, etwa 25 oder -18.",
    u"The text is not a number: temperatures are whole numbers from -32768 to 32767, such as 25 or -18."};
constexpr Bilingual kPowerOutOfRange{
    u"Die Sensorformel verlässt von -273 bis -269 °C (-460 bis -452 °F) den Zahlenbereich; Temperaturen sind ganze "
    u"Zahlen von -32768 bis 32767.",
    u"The sensor formula leaves the range of numbers from -273 to -269 °C (-460 to -452 °F); temperatures are whole "
    u"numbers from -32768 to 32767."};

const Bilingual &explain(const arithmetic::ArithmeticError &error)
{
    switch (error.kind()) {
    case ArithmeticErrorKind::TypeMismatch:
        return kNotANumber;
    case ArithmeticErrorKind::FloatingPointFault:
        return kPowerOutOfRange;
    case ArithmeticErrorKind::Overflow:
        break;
    }
    switch (error.operation()) {
    case ArithmeticOperation::FahrenheitToCelsius:
        return kBelowFahrenheitRange;
    case ArithmeticOperation::CelsiusToFahrenheit:
        return kOutsideFahrenheitRange;
    case ArithmeticOperation::SensorResistance:
        return kResistanceTooHigh;
    case ArithmeticOperation::TextToValue:
    case ArithmeticOperation::RealToValue:
        break;
    }
    return kNumberOutOfRange;
}

const Bilingual &headline(ArithmeticErrorKind kind)
{
    switch (kind) {
    case ArithmeticErrorKind::Overflow:
        return kOverflow;
    case ArithmeticErrorKind::TypeMismatch:
        return kTypeMismatch;
    case ArithmeticErrorKind::FloatingPointFault:
        return kFloatingPointFault;
    }
    return kOtherError;
}

std::u16string fromAscii(std::string_view text) { return {text.begin(), text.end()}; }

} // namespace

std::u16string describeError(const std::exception &error, Language language)
{
    std::u16string text;
    std::u16string detail;
    if (const auto *arithmeticError = dynamic_cast<const arithmetic::ArithmeticError *>(&error)) {
        text = headline(arithmeticError->kind()).in(language);
        detail = explain(*arithmeticError).in(language);
    } else if (const auto *accessError = dynamic_cast<const forms::AccessError *>(&error)) {
        text = kAccessFailed.in(language);
        const std::u16string control = fromAscii(accessError->controlName()) + u" ("
            + fromAscii(forms::kindName(accessError->kind())) + u")";
        const std::u16string operation = fromAscii(forms::operationName(accessError->operation()));
        detail = language == Language::German
            ? u"Der Zugriff \u201E" + operation + u"\u201C auf " + control + u" ist fehlgeschlagen."
            : u"The access \u201C" + operation + u"\u201D to " + control + u" failed.";
    } else {
        text = kOtherError.in(language);
        detail = fromAscii(error.what());
    }
    return text + u'\n' + detail;
}

} // namespace mainwindow
