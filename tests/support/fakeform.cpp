#include "testsupport/fakeform.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace testsupport {

using forms::ControlId;
using forms::Operation;

class FakeForm::FakeControl final : public forms::Control {
public:
    FakeControl(FakeForm &form, ControlId id) : m_form(form), m_id(id) {}

    std::u16string readText() override
    {
        m_form.access(m_id, Operation::ReadText);
        return m_form.state(m_id).text;
    }
    void writeText(std::u16string_view text) override
    {
        m_form.access(m_id, Operation::WriteText);
        m_form.state(m_id).text = text;
    }
    bool readValue() override
    {
        m_form.access(m_id, Operation::ReadValue);
        return m_form.state(m_id).value;
    }
    void writeCaption(std::u16string_view text) override
    {
        m_form.access(m_id, Operation::WriteCaption);
        m_form.state(m_id).text = text;
    }
    void writeToolTipText(std::u16string_view text) override
    {
        m_form.access(m_id, Operation::WriteToolTipText);
        m_form.state(m_id).toolTip = text;
    }

private:
    FakeForm &m_form;
    ControlId m_id;
};

FakeForm::FakeForm(const forms::FormDefinition &definition, char16_t decimalSeparator)
    : m_definition(definition), m_decimalSeparator(decimalSeparator)
{
    for (const forms::ControlDefinition &record : definition.controls) {
        m_states[record.id] = {std::u16string(record.text), std::u16string(record.toolTip), record.value};
        m_controls[record.id] = std::make_unique<FakeControl>(*this, record.id);
    }
}

FakeForm::~FakeForm() = default;

forms::Control &FakeForm::control(ControlId id) { return *m_controls.at(id); }

void FakeForm::unload()
{
    access(forms::kWindow, Operation::Unload);
    m_unloaded = true;
}

void FakeForm::access(ControlId id, Operation operation)
{
    m_accesses.push_back({id, operation});
    if (m_failAt == m_accesses.size()) {
        const auto record = std::ranges::find(m_definition.controls, id, &forms::ControlDefinition::id);
        if (record == m_definition.controls.end())
            throw forms::AccessError("Form", forms::ControlKind::Form, operation);
        throw forms::AccessError(record->name, record->kind, operation);
    }
}

} // namespace testsupport
