#pragma once

// The error texts' words in both languages: the headlines, the patterns of
// the explanations and the pieces they are made of, and the German names of the
// control kinds and access operations.

#include "forms/accesserror.h"
#include "forms/definition.h"
#include "mainwindow/language.h"

#include <string_view>

namespace mainwindow {

inline constexpr Bilingual kOverflow{u"Überlauf", u"Overflow"};
inline constexpr Bilingual kTypeMismatch{u"Keine Zahl", u"Not a number"};
inline constexpr Bilingual kFloatingPointFault{u"Gleitkommafehler", u"Floating-point fault"};
inline constexpr Bilingual kAccessFailed{u"Steuerelementzugriff fehlgeschlagen", u"Control access failed"};
inline constexpr Bilingual kOtherError{u"Fehler", u"Error"};

// The explanations are patterns (pattern.h) whose arguments are what was
// typed, the temperature, and numbers that come from the arithmetic itself
// (so that no text states a boundary the operations do not have). Both
// columns of a pattern take the same arguments; each names the unit of its
// own language, since the language follows the unit in force.

// What the box takes, the end of every text on a text that is no number:
// %1..%2: the 16-bit range; %3: a half in the user's notation; %4: what it is
// read as.
inline constexpr Bilingual kWhatTheBoxTakes{u"Zahlen von %1 bis %2 an, etwa 25, -18 oder %3 (gerundet %4).",
                                            u"numbers from %1 to %2, such as 25, -18 or %3 (rounded to %4)."};
// Before it, why the text is no number. %1: the text as typed, quoted; %2:
// the character; %3: where it stands.
inline constexpr Bilingual kStrayCharacter{u"In %1 gehört %2 %3 nicht zur Zahl; das Feld nimmt ",
                                           u"In %1, %2 %3 is not part of the number; the box takes "};
// %1: the text as typed, quoted.
inline constexpr Bilingual kNoDigit{u"%1 enthält keine Ziffer; das Feld nimmt ", u"%1 holds no digit; the box takes "};
inline constexpr Bilingual kNothingTyped{u"Das Feld enthält keine Ziffer; es nimmt ",
                                         u"The box holds no digit; it takes "};
// %1: the text as typed, quoted; %2..%3: the 16-bit range.
inline constexpr Bilingual kNumberOutOfRange{
    u"%1 liegt außerhalb von %2 bis %3; das Feld nimmt nur Zahlen in diesem Bereich an.",
    u"%1 lies outside %2 to %3; the box takes only numbers in this range."};

// The character pointed at (%1): one that shows, a blank, one that does not.
inline constexpr Bilingual kVisibleCharacter{u"das Zeichen \u201E%1\u201C", u"the character \u201C%1\u201D"};
inline constexpr Bilingual kBlankCharacter{u"das Leerzeichen", u"the space"};
inline constexpr Bilingual kInvisibleCharacter{u"das unsichtbare Zeichen %1", u"the invisible character %1"};
// A control character that breaks lines or moves the cursor, as a paste from
// a spreadsheet or a terminal brings it, and any other (%1: its code).
inline constexpr Bilingual kLineBreak{u"der Zeilenumbruch", u"the line break"};
inline constexpr Bilingual kParagraphBreak{u"der Absatzumbruch", u"the paragraph break"};
inline constexpr Bilingual kPageBreak{u"der Seitenumbruch", u"the page break"};
inline constexpr Bilingual kTab{u"der Tabulator", u"the tab"};
inline constexpr Bilingual kVerticalTab{u"der vertikale Tabulator", u"the vertical tab"};
inline constexpr Bilingual kControlCharacter{u"das Steuerzeichen %1", u"the control character %1"};

// The white space that is not a blank to the eye, or nullptr.
[[nodiscard]] constexpr const Bilingual *breakOrTab(char16_t c) noexcept
{
    switch (c) {
    case u'\n':
    case u'\r':
    case u'\u0085':
    case u'\u2028':
        return &kLineBreak;
    case u'\u2029':
        return &kParagraphBreak;
    case u'\f':
        return &kPageBreak;
    case u'\t':
        return &kTab;
    case u'\v':
        return &kVerticalTab;
    default:
        return nullptr;
    }
}
// Where it stands, counted in the characters the reader sees (%1, %2): an
// invisible one stands between two of them, or after the last.
inline constexpr Bilingual kAtPosition{u"an Stelle %1", u"at position %1"};
inline constexpr Bilingual kBetweenPositions{u"zwischen Stelle %1 und %2", u"between positions %1 and %2"};
inline constexpr Bilingual kAfterPosition{u"nach Stelle %1", u"after position %1"};
inline constexpr Bilingual kQuoted{u"\u201E%1\u201C", u"\u201C%1\u201D"};
// After a shortened text: %1: how many characters the whole has.
inline constexpr Bilingual kCharacterCount{u" (%1 Zeichen)", u" (%1 characters)"};

// %1: the temperature converted; %2..%3: the ones that convert.
inline constexpr Bilingual kNotConvertibleToC{u"%1 °F lässt sich nicht in °C umrechnen; das geht nur für %2 bis %3 °F.",
                                              u"%1 °F cannot be converted to °C; only %2 to %3 °F can."};
// %1: the temperature converted; %2..%3: the 16-bit range; %4..%5: the ones
// that convert.
inline constexpr Bilingual kNotConvertibleToF{
    u"%1 °C lässt sich nicht umrechnen: in °F läge es außerhalb von %2 bis %3; das geht nur für %4 bis %5 °C.",
    u"%1 °C cannot be converted: in °F it would lie outside %2 to %3; only %4 to %5 °C can."};
// %1: the temperature in °C; %2: the largest resistance; %3 and %5: from
// where on every temperature gives one, in °C and in °F; %4: the
// temperature as typed in °F.
inline constexpr Bilingual kResistanceTooHigh{
    u"Bei %1 °C übersteigt der Widerstand %2 Ohm; berechnen lässt er sich ab %3 °C aufwärts.",
    u"At %4 °F (%1 °C) the resistance exceeds %2 ohms; it can be calculated from %5 °F upward."};
inline constexpr Bilingual kPowerOutOfRange{
    u"Bei %1 °C übersteigt die Sensorformel den Bereich der Gleitkommazahlen; berechnen lässt sich der Widerstand "
    u"ab %3 °C aufwärts.",
    u"At %4 °F (%1 °C) the sensor formula exceeds the range of floating-point numbers; the resistance can be "
    u"calculated from %5 °F upward."};
// For an arithmetic error that no handler meets: one the operations cannot
// raise for a 16-bit argument, or one of RealToValue, which only formulas of
// their own would call.
inline constexpr Bilingual kCalculationFailed{u"Eine Rechnung ist fehlgeschlagen.", u"A calculation failed."};

// %1: the operation; %2: the control's name; %3: its kind.
inline constexpr Bilingual kAccessDetail{u"Der Zugriff \u201E%1\u201C auf %2 (%3) ist fehlgeschlagen.",
                                         u"The access \u201C%1\u201D to %2 (%3) failed."};
inline constexpr Bilingual kUnknownDetail{u"Ein Fehler unbekannter Art ist aufgetreten.",
                                          u"An error of unknown type occurred."};
// %1: the error's own message, which is not translated.
inline constexpr Bilingual kOtherDetail{u"Ein unerwarteter Fehler ist aufgetreten: \u201E%1\u201C.",
                                        u"An unexpected error occurred: \u201C%1\u201D."};

// The German names of control kinds and access operations. The English ones
// are forms' own (forms::kindName, forms::operationName), which its errors'
// messages use too.
[[nodiscard]] constexpr std::u16string_view germanNameOf(forms::ControlKind kind) noexcept
{
    using enum forms::ControlKind;
    switch (kind) {
    case Form:
        return u"Formular";
    case CommandButton:
        return u"Befehlsschaltfläche";
    case TextBox:
        return u"Textfeld";
    case Label:
        return u"Bezeichnungsfeld";
    case Menu:
        return u"Menü";
    case MenuEntry:
        return u"Menüeintrag";
    case OptionButton:
        return u"Optionsfeld";
    case Frame:
        return u"Rahmen";
    case PictureBox:
        return u"Bildfeld";
    }
    return u"Steuerelement";
}

[[nodiscard]] constexpr std::u16string_view germanNameOf(forms::Operation operation) noexcept
{
    using enum forms::Operation;
    switch (operation) {
    case ReadText:
        return u"Text lesen";
    case WriteText:
        return u"Text schreiben";
    case ReadValue:
        return u"Wert lesen";
    case WriteCaption:
        return u"Beschriftung schreiben";
    case WriteToolTipText:
        return u"Hinweistext schreiben";
    case Unload:
        return u"Entladen";
    }
    return u"Zugriff";
}

} // namespace mainwindow
