#include "mainwindow/definition.h"

#include "mainwindow/controls.h"
#include "mainwindow/language.h"
#include "mainwindow/units.h"
#include "mainwindow/version.h"

#include <array>

namespace mainwindow {

namespace {

using forms::ControlKind;
using namespace controls;

// The two blanks in the title are the window's own.
constexpr std::u16string_view kTitle = u"NTC  Pellmora";

// The texts the window starts with: those of Celsius, the unit chosen at start.
consteval std::u16string_view startText(forms::ControlId control, Property property)
{
    return textIn(kCelsius.language, control, property);
}

// Records in id order. The option buttons' captions are too wide
// to show: the unit labels in Frame1 name them, for the eye and for screen
// readers alike. A result is announced: it appears while the focus stays on
// the button; so is the temperature a unit converts, which appears while the
// focus stays on the unit.
constexpr auto kControls = std::to_array<forms::ControlDefinition>({
    {.id = Cmd_Rechne,
     .name = "Cmd_Rechne",
     .kind = ControlKind::CommandButton,
     .text = startText(Cmd_Rechne, Property::Caption),
     .toolTip = startText(Cmd_Rechne, Property::ToolTipText),
     .tabIndex = 4},
    {.id = Tx_R,
     .name = "Tx_R",
     .kind = ControlKind::TextBox,
     .text = u"0",
     .toolTip = startText(Tx_R, Property::ToolTipText),
     .tabIndex = 2,
     .announced = true},
    {.id = Tx_Temp,
     .name = "Tx_Temp",
     .kind = ControlKind::TextBox,
     .text = u"0",
     .toolTip = startText(Tx_Temp, Property::ToolTipText),
     .tabIndex = 0,
     .announced = true},
    {.id = Label_R,
     .name = "Label_R",
     .kind = ControlKind::Label,
     .text = startText(Label_R, Property::Caption),
     .tabIndex = 3,
     .buddy = Tx_R},
    {.id = Label_Temp,
     .name = "Label_Temp",
     .kind = ControlKind::Label,
     .text = startText(Label_Temp, Property::Caption),
     .tabIndex = 1,
     .buddy = Tx_Temp},
    {.id = mnProgramm, .name = "mnProgramm", .kind = ControlKind::Menu, .text = u"&Programm"},
    {.id = mnExit, .name = "mnExit", .kind = ControlKind::MenuEntry, .container = mnProgramm, .text = u"&Beenden"},
    {.id = mnInfo, .name = "mnInfo", .kind = ControlKind::Menu, .text = u"&Info"},
    {.id = mnZ, .name = "mnZ", .kind = ControlKind::MenuEntry, .container = mnInfo, .text = kVersionMenuText},
    {.id = mnX, .name = "mnX", .kind = ControlKind::MenuEntry, .container = mnInfo, .text = u"Autor: Pellmora-Projekt"},
    {.id = mnY,
     .name = "mnY",
     .kind = ControlKind::MenuEntry,
     .container = mnInfo,
     .text = u"Kontakt: Issue-Tracker des Pellmora-Projekts"},
    {.id = Option_C,
     .name = "Option_C",
     .kind = ControlKind::OptionButton,
     .text = u"Celsius",
     .value = true,
     .tabIndex = 5,
     .accessibleName = u"°C"},
    {.id = Option_F,
     .name = "Option_F",
     .kind = ControlKind::OptionButton,
     .text = u"Option2",
     .tabIndex = 6,
     .accessibleName = u"°F"},
    {.id = Frame1, .name = "Frame1", .kind = ControlKind::Frame, .text = u"Temp. Value", .tabIndex = 7},
    {.id = Label1, .name = "Label1", .kind = ControlKind::Label, .container = Frame1, .text = u"°C", .tabIndex = 8},
    {.id = Label2, .name = "Label2", .kind = ControlKind::Label, .container = Frame1, .text = u"°F", .tabIndex = 9},
    {.id = Picture1,
     .name = "Picture1",
     .kind = ControlKind::PictureBox,
     .tabIndex = 10,
     .accessibleName = u"NTC-Sensor"},
});

static_assert(kControls.size() == kControlCount && forms::idsRunInOrder(kControls), "one record per id, in order");
static_assert(forms::containersComeFirst(kControls), "a container comes before what it holds");
static_assert(forms::buddiesAreLabels(kControls), "only labels name a control");

// Each text of the two sets belongs to a control that has its property,
// and to no other row.
consteval bool textsFitTheirControls()
{
    for (std::size_t i = 0; i < kLanguageTexts.size(); ++i) {
        const LanguageText &row = kLanguageTexts[i];
        const forms::ControlDefinition *control = forms::findRecord(kControls, row.control);
        if (control == nullptr)
            return false;
        const bool fits = row.property == Property::Caption
                              ? control->kind == ControlKind::Label || control->kind == ControlKind::CommandButton
                              : control->kind == ControlKind::CommandButton || control->kind == ControlKind::TextBox;
        if (!fits)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (kLanguageTexts[j].control == row.control && kLanguageTexts[j].property == row.property)
                return false;
        }
    }
    return true;
}
static_assert(textsFitTheirControls(), "every text names a control that has its property, once");

} // namespace

forms::FormDefinition pellmoraDefinition() noexcept { return {.title = kTitle, .controls = kControls}; }

} // namespace mainwindow
