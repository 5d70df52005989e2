#pragma once

// A window described as data: one record per control, in id order.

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
    std::u16string_view text = {};       // initial caption or text
    std::u16string_view toolTip = {};
    bool value = false;                   // option buttons: chosen at start
    int tabIndex = kNoTabIndex;
    ControlId buddy = kWindow;            // labels: the control they name for screen readers
    std::u16string_view accessibleName = {}; // where neither text nor a buddy names it
};

struct FormDefinition {
    std::u16string_view title;
    std::span<const ControlDefinition> controls;
};

[[nodiscard]] const char *kindName(ControlKind kind) noexcept;

} // namespace forms
