#include "mainwindow/errorreport.h"

#include "errorwording.h"
#include "pattern.h"
#include "typedtext.h"

#include "arithmetic/boundaries.h"
#include "arithmetic/error.h"
#include "arithmetic/text.h"
#include "arithmetic/value.h"
#include "forms/accesserror.h"
#include "forms/unknownerror.h"

#include <cstddef>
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

std::u16string number(Value value) { return arithmetic::ValueToText(value); }

std::u16string fromAscii(std::string_view text) { return {text.begin(), text.end()}; }

// A control kind's or an access operation's name in the language.
std::u16string nameOf(forms::ControlKind kind, Language language)
{
    return language == Language::German ? std::u16string(germanNameOf(kind)) : fromAscii(forms::kindName(kind));
}

std::u16string nameOf(forms::Operation operation, Language language)
{
    return language == Language::German ? std::u16string(germanNameOf(operation))
                                        : fromAscii(forms::operationName(operation));
}

const arithmetic::Boundaries &boundaries()
{
    static const arithmetic::Boundaries found = arithmetic::sweep();
    return found;
}

// Quoted, and with its length when it is shortened.
std::u16string quoted(std::u16string_view text, Language language)
{
    std::u16string out = fill(kQuoted.in(language), {displayForm(text)});
    if (shortened(text))
        out += fill(kCharacterCount.in(language), {countText(visibleLength(text))});
    return out;
}

std::u16string characterNamed(std::u16string_view character, Language language)
{
    const char16_t c = character.front();
    if (const Bilingual *name = breakOrTab(c))
        return std::u16string(name->in(language));
    if (arithmetic::isWhiteSpace(c))
        return std::u16string(kBlankCharacter.in(language));
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
        return fill(kControlCharacter.in(language), {codeOf(character)});
    if (showsNothing(character))
        return fill(kInvisibleCharacter.in(language), {codeOf(character)});
    return fill(kVisibleCharacter.in(language), {character});
}

// Where the character at `at` stands for the reader. An invisible one is
// never the first: the blanks before a number are part of it.
std::u16string placeOf(std::u16string_view text, std::size_t at, Language language)
{
    const std::size_t before = visibleLength(text.substr(0, at));
    if (!arithmetic::isInvisibleFormat(text[at]))
        return fill(kAtPosition.in(language), {countText(before + 1)});
    if (visibleLength(text.substr(at)) == 0)
        return fill(kAfterPosition.in(language), {countText(before)});
    return fill(kBetweenPositions.in(language), {countText(before), countText(before + 1)});
}

// Why a text is no number, and what the box takes instead.
std::u16string notANumber(std::u16string_view typed, Language language, char16_t decimalSeparator)
{
    const std::size_t stray = arithmetic::firstStray(typed, decimalSeparator);
    std::u16string why;
    if (stray != std::u16string_view::npos) {
        why =
            fill(kStrayCharacter.in(language),
                 {quoted(typed, language), characterNamed(typed.substr(stray, characterLength(typed, stray)), language),
                  placeOf(typed, stray, language)});
    } else if (withoutBlanks(typed).empty()) {
        why = kNothingTyped.in(language);
    } else {
        why = fill(kNoDigit.in(language), {quoted(typed, language)});
    }
    const std::u16string half = u"24" + std::u16string(1, decimalSeparator) + u"5";
    return why + fill(kWhatTheBoxTakes.in(language), {number(kLowest), number(kHighest), half,
                                                      number(arithmetic::TextToValue(half, decimalSeparator))});
}

// Where the resistance has no 16-bit result: at the temperature it was
// given, and typed in °F when that is the unit.
std::u16string noResistance(const Bilingual &pattern, Value celsius, std::u16string_view typed, Language language)
{
    const arithmetic::Boundaries &b = boundaries();
    return fill(pattern.in(language), {number(celsius), number(kHighest), number(b.celsius.computedFrom()),
                                       displayForm(withoutBlanks(typed)), number(b.fahrenheit.computedFrom())});
}

std::u16string explain(const arithmetic::ArithmeticError &error, Language language, char16_t decimalSeparator,
                       std::u16string_view typed)
{
    if (error.operation() == ArithmeticOperation::TextToValue) {
        if (error.kind() == ArithmeticErrorKind::TypeMismatch)
            return notANumber(typed, language, decimalSeparator);
        return fill(kNumberOutOfRange.in(language), {quoted(typed, language), number(kLowest), number(kHighest)});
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
        return fill(kNotConvertibleToF.in(language), {number(*t), number(kLowest), number(kHighest),
                                                      number(b.convertibleC.lowest), number(b.convertibleC.highest)});
    case ArithmeticOperation::SensorResistance:
        return noResistance(error.kind() == ArithmeticErrorKind::Overflow ? kResistanceTooHigh : kPowerOutOfRange, *t,
                            typed, language);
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
        detail = fill(kAccessDetail.in(language),
                      {nameOf(accessError->operation(), language), fromAscii(accessError->controlName()),
                       nameOf(accessError->kind(), language)});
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
