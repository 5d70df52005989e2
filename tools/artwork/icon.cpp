#include "icon.h"

#include <algorithm>
#include <span>
#include <string_view>

namespace artwork {
namespace {

// Pixel-art key: '.' is transparent, every other letter names one palette colour.
constexpr int keyIndex(char key)
{
    switch (key) {
    case 'K':
        return static_cast<int>(Vga::Black);
    case 'r':
        return static_cast<int>(Vga::DarkRed);
    case 'T':
        return static_cast<int>(Vga::Teal);
    case 'S':
        return static_cast<int>(Vga::Silver);
    case 'G':
        return static_cast<int>(Vga::Grey);
    case 'R':
        return static_cast<int>(Vga::Red);
    case 'C':
        return static_cast<int>(Vga::Cyan);
    case 'W':
        return static_cast<int>(Vga::White);
    default:
        return -1;
    }
}

constexpr bool isValidArt(std::span<const std::string_view> rows)
{
    return std::ranges::all_of(rows, [&](std::string_view row) {
        return row.size() == rows.size() &&
               std::ranges::all_of(row, [](char key) { return key == '.' || keyIndex(key) >= 0; });
    });
}

// Light comes from the upper left: white rim on top of the pipe, grey underneath, and the
// spout keeps its highlight one pixel in from its left edge so it still reads as round.
constexpr std::string_view largeArt[] = {
    "................................", ".......KKKKKKKKKK...............", "......KRRWWWRRRRrK..............",
    ".....KRWWRRRRRRRrrK.............", ".....KRRRRRRRRRRrrK.............", ".....KrRRRRRRRRrrrK.............",
    "......KrrrrrrrrrrK..............", ".......KKKKKKKKKK...............", ".........KWSSGK.................",
    ".........KWSSGK.................", ".......KKKWSSGKKK...............", ".KKKKK.KWWSSSSSGK...............",
    ".KWSGK.KWSSSSSGGK...............", "KKWSGKKKKKKKKKKKKKKKKK..........", "WKWSGKWWWWWWWWWWWWWWWWKK........",
    "SKWSGKSSSSSSSSSSSSSSSSWWK.......", "SKWSGKSSSSSSSSSSSSSSSSSSWK......", "SKWSGKSSSSSSSSSSSSSSSSSSSGK.....",
    "GKWSGKGGGGGGGGGGGGGGGGSSSGK.....", "GKWSGKGGGGGGGGGGGGGGGSWSSGGK....", "KKWSGKKKKKKKKKKKKKKKKSWSSGGK....",
    ".KWSGK..............KSWSSGGK....", ".KKKKK..............KSWSSGGK....", "....................KSWSSGGK....",
    "...................KWSSSSSGGK...", "...................KKKCWCGKKK...", "......................CWCG......",
    "......................CWCG......", "......................CCWG......", "......................CWCG......",
    ".....................CCWCCG.....", "...................C.CWCCWG.C...",
};

// At 16 px there is no room for shading on the handle, so it is a single dark red.
constexpr std::string_view smallArt[] = {
    "................", "..KKKKKK........", ".KrrrrrrK.......", ".KrrrrrrK.......",
    "..KKKKKK........", "...KWGK.........", "KKKKKKKKKKKK....", "WWWWWWWWWWWWK...",
    "SSSSSSSSSSSSSK..", "GGGGGGGGGGGWSGK.", "KKKKKKKKKKKWSGK.", "..........KWSGK.",
    "..........KCCTK.", "...........CCT..", "...........CCT..", "..........TCCCT.",
};

static_assert(isValidArt(largeArt) && std::size(largeArt) == 32);
static_assert(isValidArt(smallArt) && std::size(smallArt) == 16);

IndexedIcon fromArt(std::span<const std::string_view> rows)
{
    IndexedIcon icon;
    icon.size = static_cast<int>(rows.size());
    for (std::string_view row : rows) {
        for (char key : row) {
            const int index = keyIndex(key);
            icon.indices.push_back(static_cast<std::uint8_t>(std::max(index, 0)));
            icon.transparent.push_back(index < 0);
        }
    }
    return icon;
}

std::size_t offsetOf(const IndexedIcon &icon, int x, int y)
{
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(icon.size) + static_cast<std::size_t>(x);
}

} // namespace

std::uint8_t IndexedIcon::indexAt(int x, int y) const { return indices[offsetOf(*this, x, y)]; }

bool IndexedIcon::isTransparent(int x, int y) const { return transparent[offsetOf(*this, x, y)]; }

IndexedIcon largeTap() { return fromArt(largeArt); }

IndexedIcon smallTap() { return fromArt(smallArt); }

QImage toImage(const IndexedIcon &icon)
{
    constexpr int kTransparentEntry = kPaletteSize;

    QImage image(icon.size, icon.size, QImage::Format_Indexed8);
    QList<QRgb> colours(kVgaPalette.begin(), kVgaPalette.end());
    colours.append(qRgba(0, 0, 0, 0));
    image.setColorTable(colours);
    for (int y = 0; y < icon.size; ++y) {
        for (int x = 0; x < icon.size; ++x) {
            const int entry = icon.isTransparent(x, y) ? kTransparentEntry : icon.indexAt(x, y);
            image.setPixel(x, y, static_cast<uint>(entry));
        }
    }
    return image;
}

} // namespace artwork
