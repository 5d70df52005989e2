#include "forms/accesserror.h"

namespace forms {

const char *operationName(Operation operation) noexcept
{
    switch (operation) {
    case Operation::ReadText:
        return "read Text";
    case Operation::WriteText:
        return "write Text";
    case Operation::ReadValue:
        return "read Value";
    case Operation::WriteCaption:
        return "write Caption";
    case Operation::WriteToolTipText:
        return "write ToolTipText";
    case Operation::Unload:
        return "unload";
    }
    return "access";
}

AccessError::AccessError(std::string_view controlName, ControlKind kind, Operation operation)
    : std::runtime_error(std::string(operationName(operation)) + " failed on " + std::string(controlName) + " (" +
                         kindName(kind) + ")"),
      m_controlName(controlName), m_kind(kind), m_operation(operation)
{
}

} // namespace forms
