#pragma once

#include <QByteArray>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRgb>

#include <optional>
#include <vector>

namespace artwork {

// The tap of the window icon once more, as a vector drawing for the desktop's larger icon sizes:
// the same subject, composition and colours as the pixel art, on a square of kDrawingUnits units.
// Every size is drawn from it, and its SVG says the same shapes.
inline constexpr int kDrawingUnits = 32;

struct GradientStop {
    double offset = 0;
    QRgb colour = 0;
};

// A solid colour, or a linear gradient from `from` to `to` (in drawing units) through its stops.
struct Paint {
    QRgb colour = 0;
    QPointF from;
    QPointF to;
    std::vector<GradientStop> stops;
};

// A filled shape with an optional outline, or (with strokeWidth set) a path stroked with flat ends.
struct Layer {
    QPainterPath path;
    Paint paint;
    std::optional<double> strokeWidth;
    std::optional<double> outlineWidth; // black, centred on the shape's edge
};

[[nodiscard]] std::vector<Layer> tapDrawing();

// The drawing antialiased on a transparent square of size x size pixels.
[[nodiscard]] QImage renderDrawing(const std::vector<Layer> &layers, int size);

// The drawing as a standalone SVG document, with a viewBox of the drawing's units.
[[nodiscard]] QByteArray encodeSvg(const std::vector<Layer> &layers);

} // namespace artwork
