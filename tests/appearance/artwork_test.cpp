#include <QImage>
#include <QImageReader>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::filesystem::path sourceDir{PELLMORA_SOURCE_DIR};
const std::filesystem::path iconPath = sourceDir / "mainwindow/appearance/pellmora.ico";
const std::filesystem::path photoPath = sourceDir / "mainwindow/appearance/sensor.jpg";
// What the window shows: the photograph decoded once, by tools/artwork.
const std::filesystem::path shownPhotoPath = sourceDir / "mainwindow/appearance/sensor.png";

constexpr std::array<std::uint32_t, 16> vgaPalette{
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xc0c0c0,
    0x808080, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff,
};
constexpr std::uint8_t darkRed = 1;
constexpr std::uint8_t red = 9;

Bytes readBytes(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t le16(const Bytes &bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes.at(at) | bytes.at(at + 1) << 8);
}

std::uint32_t le32(const Bytes &bytes, std::size_t at) { return le16(bytes, at) | le16(bytes, at + 2) << 16; }

std::uint32_t be16(const Bytes &bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes.at(at) << 8 | bytes.at(at + 1));
}

QImage decode(const std::filesystem::path &path)
{
    QImageReader reader(QString::fromStdString(path.string()));
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// One 4-bit DIB inside the .ico, addressed top row first like the picture itself.
struct IconImage {
    const Bytes &bytes;
    std::size_t header;
    int size;

    [[nodiscard]] std::size_t colourBits() const { return header + 40 + 16 * 4; }
    [[nodiscard]] std::size_t colourStride() const { return static_cast<std::size_t>((size * 4 + 31) / 32 * 4); }
    [[nodiscard]] std::size_t row(int y) const { return static_cast<std::size_t>(size - 1 - y); }

    [[nodiscard]] std::uint8_t index(int x, int y) const
    {
        const std::uint8_t pair = bytes.at(colourBits() + row(y) * colourStride() + static_cast<std::size_t>(x / 2));
        return static_cast<std::uint8_t>(x % 2 == 0 ? pair >> 4 : pair & 0x0f);
    }

    [[nodiscard]] bool transparent(int x, int y) const
    {
        const std::size_t maskStride = static_cast<std::size_t>((size + 31) / 32 * 4);
        const std::size_t mask = colourBits() + colourStride() * static_cast<std::size_t>(size);
        const std::uint8_t bits = bytes.at(mask + row(y) * maskStride + static_cast<std::size_t>(x / 8));
        return (bits >> (7 - x % 8) & 1) != 0;
    }
};

struct IconCase {
    std::size_t entry;
    int size;
    int pipeX, pipeY; // inside the horizontal pipe
    int handleX, handleY; // on the handle's face
    std::uint8_t handle;
    const char *png;
};

void PrintTo(const IconCase &c, std::ostream *out) { *out << c.size << " px icon"; }

constexpr IconCase iconCases[] = {
    {0, 32, 10, 16, 10, 4, red, "packaging/icons/pellmora-32.png"},
    {1, 16, 4, 8, 4, 2, darkRed, "packaging/icons/pellmora-16.png"},
};

class ArtworkIcon : public testing::TestWithParam<IconCase> {
protected:
    Bytes bytes = readBytes(iconPath);

    [[nodiscard]] std::size_t entry() const { return 6 + 16 * GetParam().entry; }
    [[nodiscard]] IconImage image() const { return {bytes, le32(bytes, entry() + 12), GetParam().size}; }
};

TEST(ArtworkIconFile, HasIconHeaderWithTwoImages)
{
    const Bytes bytes = readBytes(iconPath);
    ASSERT_GE(bytes.size(), 6u + 2 * 16);
    EXPECT_EQ(le16(bytes, 0), 0u);
    EXPECT_EQ(le16(bytes, 2), 1u);
    EXPECT_EQ(le16(bytes, 4), 2u);
    // The last image ends exactly at the end of the file.
    EXPECT_EQ(le32(bytes, 6 + 16 + 12) + le32(bytes, 6 + 16 + 8), bytes.size());
}

TEST_P(ArtworkIcon, DirectoryEntryDescribesFourBitImage)
{
    const IconCase &c = GetParam();
    const std::size_t at = entry();
    ASSERT_GE(bytes.size(), at + 16);
    EXPECT_EQ(bytes[at], c.size);
    EXPECT_EQ(bytes[at + 1], c.size);
    EXPECT_EQ(bytes[at + 2], 16);
    EXPECT_EQ(bytes[at + 3], 0);
    EXPECT_EQ(le16(bytes, at + 4), 1u);
    EXPECT_EQ(le16(bytes, at + 6), 4u);

    const auto side = static_cast<std::uint32_t>(c.size);
    const std::uint32_t expectedBytes = 40 + 64 + (side * 4 + 31) / 32 * 4 * side + (side + 31) / 32 * 4 * side;
    EXPECT_EQ(le32(bytes, at + 8), expectedBytes);
    EXPECT_LE(le32(bytes, at + 12) + le32(bytes, at + 8), bytes.size());
}

TEST_P(ArtworkIcon, DibHeaderAndPaletteAreStandardVga)
{
    const IconCase &c = GetParam();
    const std::size_t header = le32(bytes, entry() + 12);
    ASSERT_LE(header + 40 + 64, bytes.size());
    EXPECT_EQ(le32(bytes, header), 40u);
    EXPECT_EQ(le32(bytes, header + 4), static_cast<std::uint32_t>(c.size));
    EXPECT_EQ(le32(bytes, header + 8), static_cast<std::uint32_t>(2 * c.size));
    EXPECT_EQ(le16(bytes, header + 12), 1u);
    EXPECT_EQ(le16(bytes, header + 14), 4u);
    EXPECT_EQ(le32(bytes, header + 16), 0u); // uncompressed, i.e. not PNG
    for (std::size_t i = 0; i < vgaPalette.size(); ++i) {
        const std::size_t quad = header + 40 + 4 * i;
        const std::uint32_t rgb =
            std::uint32_t{bytes[quad + 2]} << 16 | std::uint32_t{bytes[quad + 1]} << 8 | std::uint32_t{bytes[quad]};
        EXPECT_EQ(rgb, vgaPalette[i]) << "palette entry " << i;
    }
}

TEST_P(ArtworkIcon, MaskCutsOutTheTap)
{
    const IconCase &c = GetParam();
    const IconImage icon = image();
    const int last = c.size - 1;
    for (const auto &[x, y] : {std::pair{0, 0}, {last, 0}, {0, last}}) {
        EXPECT_TRUE(icon.transparent(x, y)) << x << "," << y;
    }
    EXPECT_FALSE(icon.transparent(c.pipeX, c.pipeY));
    EXPECT_FALSE(icon.transparent(c.handleX, c.handleY));

    // Masked pixels must be colour 0, otherwise Windows draws them inverted.
    for (int y = 0; y < c.size; ++y) {
        for (int x = 0; x < c.size; ++x) {
            if (icon.transparent(x, y)) {
                ASSERT_EQ(icon.index(x, y), 0) << x << "," << y;
            }
        }
    }
}

TEST_P(ArtworkIcon, HandleIsMostlyItsRed)
{
    const IconCase &c = GetParam();
    const IconImage icon = image();
    EXPECT_EQ(icon.index(c.handleX, c.handleY), c.handle);

    // Outline aside, the handle's own colour dominates the top quarter of the picture.
    std::array<int, 16> counts{};
    for (int y = 0; y < c.size / 4; ++y) {
        for (int x = 0; x < c.size; ++x) {
            if (!icon.transparent(x, y) && icon.index(x, y) != 0) {
                ++counts.at(icon.index(x, y));
            }
        }
    }
    EXPECT_EQ(std::distance(counts.begin(), std::ranges::max_element(counts)), c.handle);
}

TEST_P(ArtworkIcon, PngMatchesIconPixels)
{
    const IconCase &c = GetParam();
    const IconImage icon = image();
    const QImage png = decode(sourceDir / c.png);
    ASSERT_EQ(png.size(), QSize(c.size, c.size));
    for (int y = 0; y < c.size; ++y) {
        for (int x = 0; x < c.size; ++x) {
            const QRgb pixel = png.pixel(x, y);
            if (icon.transparent(x, y)) {
                ASSERT_EQ(qAlpha(pixel), 0) << x << "," << y;
            } else {
                ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
                ASSERT_EQ(pixel & 0xffffffu, vgaPalette[icon.index(x, y)]) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ArtworkIcon, testing::ValuesIn(iconCases),
                         [](const auto &param) { return std::to_string(param.param.size) + "px"; });

struct FrameSize {
    std::uint32_t width;
    std::uint32_t height;
};

// Walks the marker segments up to the first scan; only a baseline frame counts.
std::optional<FrameSize> baselineFrame(const Bytes &bytes)
{
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xff) {
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xc0) {
            return FrameSize{be16(bytes, at + 7), be16(bytes, at + 5)};
        }
        if (marker == 0xda ||
            (marker >= 0xc1 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)) {
            return std::nullopt;
        }
        at += 2 + be16(bytes, at + 2);
    }
    return std::nullopt;
}

TEST(ArtworkPhoto, IsSmallBaselineJfif)
{
    const Bytes bytes = readBytes(photoPath);
    ASSERT_GE(bytes.size(), 1000u);
    EXPECT_LE(bytes.size(), 1400u);
    EXPECT_EQ((std::array{bytes[0], bytes[1], bytes[2], bytes[3]}),
              (std::array<std::uint8_t, 4>{0xff, 0xd8, 0xff, 0xe0}));
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 11), std::string("JFIF\0", 5));

    const auto frame = baselineFrame(bytes);
    ASSERT_TRUE(frame.has_value());
    EXPECT_EQ(frame->width, 75u);
    EXPECT_EQ(frame->height, 60u);
}

TEST(ArtworkPhoto, ShowsBrassAndBlackOnBlueGreen)
{
    const QImage photo = decode(photoPath);
    ASSERT_EQ(photo.size(), QSize(75, 60));

    const QRgb corner = photo.pixel(2, 2);
    EXPECT_GT(qGreen(corner), qRed(corner) + 40);
    EXPECT_GT(qBlue(corner), qRed(corner) + 40);

    bool brass = false;
    bool black = false;
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            const QRgb pixel = photo.pixel(x, y);
            brass |= qRed(pixel) > 150 && qRed(pixel) > qBlue(pixel) + 70;
            black |= qGray(pixel) < 30;
        }
    }
    EXPECT_TRUE(brass);
    EXPECT_TRUE(black);
}

TEST(ArtworkPhoto, ShownPngIsTheJpegDecoded)
{
    const QImage jpeg = decode(photoPath);
    const QImage png = decode(shownPhotoPath);
    ASSERT_EQ(png.size(), jpeg.size());
    for (int y = 0; y < jpeg.height(); ++y) {
        for (int x = 0; x < jpeg.width(); ++x) {
            ASSERT_EQ(png.pixel(x, y), jpeg.pixel(x, y)) << x << "," << y;
        }
    }
}

} // namespace
