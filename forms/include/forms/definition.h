#pragma once

// A window described as data: one record per control, in id order.

#include <cstddef>
#include <span>
#include <string_view>

namespace forms {

using ControlId = int;

// Container of a control placed on the window itself (or, for a menu, on
// its menu bar).
inline constexpr ControlId kWindow = 0;

enum class ControlKind { Form, CommandButton, TextBox, Label, Menu, MenuEntry, OptionButton, Frame, PictureBox };

inline constexpr int kNoTabIndex = -1;

struct ControlDefinition {
    ControlId id;
    std::string_view name;
    ControlKind kind;
    ControlId container = kWindow;
    std::u16string_view text = {}; // initial caption or text
    std::u16string_view toolTip = {};
    bool value = false; // option buttons: chosen at start
    int tabIndex = kNoTabIndex;
    ControlId buddy = kWindow; // labels: the control they name for screen readers
    std::u16string_view accessibleName = {}; // where neither text nor a buddy names it
    // Text boxes: each text written is announced to screen readers, which
    // otherwise speak only of the control that has the focus.
    bool announced = false;
};

struct FormDefinition {
    std::u16string_view title;
    std::span<const ControlDefinition> controls;
};

// The kind's name in the runtime's own messages (what()), in English; a
// window's texts name it in their own words.
[[nodiscard]] const char *kindName(ControlKind kind) noexcept;

// What a window's table must satisfy before the window can be built from
// it; checked where the table is compiled.

// Ids run 1, 2, 3, ... in table order.
[[nodiscard]] constexpr bool idsRunInOrder(std::span<const ControlDefinition> controls) noexcept
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].id != static_cast<ControlId>(i + 1))
            return false;
    }
    return true;
}

// The record of the control with this id, or null.
[[nodiscard]] constexpr const ControlDefinition *findRecord(std::span<const ControlDefinition> controls,
                                                            ControlId id) noexcept
{
    for (const ControlDefinition &control : controls) {
        if (control.id == id)
            return &control;
    }
    return nullptr;
}

// A container comes before what it holds, and can hold it: a frame holds
// controls, a menu its entries and submenus; the window holds everything
// else.
[[nodiscard]] constexpr bool containersComeFirst(std::span<const ControlDefinition> controls) noexcept
{
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const ControlDefinition &control = controls[i];
        const bool inMenu = control.kind == ControlKind::Menu || control.kind == ControlKind::MenuEntry;
        if (control.container == kWindow) {
            if (control.kind == ControlKind::MenuEntry)
                return false;
            continue;
        }
        const ControlDefinition *container = findRecord(controls.first(i), control.container);
        if (container == nullptr)
            return false;
        if (container->kind != (inMenu ? ControlKind::Menu : ControlKind::Frame))
            return false;
    }
    return true;
}

// Only labels name another control, and what they name is a control that
// takes the focus, not another label.
[[nodiscard]] constexpr bool buddiesAreLabels(std::span<const ControlDefinition> controls) noexcept
{
    for (const ControlDefinition &control : controls) {
        if (control.buddy == kWindow)
            continue;
        const ControlDefinition *named = findRecord(controls, control.buddy);
        if (control.kind != ControlKind::Label || named == nullptr || named->kind == ControlKind::Label)
            return false;
    }
    return true;
}

} // namespace forms
