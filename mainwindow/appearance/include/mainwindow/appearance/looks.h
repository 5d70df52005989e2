#pragma once

// The look of the window Pellmora: one record per control, front to back in
// drawing order, holding only what differs from the toolkit's standard look.

#include "forms/look.h"
#include "mainwindow/appearance/artwork.h"
#include "mainwindow/controls.h"

#include <array>

namespace mainwindow::appearance {

using forms::Bgr;
using forms::FontSpec;
using forms::Weight;

inline constexpr Bgr kLightBlue{0x00FFC0C0};
inline constexpr Bgr kDarkBlue{0x00C00000};
inline constexpr Bgr kNavy{0x00800000};
inline constexpr Bgr kLightCyan{0x00FFFFC0};
inline constexpr Bgr kRed{0x000000FF};
inline constexpr Bgr kLightYellow{0x00C0FFFF};

// The artwork as pixels: the images of pellmora.ico and the decoded
// sensor.jpg, built into the program (artwork.h).
inline constexpr std::array<forms::Pixels, 2> kIcon{artwork::kIcon32, artwork::kIcon16};
using artwork::kPhotograph;

inline constexpr forms::WindowLook kWindowLook{
    .clientWidth = 6330, .clientHeight = 3000, .back = kLightBlue, .icon = kIcon};

// The face the window was drawn with, and what stands in where it is missing:
// the first plain sans-serif of these that the system has, at the same size,
// weight and slant. Every Windows since 2000 ships Tahoma (and Wine brings
// its own); the Debian package brings DejaVu Sans, and Debian has no Tahoma
// where fontconfig looks. Tahoma comes first because a Windows may have
// DejaVu Sans as well (Wine hands on the fonts of the system it runs on).
inline constexpr std::array<std::string_view, 2> kSubstituteFaces{"Tahoma", "DejaVu Sans"};
inline constexpr forms::FontFace kFace{.family = "MS Sans Serif", .substitutes = kSubstituteFaces, .pixels = 13};

inline constexpr FontSpec kRegular{Weight::Regular, false};
inline constexpr FontSpec kBold{Weight::Bold, false};
inline constexpr FontSpec kRegularItalic{Weight::Regular, true};
inline constexpr FontSpec kBoldItalic{Weight::Bold, true};

using forms::Background;

// Front to back. The option buttons lie inside Frame1's rectangle and must
// stay above it; each text box hides the bottom pixel row of the label above
// it. Label1 and Label2 sit in Frame1, positioned from its outer corner.
inline constexpr auto kLooks = std::to_array<forms::ControlLook>({
    {.id = controls::Picture1, .rect = {4680, 720, 1155, 930}, .back = kLightBlue, .picture = kPhotograph},
    {.id = controls::Option_F, .rect = {3360, 1320, 255, 255}, .back = kLightBlue},
    {.id = controls::Option_C, .rect = {3360, 960, 255, 255}, .back = kLightBlue},
    {.id = controls::Cmd_Rechne, .rect = {360, 2160, 5535, 495}, .back = kLightYellow, .font = kBold, .classic = true},
    {.id = controls::Tx_R,
     .rect = {360, 1440, 2055, 375},
     .back = kLightCyan,
     .fore = kRed,
     .font = kBold,
     .centred = true},
    {.id = controls::Tx_Temp, .rect = {360, 600, 2055, 360}, .font = kRegular, .centred = true},
    {.id = controls::Frame1,
     .rect = {2880, 600, 1575, 1095},
     .back = kLightBlue,
     .fore = kDarkBlue,
     .font = kRegularItalic,
     .classic = true},
    {.id = controls::Label2, .rect = {840, 720, 375, 255}, .back = kLightBlue, .fore = kNavy, .font = kBoldItalic},
    {.id = controls::Label1, .rect = {840, 360, 375, 255}, .back = kLightBlue, .fore = kNavy, .font = kBoldItalic},
    {.id = controls::Label_R,
     .rect = {120, 1080, 2535, 375},
     .fore = kDarkBlue,
     .font = kBoldItalic,
     .background = Background::Transparent,
     .centred = true},
    {.id = controls::Label_Temp,
     .rect = {360, 240, 2055, 375},
     .fore = kDarkBlue,
     .font = kBoldItalic,
     .background = Background::Transparent,
     .centred = true},
});

static_assert(forms::namesControlsOnce(kLooks, controls::kControlCount), "every look names a control, once");

inline constexpr forms::FormLook kLook{.window = kWindowLook, .face = kFace, .controls = kLooks};

} // namespace mainwindow::appearance
