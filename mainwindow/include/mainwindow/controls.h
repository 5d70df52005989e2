#pragma once

// The ids of the window's 17 controls, menus included.

#include "forms/definition.h"

namespace mainwindow::controls {

enum : forms::ControlId {
    Cmd_Rechne = 1,
    Tx_R,
    Tx_Temp,
    Label_R,
    Label_Temp,
    mnProgramm,
    mnExit,
    mnInfo,
    mnZ, // the Info menu's version line
    mnX, // the Info menu's author line
    mnY, // the Info menu's contact line
    Option_C,
    Option_F,
    Frame1,
    Label1,
    Label2,
    Picture1,
};

// Ids run from 1 without gaps, so the last is also their number.
inline constexpr forms::ControlId kControlCount = Picture1;

} // namespace mainwindow::controls
