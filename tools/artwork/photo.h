#pragma once

#include <QByteArray>
#include <QImage>

#include <optional>

namespace artwork {

inline constexpr int kPhotoWidth = 75;
inline constexpr int kPhotoHeight = 60;

// A screw-in temperature sensor lying diagonally on a blue-green surface. Deterministic.
[[nodiscard]] QImage renderSensorPhoto();

struct JpegEncoding {
    QByteArray bytes;
    int quality = 0;
};

struct ByteRange {
    qsizetype minimum = 0;
    qsizetype target = 0;
    qsizetype maximum = 0;
};

// Baseline JFIF at the quality whose size comes closest to range.target, if any lands inside.
[[nodiscard]] std::optional<JpegEncoding> encodeJpeg(const QImage &image, ByteRange range);

} // namespace artwork
