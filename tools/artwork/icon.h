#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

namespace artwork {

// The fixed 16-colour VGA palette, in the order Windows uses for 4-bit bitmaps.
enum class Vga : std::uint8_t {
    Black,
    DarkRed,
    DarkGreen,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Green,
    Yellow,
    Blue,
    Magenta,
    Cyan,
    White,
};

inline constexpr int kPaletteSize = 16;

inline constexpr std::array<QRgb, kPaletteSize> kVgaPalette{
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// A square palette-index image; pixels outside the shape are transparent.
struct IndexedIcon {
    int size = 0;
    std::vector<std::uint8_t> indices; // row-major, top row first
    std::vector<bool> transparent; // same layout as indices

    [[nodiscard]] std::uint8_t indexAt(int x, int y) const;
    [[nodiscard]] bool isTransparent(int x, int y) const;
};

[[nodiscard]] IndexedIcon largeTap();
[[nodiscard]] IndexedIcon smallTap();

// Indexed QImage with a 17th, fully transparent colour-table entry, so the PNG stays paletted.
[[nodiscard]] QImage toImage(const IndexedIcon &icon);

} // namespace artwork
