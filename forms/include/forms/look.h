#pragma once

// A window's look as data: one record per control, front to back in drawing
// order, holding only what differs from the toolkit's standard look.
// Geometry is in twips, as the window was laid out; colours are 0x00BBGGRR.

#include "forms/definition.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace forms {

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

// Every font of a window is one face at one size; only weight and slant vary.
struct FontSpec {
    Weight weight;
    bool italic;
};

// The face a window was drawn with, and what stands in where it is missing:
// the first of the substitutes that the system has.
struct FontFace {
    std::string_view family;
    std::span<const std::string_view> substitutes;
    int pixels;
};

// An image as the window shows it, decoded: width x height pixels, row by
// row, each 0xAARRGGBB; alpha is 0xFF throughout where opaque.
struct Pixels {
    int width = 0;
    int height = 0;
    bool opaque = true;
    std::span<const std::uint32_t> argb = {};
};

enum class Background {
    Opaque, // filled with the record's back colour
    Transparent, // the container shows through
};

struct ControlLook {
    ControlId id;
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
    // A picture box's image, shown unscaled at the top-left inside a
    // one-pixel frame; none where empty.
    Pixels picture = {};
};

struct WindowLook {
    int clientWidth; // twips
    int clientHeight; // twips
    Bgr back;
    // The icon's images, one per size.
    std::span<const Pixels> icon;
};

// Every record names one of the window's controls, ids 1 to count, and no
// control has two.
[[nodiscard]] constexpr bool namesControlsOnce(std::span<const ControlLook> looks, ControlId count) noexcept
{
    for (std::size_t i = 0; i < looks.size(); ++i) {
        if (looks[i].id < 1 || looks[i].id > count)
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (looks[j].id == looks[i].id)
                return false;
        }
    }
    return true;
}

struct FormLook {
    WindowLook window;
    FontFace face;
    std::span<const ControlLook> controls; // front to back
};

} // namespace forms
