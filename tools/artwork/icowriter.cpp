#include "icowriter.h"

#include <cstdint>

namespace artwork {
namespace {

constexpr std::uint32_t iconDirSize = 6;
constexpr std::uint32_t dirEntrySize = 16;
constexpr std::uint32_t infoHeaderSize = 40;
constexpr std::uint32_t kPaletteBytes = kPaletteSize * 4;
constexpr std::uint16_t bitsPerPixel = 4;

class LittleEndianWriter {
public:
    explicit LittleEndianWriter(QByteArray &out) : out_(out) {}

    void u8(std::uint32_t value) { out_.append(static_cast<char>(value & 0xffu)); }
    void u16(std::uint32_t value)
    {
        u8(value);
        u8(value >> 8);
    }
    void u32(std::uint32_t value)
    {
        u16(value);
        u16(value >> 16);
    }

private:
    QByteArray &out_;
};

// DIB rows are padded to a multiple of four bytes.
constexpr std::uint32_t strideFor(std::uint32_t width, std::uint32_t bits) { return (width * bits + 31) / 32 * 4; }

std::uint32_t xorBytes(const IndexedIcon &icon)
{
    const auto side = static_cast<std::uint32_t>(icon.size);
    return strideFor(side, bitsPerPixel) * side;
}

std::uint32_t andBytes(const IndexedIcon &icon)
{
    const auto side = static_cast<std::uint32_t>(icon.size);
    return strideFor(side, 1) * side;
}

std::uint32_t imageBytes(const IndexedIcon &icon)
{
    return infoHeaderSize + kPaletteBytes + xorBytes(icon) + andBytes(icon);
}

void writeDib(LittleEndianWriter &out, const IndexedIcon &icon)
{
    const auto side = static_cast<std::uint32_t>(icon.size);

    out.u32(infoHeaderSize);
    out.u32(side);
    out.u32(side * 2); // the colour bitmap and the mask are stacked
    out.u16(1);
    out.u16(bitsPerPixel);
    out.u32(0); // BI_RGB
    out.u32(xorBytes(icon) + andBytes(icon));
    out.u32(0);
    out.u32(0);
    out.u32(kPaletteSize);
    out.u32(0);

    for (QRgb colour : kVgaPalette) {
        out.u8(static_cast<std::uint32_t>(qBlue(colour)));
        out.u8(static_cast<std::uint32_t>(qGreen(colour)));
        out.u8(static_cast<std::uint32_t>(qRed(colour)));
        out.u8(0);
    }

    // Both bitmaps are stored bottom row first.
    const std::uint32_t colourStride = strideFor(side, bitsPerPixel);
    for (int y = icon.size - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < icon.size; x += 2) {
            const std::uint32_t high = icon.indexAt(x, y);
            const std::uint32_t low = x + 1 < icon.size ? icon.indexAt(x + 1, y) : 0u;
            out.u8(high << 4 | low);
            ++written;
        }
        for (; written < colourStride; ++written) {
            out.u8(0);
        }
    }

    const std::uint32_t maskStride = strideFor(side, 1);
    for (int y = icon.size - 1; y >= 0; --y) {
        for (std::uint32_t byte = 0; byte < maskStride; ++byte) {
            std::uint32_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = static_cast<int>(byte) * 8 + bit;
                if (x < icon.size && icon.isTransparent(x, y)) {
                    bits |= 0x80u >> bit;
                }
            }
            out.u8(bits);
        }
    }
}

} // namespace

QByteArray encodeIco(std::span<const IndexedIcon> icons)
{
    QByteArray bytes;
    LittleEndianWriter out(bytes);

    out.u16(0);
    out.u16(1); // icon, not cursor
    out.u16(static_cast<std::uint32_t>(icons.size()));

    auto offset = static_cast<std::uint32_t>(iconDirSize + dirEntrySize * icons.size());
    for (const IndexedIcon &icon : icons) {
        out.u8(static_cast<std::uint32_t>(icon.size)); // only sizes below 256 are drawn here
        out.u8(static_cast<std::uint32_t>(icon.size));
        out.u8(kPaletteSize);
        out.u8(0);
        out.u16(1);
        out.u16(bitsPerPixel);
        out.u32(imageBytes(icon));
        out.u32(offset);
        offset += imageBytes(icon);
    }

    for (const IndexedIcon &icon : icons) {
        writeDib(out, icon);
    }
    return bytes;
}

} // namespace artwork
