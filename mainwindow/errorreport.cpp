#include "mainwindow/errorreport.h"

#include "arithmetic/boundaries.h"
#include "arithmetic/error.h"
#include "arithmetic/text.h"
#include "arithmetic/value.h"
#include "forms/accesserror.h"
#include "forms/unknownerror.h"

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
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

// The explanations are patterns: %1 to %9 stand for what was typed, the
// temperature, and numbers that come from the arithmetic itself (so that no
// text states a boundary the operations do not have). Both columns of a
// pattern take the same arguments; each names the unit of its own language,
// since the language follows the unit in force.

// What the box takes, the end of every text on a text that is no number:
// %1..%2: the 16-bit range; %3: a half in the user's notation; %4: what it is
// read as.
constexpr Bilingual kWhatTheBoxTakes{u"Zahlen von %1 bis %2 an, etwa 25, -18 oder %3 (gerundet %4).",
                                     u"numbers from %1 to %2, such as 25, -18 or %3 (rounded to %4)."};
// %5: the text as typed, quoted; %6: the character; %7: where it stands.
constexpr Bilingual kStrayCharacter{u"In %5 gehört %6 %7 nicht zur Zahl; das Feld nimmt ",
                                    u"In %5, %6 %7 is not part of the number; the box takes "};
constexpr Bilingual kNoDigit{u"%5 enthält keine Ziffer; das Feld nimmt ", u"%5 holds no digit; the box takes "};
constexpr Bilingual kNothingTyped{u"Das Feld enthält keine Ziffer; es nimmt ", u"The box holds no digit; it takes "};
constexpr Bilingual kNumberOutOfRange{u"%5 liegt außerhalb von %1 bis %2; das Feld nimmt nur Zahlen in diesem "
                                      u"Bereich an.",
                                      u"%5 lies outside %1 to %2; the box takes only numbers in this range."};

// The character pointed at (%1): one that shows, a blank, one that does not.
constexpr Bilingual kVisibleCharacter{u"das Zeichen \u201E%1\u201C", u"the character \u201C%1\u201D"};
constexpr Bilingual kBlankCharacter{u"das Leerzeichen", u"the space"};
constexpr Bilingual kInvisibleCharacter{u"das unsichtbare Zeichen %1", u"the invisible character %1"};
// Where it stands, counted in the characters the reader sees (%1, %2): an
// invisible one stands between two of them, or after the last.
constexpr Bilingual kAtPosition{u"an Stelle %1", u"at position %1"};
constexpr Bilingual kBetweenPositions{u"zwischen Stelle %1 und %2", u"between positions %1 and %2"};
constexpr Bilingual kAfterPosition{u"nach Stelle %1", u"after position %1"};
constexpr Bilingual kQuoted{u"\u201E%1\u201C", u"\u201C%1\u201D"};
// After a shortened text: %1: how many characters the whole has.
constexpr Bilingual kCharacterCount{u" (%1 Zeichen)", u" (%1 characters)"};

// %1: the temperature converted; %2..%3: the ones that convert.
constexpr Bilingual kNotConvertibleToC{u"%1 °F lässt sich nicht in °C umrechnen; das geht nur für %2 bis %3 °F.",
                                       u"%1 °F cannot be converted to °C; only %2 to %3 °F can."};
// %1: the temperature converted; %2..%3: the ones that convert; %4..%5: the
// 16-bit range.
constexpr Bilingual kNotConvertibleToF{
    u"%1 °C lässt sich nicht umrechnen: in °F läge es außerhalb von %4 bis %5; das geht nur für %2 bis %3 °C.",
    u"%1 °C cannot be converted: in °F it would lie outside %4 to %5; only %2 to %3 °C can."};
// %1: the temperature in °C; %2: the largest resistance; %3 and %5: from
// where on every temperature gives one, in °C and in °F; %4: the
// temperature as typed in °F.
constexpr Bilingual kResistanceTooHigh{
    u"Bei %1 °C übersteigt der Widerstand %2 Ohm; berechnen lässt er sich ab %3 °C aufwärts.",
    u"At %4 °F (%1 °C) the resistance exceeds %2 ohms; it can be calculated from %5 °F upward."};
constexpr Bilingual kPowerOutOfRange{
    u"Bei %1 °C übersteigt die Sensorformel den Bereich der Gleitkommazahlen; berechnen lässt sich der Widerstand "
    u"ab %3 °C aufwärts.",
    u"At %4 °F (%1 °C) the sensor formula exceeds the range of floating-point numbers; the resistance can be "
    u"calculated from %5 °F upward."};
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

// A typed text is shown whole up to this many characters, and otherwise by
// its beginning.
constexpr std::size_t kShownWhole = 24;
constexpr std::size_t kShownBeginning = 20;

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

std::u16string count(std::size_t n) { return fromAscii(std::to_string(n)); }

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

// The characters of a text are its code points: one unit, or a surrogate
// pair.
std::size_t characterAt(std::u16string_view text, std::size_t i) noexcept
{
    const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF && text[i + 1] >= 0xDC00
        && text[i + 1] <= 0xDFFF;
    return pair ? 2 : 1;
}

// The characters a reader sees: every one but the invisible format
// characters, which a text as shown leaves out.
std::size_t seen(std::u16string_view text) noexcept
{
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size(); i += characterAt(text, i)) {
        if (!arithmetic::isInvisibleFormat(text[i]))
            ++n;
    }
    return n;
}

// Controls, unpaired surrogates, non-characters and the format characters
// that show nothing; white space is shown as a space.
bool showsNothing(std::u16string_view character) noexcept
{
    if (character.size() == 2)
        return false;
    const char16_t c = character.front();
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || arithmetic::isInvisibleFormat(c)
        || (c >= 0x2061 && c <= 0x2064) || (c >= 0x206A && c <= 0x206F) || (c >= 0xD800 && c <= 0xDFFF)
        || c >= 0xFFF9;
}

// A text as a sentence can hold it: white space as a space, the invisible
// format characters left out (an override would turn the sentence round),
// any other character that shows nothing as U+FFFD; by its beginning and
// "…" when it is long.
std::u16string shown(std::u16string_view text)
{
    const bool whole = seen(text) <= kShownWhole;
    std::u16string out;
    std::size_t n = 0;
    for (std::size_t i = 0; i < text.size() && (whole || n < kShownBeginning);) {
        const std::u16string_view character = text.substr(i, characterAt(text, i));
        i += character.size();
        if (arithmetic::isInvisibleFormat(character.front()))
            continue;
        ++n;
        if (arithmetic::isWhiteSpace(character.front()))
            out += u' ';
        else if (showsNothing(character))
            out += u'\uFFFD';
        else
            out += character;
    }
    return whole ? out : out + u'\u2026';
}

// Quoted, and with its length when it is shortened.
std::u16string quoted(std::u16string_view text, Language language)
{
    std::u16string out = fill(kQuoted.in(language), {shown(text)});
    if (seen(text) > kShownWhole)
        out += fill(kCharacterCount.in(language), {count(seen(text))});
    return out;
}

std::u16string_view withoutBlanks(std::u16string_view text) noexcept
{
    const auto blank = [](char16_t c) { return arithmetic::isWhiteSpace(c) || arithmetic::isInvisibleFormat(c); };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// "U+200B"
std::u16string codeOf(std::u16string_view character)
{
    char32_t code = character.front();
    if (character.size() == 2)
        code = 0x10000 + ((code - 0xD800) << 10) + (character[1] - 0xDC00);
    constexpr std::u16string_view hex = u"0123456789ABCDEF";
    std::u16string digits;
    for (; code != 0 || digits.size() < 4; code >>= 4)
        digits.insert(digits.begin(), hex[code & 0xF]);
    return u"U+" + digits;
}

std::u16string characterNamed(std::u16string_view character, Language language)
{
    if (arithmetic::isWhiteSpace(character.front()))
        return std::u16string(kBlankCharacter.in(language));
    if (showsNothing(character))
        return fill(kInvisibleCharacter.in(language), {codeOf(character)});
    return fill(kVisibleCharacter.in(language), {character});
}

// Where the character at `at` stands for the reader. An invisible one is
// never the first: the blanks before a number are part of it.
std::u16string placeOf(std::u16string_view text, std::size_t at, Language language)
{
    const std::size_t before = seen(text.substr(0, at));
    if (!arithmetic::isInvisibleFormat(text[at]))
        return fill(kAtPosition.in(language), {count(before + 1)});
    if (seen(text.substr(at)) == 0)
        return fill(kAfterPosition.in(language), {count(before)});
    return fill(kBetweenPositions.in(language), {count(before), count(before + 1)});
}

// Why a text is no number, and what the box takes instead.
std::u16string notANumber(std::u16string_view typed, Language language, char16_t decimalSeparator)
{
    const std::size_t stray = arithmetic::firstStray(typed, decimalSeparator);
    std::u16string pattern;
    std::u16string character, place;
    if (stray != std::u16string_view::npos) {
        pattern = kStrayCharacter.in(language);
        character = characterNamed(typed.substr(stray, characterAt(typed, stray)), language);
        place = placeOf(typed, stray, language);
    } else if (withoutBlanks(typed).empty()) {
        pattern = kNothingTyped.in(language);
    } else {
        pattern = kNoDigit.in(language);
    }
    pattern += kWhatTheBoxTakes.in(language);
    const std::u16string half = u"24" + std::u16string(1, decimalSeparator) + u"5";
    return fill(pattern, {number(kLowest), number(kHighest), half,
                          number(arithmetic::TextToValue(half, decimalSeparator)), quoted(typed, language),
                          character, place});
}

// Where the resistance has no 16-bit result: at the temperature it was
// given, and typed in °F when that is the unit.
std::u16string noResistance(const Bilingual &pattern, Value celsius, std::u16string_view typed, Language language)
{
    const arithmetic::Boundaries &b = boundaries();
    return fill(pattern.in(language),
                {number(celsius), number(kHighest), number(b.celsius.computedFrom()),
                 shown(withoutBlanks(typed)), number(b.fahrenheit.computedFrom())});
}

std::u16string explain(const arithmetic::ArithmeticError &error, Language language, char16_t decimalSeparator,
                       std::u16string_view typed)
{
    if (error.operation() == ArithmeticOperation::TextToValue) {
        if (error.kind() == ArithmeticErrorKind::TypeMismatch)
            return notANumber(typed, language, decimalSeparator);
        return fill(kNumberOutOfRange.in(language),
                    {number(kLowest), number(kHighest), {}, {}, quoted(typed, language)});
    }
    const std::optional<Value> t = error.argument();
    if (!t)
        return std::u16string(kCalculationFailed.in(language));
    const arithmetic::Boundaries &b = boundaries();
    switch (error.operation()) {
    case ArithmeticOperation::FahrenheitToCelsius:
        if (error.kind() != ArithmeticErrorKind::Overflow)
            break;
        return fill(kNotConvertibleToC.in(language),
                    {number(*t), number(b.convertibleF.lowest), number(b.convertibleF.highest)});
    case ArithmeticOperation::CelsiusToFahrenheit:
        if (error.kind() != ArithmeticErrorKind::Overflow)
            break;
        return fill(kNotConvertibleToF.in(language), {number(*t), number(b.convertibleC.lowest),
                                                      number(b.convertibleC.highest), number(kLowest),
                                                      number(kHighest)});
    case ArithmeticOperation::SensorResistance:
        return noResistance(error.kind() == ArithmeticErrorKind::Overflow ? kResistanceTooHigh : kPowerOutOfRange,
                            *t, typed, language);
    case ArithmeticOperation::TextToValue:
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

std::u16string describeError(const std::exception &error, Language language, char16_t decimalSeparator,
                             std::u16string_view typed)
{
    std::u16string text;
    std::u16string detail;
    if (const auto *arithmeticError = dynamic_cast<const arithmetic::ArithmeticError *>(&error)) {
        text = headline(arithmeticError->kind()).in(language);
        detail = explain(*arithmeticError, language, decimalSeparator, typed);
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
