// Regenerates the window artwork into a source tree:
//     pellmora-artwork <source-root>

#include "drawing.h"
#include "icon.h"
#include "icowriter.h"
#include "photo.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>

#include <array>
#include <cstdio>
#include <vector>

namespace {

using namespace artwork;

// Baseline JFIF of this size still shows the brass and plastic recognisably at 75 x 60.
constexpr ByteRange kPhotoBytes{1100, 1200, 1300};

// The hicolor sizes above the two of the window icon.
constexpr std::array kDrawnSizes{48, 64, 128, 256};

bool fail(const QString &message)
{
    std::fprintf(stderr, "pellmora-artwork: %s\n", qPrintable(message));
    return false;
}

bool writeBytes(const QDir &root, const QString &relative, const QByteArray &bytes)
{
    const QString path = root.filePath(relative);
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return fail(QStringLiteral("cannot create the folder for %1").arg(path));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        return fail(QStringLiteral("cannot write %1").arg(path));
    }
    std::printf("%s (%lld bytes)\n", qPrintable(relative), static_cast<long long>(bytes.size()));
    return true;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    return writer.write(image) ? bytes : QByteArray();
}

// One image as the C++ array the window is built with, decoded from the PNG
// that is written beside it, so that both hold the same pixels.
struct Decoded {
    const char *name;
    QImage image;
};

QByteArray pixelsSource(const Decoded &decoded)
{
    const QImage &image = decoded.image;
    const bool opaque = !image.hasAlphaChannel();
    const QImage argb = image.convertToFormat(opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    const int count = argb.width() * argb.height();
    QByteArray out = QStringLiteral("inline constexpr std::array<std::uint32_t, %1> k%2Argb{")
                         .arg(count)
                         .arg(QLatin1String(decoded.name))
                         .toLatin1();
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const int at = y * argb.width() + x;
            out += at % 8 == 0 ? "\n    " : " ";
            out += QStringLiteral("0x%1,").arg(row[x], 8, 16, QLatin1Char('0')).toLatin1();
        }
    }
    out += QStringLiteral("\n};\ninline constexpr forms::Pixels k%1{\n    .width = %2, .height = %3, .opaque = %4, "
                          ".argb = k%1Argb};\n\n")
               .arg(QLatin1String(decoded.name))
               .arg(argb.width())
               .arg(argb.height())
               .arg(QLatin1String(opaque ? "true" : "false"))
               .toLatin1();
    return out;
}

QByteArray pixelsHeader(const std::vector<Decoded> &images)
{
    QByteArray out = "#pragma once\n\n"
                     "// Written by tools/artwork from the PNGs it writes: the window's images\n"
                     "// decoded, so that the program decodes none at start. Do not edit; run the\n"
                     "// generator (tools/artwork/README.md).\n\n"
                     "#include \"forms/look.h\"\n\n"
                     "#include <array>\n"
                     "#include <cstdint>\n\n"
                     "namespace mainwindow::appearance::artwork {\n\n";
    for (const Decoded &image : images)
        out += pixelsSource(image);
    out += "} // namespace mainwindow::appearance::artwork\n";
    return out;
}

bool writeArtwork(const QDir &root)
{
    std::vector<Decoded> shown;
    const std::array icons{largeTap(), smallTap()};
    if (!writeBytes(root, QStringLiteral("mainwindow/appearance/pellmora.ico"), encodeIco(icons))) {
        return false;
    }
    for (const IndexedIcon &icon : icons) {
        const QByteArray png = encodePng(toImage(icon));
        const QString name = QStringLiteral("packaging/icons/pellmora-%1.png").arg(icon.size);
        if (png.isEmpty()) {
            return fail(QStringLiteral("cannot encode %1").arg(name));
        }
        if (!writeBytes(root, name, png)) {
            return false;
        }
        shown.push_back({icon.size == 32 ? "Icon32" : "Icon16", QImage::fromData(png, "png")});
    }

    // The desktop's larger sizes, each drawn anew from the vector drawing, and the drawing itself.
    const std::vector<Layer> drawing = tapDrawing();
    for (const int size : kDrawnSizes) {
        const QByteArray png = encodePng(renderDrawing(drawing, size));
        const QString name = QStringLiteral("packaging/icons/pellmora-%1.png").arg(size);
        if (png.isEmpty()) {
            return fail(QStringLiteral("cannot encode %1").arg(name));
        }
        if (!writeBytes(root, name, png)) {
            return false;
        }
    }
    if (!writeBytes(root, QStringLiteral("packaging/icons/pellmora.svg"), encodeSvg(drawing))) {
        return false;
    }

    const auto jpeg = encodeJpeg(renderSensorPhoto(), kPhotoBytes);
    if (!jpeg) {
        return fail(
            QStringLiteral("no JPEG quality gives %1 to %2 bytes").arg(kPhotoBytes.minimum).arg(kPhotoBytes.maximum));
    }
    std::printf("sensor photo at JPEG quality %d\n", jpeg->quality);
    if (!writeBytes(root, QStringLiteral("mainwindow/appearance/sensor.jpg"), jpeg->bytes)) {
        return false;
    }
    // The photograph as the window shows it, decoded once here, and kept as
    // PNG too, the reference the window's pixels are tested against.
    const QByteArray decoded = encodePng(QImage::fromData(jpeg->bytes, "jpeg"));
    if (decoded.isEmpty()) {
        return fail(QStringLiteral("cannot decode the sensor photo"));
    }
    if (!writeBytes(root, QStringLiteral("mainwindow/appearance/sensor.png"), decoded)) {
        return false;
    }
    shown.push_back({"Photograph", QImage::fromData(decoded, "png")});
    return writeBytes(root, QStringLiteral("mainwindow/appearance/include/mainwindow/appearance/artwork.h"),
                      pixelsHeader(shown));
}

} // namespace

int main(int argc, char *argv[])
{
    // Image format plugins need an application object; no display is involved.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: pellmora-artwork <source-root>\n");
        return 2;
    }
    const QDir root(arguments.at(1));
    if (!root.exists()) {
        std::fprintf(stderr, "pellmora-artwork: %s does not exist\n", qPrintable(root.path()));
        return 2;
    }
    return writeArtwork(root) ? 0 : 1;
}
