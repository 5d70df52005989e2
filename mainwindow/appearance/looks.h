#pragma once

// The window's look as data: one record per control, front to back in
// drawing order, holding only what differs from the toolkit's standard look.
// Geometry is in twips, as the window was laid out; colours are 0x00BBGGRR.

#include "mainwindow/controls.h"

#include <array>
#include <cstdint>
#include <optional>

namespace appearance {

struct Bgr {
    std::uint32_t value; // 0x00BBGGRR: red in the lowest byte

    [[nodiscard]] constexpr int red() const noexcept { return static_cast<int>(value & 0xFF); }
    [[nodiscard]] constexpr int green() const noexcept { return static_cast<int>((value >> 8) & 0xFF); }
    [[nodiscard]] constexpr int blue() const noexcept { return static_cast<int>((value >> 16) & 0xFF); }
};

struct TwipRect {
    int left;
    int top;
    int width;
    int height;
};

inline constexpr int kTwipsPerPixel = 15; // at 96 dots per inch

[[nodiscard]] constexpr int twipsToPixels(int twips) noexcept { return twips / kTwipsPerPixel; }

enum class Weight { Regular = 400, Bold = 700 };

// Every font of the window is one face at one size; only weight and slant vary.
struct FontSpec {
    Weight weight;
    bool italic;
};

enum class Background {
    Opaque,      // filled with the record's back colour
    Transparent, // the container shows through
};

struct ControlLook {
    forms::ControlId id;
    TwipRect rect;
    std::optional<Bgr> back = {};
    std::optional<Bgr> fore = {};
    std::optional<FontSpec> font = {};
    Background background = Background::Opaque;
    bool centred = false;
    // Drawn in Qt's classic style, which paints a button's whole face in its
    // colour and stands a frame's caption in its outline on the window colour;
    // the desktop style shades both.
    bool classic = false;
};

struct WindowLook {
    int clientWidth;  // twips
    int clientHeight; // twips
    Bgr back;
    // Kept with the window's layout, though the desktop chooses where a new
    // window opens.
    int originLeft;
    int originTop;
};

inline constexpr Bgr kLightBlue{0x00FFC0C0};
inline constexpr Bgr kDarkBlue{0x00C00000};
inline constexpr Bgr kNavy{0x00800000};
inline constexpr Bgr kLightCyan{0x00FFFFC0};
inline constexpr Bgr kRed{0x000000FF};
inline constexpr Bgr kLightYellow{0x00C0FFFF};

inline constexpr WindowLook kWindowLook{
    .clientWidth = 6330, .clientHeight = 3000, .back = kLightBlue, .originLeft = 165, .originTop = 735};

// The face the window was drawn with, and what stands in where it is missing:
// a plain sans-serif of the same size, weight and slant that the platform
// has. Every Windows since 2000 ships Tahoma (and Wine brings its own), but
// none has DejaVu.
inline constexpr const char *kFontFamily = "MS Sans Serif";
#ifdef _WIN32
inline constexpr const char *kFontSubstitute = "Tahoma";
#else
inline constexpr const char *kFontSubstitute = "DejaVu Sans";
#endif
inline constexpr int kFontPixels = 13; // 9.75 points at 96 dots per inch

inline constexpr FontSpec kRegular{Weight::Regular, false};
inline constexpr FontSpec kBold{Weight::Bold, false};
inline constexpr FontSpec kRegularItalic{Weight::Regular, true};
inline constexpr FontSpec kBoldItalic{Weight::Bold, true};

using namespace mainwindow::controls;

// Front to back. The option buttons lie inside Frame1's rectangle and must
// stay above it; each text box hides the bottom pixel row of the label above
// it. Label1 and Label2 sit in Frame1, positioned from its outer corner.
inline constexpr std::array<ControlLook, 11> kLooks{{
    {.id = Picture1, .rect = {4680, 720, 1155, 930}, .back = kLightBlue},
    {.id = Option_F, .rect = {3360, 1320, 255, 255}, .back = kLightBlue},
    {.id = Option_C, .rect = {3360, 960, 255, 255}, .back = kLightBlue},
    {.id = Cmd_Rechne, .rect = {360, 2160, 5535, 495}, .back = kLightYellow, .font = kBold, .classic = true},
    {.id = Tx_R, .rect = {360, 1440, 2055, 375}, .back = kLightCyan, .fore = kRed, .font = kBold, .centred = true},
    {.id = Tx_Temp, .rect = {360, 600, 2055, 360}, .font = kRegular, .centred = true},
    {.id = Frame1, .rect = {2880, 600, 1575, 1095}, .back = kLightBlue, .fore = kDarkBlue, .font = kRegularItalic,
     .classic = true},
    {.id = Label2, .rect = {840, 720, 375, 255}, .back = kLightBlue, .fore = kNavy, .font = kBoldItalic},
    {.id = Label1, .rect = {840, 360, 375, 255}, .back = kLightBlue, .fore = kNavy, .font = kBoldItalic},
    {.id = Label_R, .rect = {120, 1080, 2535, 375}, .fore = kDarkBlue, .font = kBoldItalic,
     .background = Background::Transparent, .centred = true},
    {.id = Label_Temp, .rect = {360, 240, 2055, 375}, .fore = kDarkBlue, .font = kBoldItalic,
     .background = Background::Transparent, .centred = true},
}};

} // namespace appearance
