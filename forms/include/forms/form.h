#pragma once

// The narrow interface through which the window's code reaches its controls.
// Every access gets the control afresh by id and does one thing with it;
// a failed access throws AccessError at once. Texts are UTF-16, as the
// toolkit keeps them.

#include "forms/definition.h"

#include <string>
#include <string_view>

namespace forms {

class Control {
public:
    virtual ~Control() = default;

    [[nodiscard]] virtual std::u16string readText() = 0; // text box
    virtual void writeText(std::u16string_view text) = 0; // text box
    [[nodiscard]] virtual bool readValue() = 0; // option button: chosen?
    virtual void writeCaption(std::u16string_view text) = 0; // label, command button
    virtual void writeToolTipText(std::u16string_view text) = 0; // command button, text box
};

class Form {
public:
    virtual ~Form() = default;

    // The reference is meant for one access: take it afresh for the next.
    [[nodiscard]] virtual Control &control(ControlId id) = 0;

    // Closes the window; the program ends once no window is left.
    virtual void unload() = 0;

    // The decimal separator of the user's locale, for reading numbers.
    [[nodiscard]] virtual char16_t decimalSeparator() const = 0;
};

} // namespace forms
