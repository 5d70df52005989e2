#pragma once

// A forms::Form that keeps each control's properties in memory, logs every
// access, and fails the access it is told to, the way a failing toolkit
// call would: by throwing AccessError before anything is written.

#include "forms/accesserror.h"
#include "forms/definition.h"
#include "forms/form.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct Access {
    forms::ControlId control;
    forms::Operation operation;
    friend bool operator==(const Access &, const Access &) = default;
};

struct ControlState {
    std::u16string text; // Text of a text box, Caption of anything else
    std::u16string toolTip;
    bool value = false;
};

class FakeForm final : public forms::Form {
public:
    explicit FakeForm(const forms::FormDefinition &definition, char16_t decimalSeparator = u'.');
    ~FakeForm() override;

    // The access with this 1-based number, counted from now, fails; all
    // others succeed.
    void failAt(std::size_t accessNumber) { m_failAt = m_accesses.size() + accessNumber; }
    void clearLog()
    {
        m_accesses.clear();
        m_failAt.reset();
    }

    [[nodiscard]] ControlState &state(forms::ControlId id) { return m_states.at(id); }
    [[nodiscard]] const std::vector<Access> &accesses() const noexcept { return m_accesses; }
    [[nodiscard]] bool unloaded() const noexcept { return m_unloaded; }

    forms::Control &control(forms::ControlId id) override;
    void unload() override;
    [[nodiscard]] char16_t decimalSeparator() const override { return m_decimalSeparator; }

private:
    class FakeControl;

    void access(forms::ControlId id, forms::Operation operation);

    forms::FormDefinition m_definition;
    char16_t m_decimalSeparator;
    std::map<forms::ControlId, ControlState> m_states;
    std::map<forms::ControlId, std::unique_ptr<FakeControl>> m_controls;
    std::vector<Access> m_accesses;
    std::optional<std::size_t> m_failAt;
    bool m_unloaded = false;
};

} // namespace testsupport
