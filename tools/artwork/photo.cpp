#include "photo.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

namespace artwork {
namespace {

// Drawn at four times the final size and scaled down, which gives the soft edges of a lens.
constexpr int supersample = 4;
constexpr unsigned noiseSeed = 20240611;

// The sensor's own axis: probe tip at the origin, connector towards +x. Light comes from the
// upper left, i.e. from local -y.
constexpr QPointF probeTip{8.0, 51.0};
constexpr double axisAngle = -35.0;

struct Section {
    double begin;
    double end;
    double halfWidth;
};

constexpr Section probe{0.0, 18.0, 1.6};
constexpr Section thread{17.5, 35.0, 5.4};
constexpr Section neck{35.0, 37.5, 4.4};
constexpr Section hexNut{37.5, 47.0, 8.2};
constexpr Section collar{47.0, 49.5, 6.2};
constexpr Section housing{49.5, 72.0, 7.6};

QRectF rectOf(const Section &s) { return {s.begin, -s.halfWidth, s.end - s.begin, 2 * s.halfWidth}; }

// The locking latch stands up from the lit side of the connector housing.
QRectF latchRect() { return {55.0, -housing.halfWidth - 1.6, 13.0, 2.4}; }

struct Stop {
    double at;
    QColor colour;
};

QLinearGradient across(const Section &s, std::initializer_list<Stop> stops)
{
    QLinearGradient gradient(0, -s.halfWidth, 0, s.halfWidth);
    for (const Stop &stop : stops) {
        gradient.setColorAt(stop.at, stop.colour);
    }
    return gradient;
}

// Polished brass: a hot highlight near the lit edge, a dark core and some light bounced back
// from the table on the far edge.
QLinearGradient brass(const Section &s, double brightness = 1.0)
{
    auto tone = [brightness](int r, int g, int b) {
        auto scale = [brightness](int c) { return std::clamp(static_cast<int>(c * brightness), 0, 255); };
        return QColor(scale(r), scale(g), scale(b));
    };
    return across(s, {{0.0, tone(150, 110, 40)},
                      {0.18, tone(255, 238, 170)},
                      {0.38, tone(222, 178, 78)},
                      {0.75, tone(112, 76, 22)},
                      {1.0, tone(150, 118, 60)}});
}

QPainterPath sensorOutline()
{
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addRoundedRect(rectOf(probe), probe.halfWidth, probe.halfWidth);
    path.addRect(rectOf(thread));
    path.addRect(rectOf(neck));
    path.addRoundedRect(rectOf(hexNut), 1.2, 1.2);
    path.addRect(rectOf(collar));
    path.addRoundedRect(rectOf(housing), 2.2, 2.2);
    path.addRoundedRect(latchRect(), 0.8, 0.8);
    return path.simplified();
}

void placeOnAxis(QPainter &painter)
{
    painter.translate(probeTip);
    painter.rotate(axisAngle);
}

void paintBackground(QPainter &painter)
{
    QRadialGradient surface(QPointF(22, 12), 80);
    surface.setColorAt(0.0, QColor(78, 168, 164));
    surface.setColorAt(0.55, QColor(40, 124, 128));
    surface.setColorAt(1.0, QColor(18, 78, 92));
    painter.fillRect(QRectF(0, 0, kPhotoWidth, kPhotoHeight), surface);
}

// Three box blurs in a row approximate a Gaussian; only the alpha channel carries the shadow.
void blurAlpha(QImage &image, int radius)
{
    const int width = image.width();
    const int height = image.height();
    std::vector<int> alpha(static_cast<std::size_t>(width * height));
    auto at = [&](int x, int y) -> int & { return alpha[static_cast<std::size_t>(y * width + x)]; };
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            at(x, y) = qAlpha(image.pixel(x, y));
        }
    }

    std::vector<int> line;
    auto pass = [&](int length, auto &&cell) {
        line.resize(static_cast<std::size_t>(length));
        for (int i = 0; i < length; ++i) {
            int sum = 0;
            for (int k = -radius; k <= radius; ++k) {
                sum += cell(std::clamp(i + k, 0, length - 1));
            }
            line[static_cast<std::size_t>(i)] = sum / (2 * radius + 1);
        }
        for (int i = 0; i < length; ++i) {
            cell(i) = line[static_cast<std::size_t>(i)];
        }
    };
    for (int round = 0; round < 3; ++round) {
        for (int y = 0; y < height; ++y) {
            pass(width, [&](int x) -> int & { return at(x, y); });
        }
        for (int x = 0; x < width; ++x) {
            pass(height, [&](int y) -> int & { return at(x, y); });
        }
    }

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.setPixel(x, y, qPremultiply(qRgba(0, 0, 0, at(x, y))));
        }
    }
}

void paintShadow(QPainter &painter, QSize canvas)
{
    QImage shadow(canvas, QImage::Format_ARGB32_Premultiplied);
    shadow.fill(Qt::transparent);
    {
        QPainter shape(&shadow);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.scale(supersample, supersample);
        shape.translate(1.8, 2.8); // the sensor rests on the table; light is up and to the left
        placeOnAxis(shape);
        shape.fillPath(sensorOutline(), QColor(0, 0, 0, 150));
    }
    blurAlpha(shadow, 5);

    painter.save();
    painter.resetTransform();
    painter.drawImage(0, 0, shadow);
    painter.restore();
}

void paintProbe(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brass(probe, 0.95));
    painter.drawRoundedRect(rectOf(probe), probe.halfWidth, probe.halfWidth);
}

// A plain band of brass: the neck, the collar, and the thread under its turns.
void paintBand(QPainter &painter, const Section &band, double brightness)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(brass(band, brightness));
    painter.drawRect(rectOf(band));
}

void paintThread(QPainter &painter)
{
    paintBand(painter, thread, 1.0);

    // Each turn of the helix: a shadowed groove followed by a lit flank, slightly slanted.
    constexpr double pitch = 2.1;
    const double h = thread.halfWidth;
    for (double x = thread.begin + 0.8; x < thread.end - 0.5; x += pitch) {
        painter.setPen(QPen(QColor(70, 45, 10, 190), 0.6));
        painter.drawLine(QPointF(x, -h), QPointF(x + 0.7, h));
        painter.setPen(QPen(QColor(255, 240, 190, 110), 0.45));
        painter.drawLine(QPointF(x + 0.65, -h), QPointF(x + 1.35, h));
    }

    // The crests stand proud of the outline.
    painter.setPen(QPen(QColor(90, 60, 15, 160), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rectOf(thread));
}

void paintHexNut(QPainter &painter)
{
    // Seen from the side a hexagon shows three faces: the upper one catches the light, the
    // front one is broadly lit, the lower one turns away into shadow.
    const double h = hexNut.halfWidth;
    const double faceEdge = h * 0.5;
    const double length = hexNut.end - hexNut.begin;
    const QRectF upper(hexNut.begin, -h, length, h - faceEdge);
    const QRectF front(hexNut.begin, -faceEdge, length, 2 * faceEdge);
    const QRectF lower(hexNut.begin, faceEdge, length, h - faceEdge);

    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(rectOf(hexNut), 1.2, 1.2);
    painter.setClipPath(clip);
    painter.setPen(Qt::NoPen);

    QLinearGradient top(0, -h, 0, -faceEdge);
    top.setColorAt(0, QColor(236, 206, 128));
    top.setColorAt(1, QColor(255, 240, 175));
    painter.fillRect(upper, top);

    QLinearGradient face(0, -faceEdge, 0, faceEdge);
    face.setColorAt(0, QColor(214, 164, 62));
    face.setColorAt(1, QColor(168, 118, 36));
    painter.fillRect(front, face);

    QLinearGradient bottom(0, faceEdge, 0, h);
    bottom.setColorAt(0, QColor(88, 58, 16));
    bottom.setColorAt(1, QColor(120, 90, 42));
    painter.fillRect(lower, bottom);

    // Chamfered corners catch a rim of light along both ends of the nut.
    painter.setPen(QPen(QColor(255, 245, 200, 150), 0.5));
    painter.drawLine(QPointF(hexNut.begin + 0.4, -h), QPointF(hexNut.begin + 0.4, h));
    painter.setPen(QPen(QColor(60, 40, 10, 140), 0.5));
    painter.drawLine(QPointF(hexNut.end - 0.4, -h), QPointF(hexNut.end - 0.4, h));
    painter.restore();
}

void paintHousing(QPainter &painter)
{
    const QRectF body = rectOf(housing);
    painter.setPen(Qt::NoPen);

    // Latch on top of the housing, then the moulded body itself.
    painter.setBrush(across(housing, {{0.0, QColor(70, 72, 76)}, {1.0, QColor(20, 20, 22)}}));
    painter.drawRoundedRect(latchRect(), 0.8, 0.8);

    // Black plastic picks up a little of the blue-green table, mostly on the side facing it.
    painter.setBrush(across(housing, {{0.0, QColor(52, 60, 62)},
                                      {0.14, QColor(114, 124, 126)},
                                      {0.3, QColor(32, 39, 41)},
                                      {0.8, QColor(10, 15, 16)},
                                      {1.0, QColor(24, 44, 46)}}));
    painter.drawRoundedRect(body, 2.2, 2.2);

    // A moulding seam and the darker mating face at the far end.
    painter.setPen(QPen(QColor(0, 0, 0, 150), 0.5));
    painter.drawLine(QPointF(53.0, -housing.halfWidth + 0.6), QPointF(53.0, housing.halfWidth - 0.6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(8, 8, 10));
    painter.drawRoundedRect(QRectF(69.5, -housing.halfWidth + 1.4, 1.8, 2 * housing.halfWidth - 2.8), 0.6, 0.6);

    // Soft specular glint on the plastic.
    QRadialGradient glint(QPointF(60.0, -4.8), 6.0);
    glint.setColorAt(0.0, QColor(255, 255, 255, 110));
    glint.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setBrush(glint);
    painter.drawEllipse(QPointF(60.0, -4.8), 7.0, 2.0);
}

// Film grain: small, fixed-seed luminance noise so flat areas do not band.
void addGrain(QImage &image)
{
    std::mt19937 generator(noiseSeed);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int delta = static_cast<int>(generator() % 7) - 3;
            const QRgb pixel = image.pixel(x, y);
            auto shift = [delta](int channel) { return std::clamp(channel + delta, 0, 255); };
            image.setPixel(x, y, qRgb(shift(qRed(pixel)), shift(qGreen(pixel)), shift(qBlue(pixel))));
        }
    }
}

} // namespace

QImage renderSensorPhoto()
{
    const QSize canvas(kPhotoWidth * supersample, kPhotoHeight * supersample);
    QImage large(canvas, QImage::Format_RGB32);

    QPainter painter(&large);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(supersample, supersample);
    paintBackground(painter);
    paintShadow(painter, canvas);

    placeOnAxis(painter);
    paintProbe(painter);
    paintThread(painter);
    paintBand(painter, neck, 0.7);
    paintBand(painter, collar, 0.8);
    paintHexNut(painter);
    paintHousing(painter);
    painter.end();

    QImage photo = large.scaled(kPhotoWidth, kPhotoHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGB32);
    addGrain(photo);
    return photo;
}

std::optional<JpegEncoding> encodeJpeg(const QImage &image, ByteRange range)
{
    std::optional<JpegEncoding> best;
    for (int quality = 1; quality <= 100; ++quality) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setOptimizedWrite(true); // per-image Huffman tables: more picture per byte
        writer.setProgressiveScanWrite(false);
        if (!writer.write(image)) {
            return std::nullopt;
        }
        if (bytes.size() < range.minimum || bytes.size() > range.maximum) {
            continue;
        }
        const auto distance = [&](qsizetype size) { return std::abs(size - range.target); };
        if (!best || distance(bytes.size()) <= distance(best->bytes.size())) {
            best = JpegEncoding{bytes, quality};
        }
    }
    return best;
}

} // namespace artwork
