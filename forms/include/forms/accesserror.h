#pragma once

// A failed control access: it names the control, its kind and the operation.

#include "forms/definition.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace forms {

enum class Operation { ReadText, WriteText, ReadValue, WriteCaption, WriteToolTipText, Unload };

// The operation's name in the error's own message (what()), in English; a
// window's texts name it in their own words.
[[nodiscard]] const char *operationName(Operation operation) noexcept;

class AccessError : public std::runtime_error {
public:
    AccessError(std::string_view controlName, ControlKind kind, Operation operation);

    [[nodiscard]] const std::string &controlName() const noexcept { return m_controlName; }
    [[nodiscard]] ControlKind kind() const noexcept { return m_kind; }
    [[nodiscard]] Operation operation() const noexcept { return m_operation; }

private:
    std::string m_controlName;
    ControlKind m_kind;
    Operation m_operation;
};

} // namespace forms
