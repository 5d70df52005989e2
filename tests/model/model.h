#pragma once

// What the user of the window sees, as a pure model that knows nothing of
// the window's handlers: the two boxes, the six texts of the chosen unit's
// language, the chosen unit, the stored values and the error box.
//
// Texts are read with tests/fuzz's reference reading; the three formulas are
// the arithmetic core's own, which its sweep test checks for every argument.

#include "arithmetic/value.h"

#include <optional>
#include <string>

namespace model {

enum class Unit { Celsius, Fahrenheit };

struct Texts {
    std::u16string temperatureLabel; // Label_Temp
    std::u16string resistanceLabel; // Label_R
    std::u16string calculateCaption; // Cmd_Rechne
    std::u16string calculateTip; // Cmd_Rechne
    std::u16string temperatureTip; // Tx_Temp
    std::u16string resistanceTip; // Tx_R

    friend bool operator==(const Texts &, const Texts &) = default;
};

struct View {
    std::u16string temperatureBox; // Tx_Temp
    std::u16string resistanceBox; // Tx_R
    Texts texts;
    std::optional<Unit> unit; // empty when the window shows no single choice
    arithmetic::Value temp = 0;
    arithmetic::Value r = 0;
    std::optional<std::u16string> error; // first line of the error box on screen

    friend bool operator==(const View &, const View &) = default;
};

// What differs, one line per field; empty when nothing does.
[[nodiscard]] std::string differences(const View &expected, const View &actual);

struct Action {
    enum class Kind {
        Type, // replace the box's text by typing
        Append, // type at the end of the box's text
        Paste, // select all in the box and paste
        Calculate, // click Cmd_Rechne
        Choose, // click the mark of an option button
        Dismiss, // close the error box
    };
    enum class Dismissal { ReturnKey, EscapeKey, OkButton };

    Kind kind;
    std::u16string text = {};
    Unit unit = Unit::Celsius;
    Dismissal dismissal = Dismissal::ReturnKey;
};

[[nodiscard]] std::string describe(const Action &action);

class Model {
public:
    explicit Model(char16_t separator);

    [[nodiscard]] const View &view() const noexcept { return m_view; }

    // Input reaches the window only while no error box shows, and an error
    // box is all there is to dismiss.
    [[nodiscard]] bool accepts(const Action &action) const noexcept;

    void apply(const Action &action);

private:
    void calculate();
    void choose(Unit unit);

    char16_t m_separator;
    View m_view;
};

} // namespace model
