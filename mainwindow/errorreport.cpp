#include "mainwindow/errorreport.h"

#include "arithmetic/boundaries.h"
#include "arithmetic/error.h"
#include "arithmetic/text.h"
#include "arithmetic/value.h"
#include "forms/accesserror.h"
#include "forms/unknownerror.h"

#include <initializer_list>
#include <limits>
#include <string_view>

namespace mainwindow {

namespace {

using arithmetic::ArithmeticErrorKind;
using arithmetic::ArithmeticOperation;
using arithmetic::Value;

constexpr Value kLowest = std::numeric_limits<Value>::min();
constexpr Value kHighest = std::numeric_limits<Value>::max();

constexpr Bilingual kOverflow{u"Überlauf", u"Overflow"};
constexpr Bilingual kTypeMismatch{u"Keine Zahl", u"Not a number"};
constexpr Bilingual kFloatingPointFault{u"Gleitkommafehler", u"Floating-point fault"};
constexpr Bilingual kAccessFailed{u"Steuerelementzugriff fehlgeschlagen", u"Control access failed"};
constexpr Bilingual kOtherError{u"Fehler", u"Error"};

// The explanations are patterns: %1 to %9 stand for numbers that come from
// the arithmetic itself (so that no text states a boundary the operations do
// not have), the user's decimal separator and names. Both columns take the
// same arguments; each names the unit of its own language first, since the
// language follows the unit in force.

// %1..%2: the 16-bit range; %3: the decimal separator; %4: a half;
// %5: what it is read as.
constexpr Bilingual kNumberOutOfRange{
    u"Die Zahl liegt außerhalb von %1 bis %2: Temperaturen sind ganze Zahlen in diesem Bereich, und eine Zahl mit "
    u"Nachkommastellen nach \u201E%3\u201C wird auf die nächste ganze Zahl gerundet, eine Hälfte auf die gerade "
    u"(%4 wird zu %5).",
    u"The number lies outside %1 to %2: temperatures are whole numbers in this range, and a number with a decimal "
    u"part after \u201C%3\u201D is rounded to the nearest whole number, a half to the even one (%4 becomes %5)."};
constexpr Bilingual kNotANumber{
    u"Der Text ist keine Zahl: Temperaturen sind ganze Zahlen von %1 bis %2, etwa 25 oder -18, und eine Zahl mit "
    u"Nachkommastellen nach \u201E%3\u201C wird auf die nächste ganze Zahl gerundet, eine Hälfte auf die gerade "
    u"(%4 wird zu %5).",
    u"The text is not a number: temperatures are whole numbers from %1 to %2, such as 25 or -18, and a number with a "
    u"decimal part after \u201C%3\u201D is rounded to the nearest whole number, a half to the even one (%4 becomes "
    u"%5)."};
// %1: the coldest Fahrenheit temperature that converts; %2: the warmest.
constexpr Bilingual kBelowFahrenheitRange{
    u"Die Temperatur liegt unter %1 °F; in °C umrechnen lassen sich nur %1 bis %2 °F (auf ganze Grad gerundet).",
    u"The temperature is below %1 °F; only %1 to %2 °F (rounded to whole degrees) can be converted to °C."};
// %1..%2: the 16-bit range; %3..%4: the Celsius temperatures that convert.
constexpr Bilingual kOutsideFahrenheitRange{
    u"In °F läge die Temperatur außerhalb von %1 bis %2; in °F umrechnen lassen sich nur %3 bis %4 °C (auf ganze "
    u"Grad gerundet).",
    u"In °F the temperature would lie outside %1 to %2; only %3 to %4 °C (rounded to whole degrees) can be converted "
    u"to °F."};
// %1: the largest resistance; %2..%3 and %4..%5: where it is exceeded, in °C
// and as typed in °F; %6 and %7: from where on every temperature gives one.
constexpr Bilingual kResistanceTooHigh{
    u"Der Widerstand übersteigt %1 Ohm: das tut er von %2 bis %3 °C (%4 bis %5 °F); berechnen lässt er sich ab %6 °C "
    u"(%7 °F) aufwärts.",
    u"The resistance exceeds %1 ohms: it does so from %4 to %5 °F (%2 to %3 °C), and can be computed from %7 °F "
    u"(%6 °C) upward."};
// %1..%2 and %3..%4: where the power leaves the double range, in °C and as
// typed in °F.
constexpr Bilingual kPowerOutOfRange{
    u"Die Sensorformel übersteigt für %1 bis %2 °C (%3 bis %4 °F) den Bereich der Gleitkommazahlen.",
    u"The sensor formula exceeds the range of floating-point numbers for %3 to %4 °F (%1 to %2 °C)."};
// For an arithmetic error that no handler meets: one the operations cannot
// raise for a 16-bit argument, or one of RealToValue, which only formulas of
// their own would call.
constexpr Bilingual kCalculationFailed{u"Eine Rechnung ist fehlgeschlagen.", u"A calculation failed."};
// %1: the operation; %2: the control's name; %3: its kind.
constexpr Bilingual kAccessDetail{u"Der Zugriff \u201E%1\u201C auf %2 (%3) ist fehlgeschlagen.",
                                  u"The access \u201C%1\u201D to %2 (%3) failed."};
constexpr Bilingual kUnknownDetail{u"Ein Fehler unbekannter Art ist aufgetreten.",
                                   u"An error of unknown type occurred."};
// %1: the error's own message, which is not translated.
constexpr Bilingual kOtherDetail{u"Ein unerwarteter Fehler ist aufgetreten: \u201E%1\u201C.",
                                 u"An unexpected error occurred: \u201C%1\u201D."};

// The runtime names operations and control kinds in English; the German
// names are written here.
constexpr std::u16string_view germanName(forms::Operation operation) noexcept
{
    using forms::Operation;
    switch (operation) {
    case Operation::ReadText: return u"Text lesen";
    case Operation::WriteText: return u"Text schreiben";
    case Operation::ReadValue: return u"Wert lesen";
    case Operation::WriteCaption: return u"Beschriftung schreiben";
    case Operation::WriteToolTipText: return u"Hinweistext schreiben";
    case Operation::Unload: return u"Entladen";
    }
    return u"Zugriff";
}

constexpr std::u16string_view germanName(forms::ControlKind kind) noexcept
{
    using forms::ControlKind;
    switch (kind) {
    case ControlKind::Form: return u"Formular";
    case ControlKind::CommandButton: return u"Befehlsschaltfläche";
    case ControlKind::TextBox: return u"Textfeld";
    case ControlKind::Label: return u"Bezeichnungsfeld";
    case ControlKind::Menu: return u"Menü";
    case ControlKind::MenuEntry: return u"Menüeintrag";
    case ControlKind::OptionButton: return u"Optionsfeld";
    case ControlKind::Frame: return u"Rahmen";
    case ControlKind::PictureBox: return u"Bildfeld";
    }
    return u"Steuerelement";
}

// Replaces %1 to %9 by the arguments.
std::u16string fill(std::u16string_view pattern, std::initializer_list<std::u16string_view> arguments)
{
    std::u16string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] >= u'1' && pattern[i + 1] <= u'9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - u'1');
            if (index < arguments.size())
                text += arguments.begin()[index];
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::u16string number(Value value) { return arithmetic::ValueToText(value); }

std::u16string fromAscii(std::string_view text) { return {text.begin(), text.end()}; }

std::u16string nameIn(Language language, forms::Operation operation)
{
    return language == Language::German ? std::u16string(germanName(operation))
                                        : fromAscii(forms::operationName(operation));
}

std::u16string nameIn(Language language, forms::ControlKind kind)
{
    return language == Language::German ? std::u16string(germanName(kind)) : fromAscii(forms::kindName(kind));
}

const arithmetic::Boundaries &boundaries()
{
    static const arithmetic::Boundaries found = arithmetic::sweep();
    return found;
}

// What the box accepts: %1..%5 of the texts about reading a number.
std::u16string readingExplained(const Bilingual &pattern, Language language, char16_t decimalSeparator)
{
    const std::u16string separator(1, decimalSeparator);
    const std::u16string half = u"24" + separator + u"5";
    return fill(pattern.in(language), {number(kLowest), number(kHighest), separator, half,
                                       number(arithmetic::TextToValue(half, decimalSeparator))});
}

std::u16string explain(const arithmetic::ArithmeticError &error, Language language, char16_t decimalSeparator)
{
    if (error.kind() == ArithmeticErrorKind::TypeMismatch)
        return readingExplained(kNotANumber, language, decimalSeparator);
    if (error.kind() == ArithmeticErrorKind::FloatingPointFault) {
        if (error.operation() != ArithmeticOperation::SensorResistance)
            return std::u16string(kCalculationFailed.in(language));
        const arithmetic::Boundaries &b = boundaries();
        return fill(kPowerOutOfRange.in(language),
                    {number(b.celsius.fault.lowest), number(b.celsius.fault.highest),
                     number(b.fahrenheit.fault.lowest), number(b.fahrenheit.fault.highest)});
    }
    switch (error.operation()) {
    case ArithmeticOperation::TextToValue:
        return readingExplained(kNumberOutOfRange, language, decimalSeparator);
    case ArithmeticOperation::FahrenheitToCelsius: {
        const arithmetic::Range &convertible = boundaries().convertibleF;
        return fill(kBelowFahrenheitRange.in(language), {number(convertible.lowest), number(convertible.highest)});
    }
    case ArithmeticOperation::CelsiusToFahrenheit: {
        const arithmetic::Range &convertible = boundaries().convertibleC;
        return fill(kOutsideFahrenheitRange.in(language), {number(kLowest), number(kHighest),
                                                           number(convertible.lowest), number(convertible.highest)});
    }
    case ArithmeticOperation::SensorResistance: {
        const arithmetic::Boundaries &b = boundaries();
        return fill(kResistanceTooHigh.in(language),
                    {number(kHighest), number(b.celsius.tooHigh.lowest), number(b.celsius.tooHigh.highest),
                     number(b.fahrenheit.tooHigh.lowest), number(b.fahrenheit.tooHigh.highest),
                     number(b.celsius.computedFrom()), number(b.fahrenheit.computedFrom())});
    }
    case ArithmeticOperation::RealToValue:
        break;
    }
    return std::u16string(kCalculationFailed.in(language));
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

} // namespace

std::u16string describeError(const std::exception &error, Language language, char16_t decimalSeparator)
{
    std::u16string text;
    std::u16string detail;
    if (const auto *arithmeticError = dynamic_cast<const arithmetic::ArithmeticError *>(&error)) {
        text = headline(arithmeticError->kind()).in(language);
        detail = explain(*arithmeticError, language, decimalSeparator);
    } else if (const auto *accessError = dynamic_cast<const forms::AccessError *>(&error)) {
        text = kAccessFailed.in(language);
        detail = fill(kAccessDetail.in(language), {nameIn(language, accessError->operation()),
                                                   fromAscii(accessError->controlName()),
                                                   nameIn(language, accessError->kind())});
    } else if (dynamic_cast<const forms::UnknownError *>(&error)) {
        text = kOtherError.in(language);
        detail = kUnknownDetail.in(language);
    } else {
        text = kOtherError.in(language);
        detail = fill(kOtherDetail.in(language), {fromAscii(error.what())});
    }
    return text + u'\n' + detail;
}

} // namespace mainwindow
