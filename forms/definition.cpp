#include "forms/definition.h"

namespace forms {

const char *kindName(ControlKind kind) noexcept
{
    switch (kind) {
    case ControlKind::Form:
        return "form";
    case ControlKind::CommandButton:
        return "command button";
    case ControlKind::TextBox:
        return "text box";
    case ControlKind::Label:
        return "label";
    case ControlKind::Menu:
        return "menu";
    case ControlKind::MenuEntry:
        return "menu entry";
    case ControlKind::OptionButton:
        return "option button";
    case ControlKind::Frame:
        return "frame";
    case ControlKind::PictureBox:
        return "picture box";
    }
    return "control";
}

} // namespace forms
