#include "drawing.h"

#include "icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace artwork {
namespace {

constexpr QRgb colour(Vga key) { return kVgaPalette[static_cast<std::size_t>(key)]; }

constexpr double kOutline = 0.75;

Paint solid(QRgb rgb) { return Paint{rgb, {}, {}, {}}; }

Paint gradient(QPointF from, QPointF to, std::vector<GradientStop> stops)
{
    return Paint{0, from, to, std::move(stops)};
}

// The pipe runs in from the left edge at height 17 and bends down (centre of the bend at 19, 22,
// radius 5) into the spout at x 24, which ends at 25. offset moves the line towards the outside
// of the bend, so that the pipe's bands of shading follow it around.
QPainterPath pipeLine(double offset)
{
    constexpr QPointF bendCentre{19, 22};
    const double radius = 5 + offset;
    QPainterPath path({-1, bendCentre.y() - radius});
    path.lineTo(bendCentre.x(), bendCentre.y() - radius);
    path.arcTo(QRectF(bendCentre.x() - radius, bendCentre.y() - radius, 2 * radius, 2 * radius), 90, -90);
    path.lineTo(bendCentre.x() + radius, 25);
    return path;
}

QPainterPath roundedRect(QRectF rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath ellipse(QPointF centre, double rx, double ry)
{
    QPainterPath path;
    path.addEllipse(centre, rx, ry);
    return path;
}

// A round metal part lit from the left: highlight, body, shadow across its width.
Paint metalAcross(double left, double right)
{
    return gradient(
        {left, 0}, {right, 0},
        {{0, colour(Vga::Silver)}, {0.25, colour(Vga::White)}, {0.55, colour(Vga::Silver)}, {1, colour(Vga::Grey)}});
}

QPainterPath stream()
{
    QPainterPath path({22.3, 26});
    path.cubicTo(22.6, 28, 22.1, 29.5, 21.6, 32);
    path.lineTo(26.4, 32);
    path.cubicTo(25.9, 29.5, 25.4, 28, 25.7, 26);
    path.closeSubpath();
    return path;
}

QPainterPath glint()
{
    QPainterPath path({23.5, 26.5});
    path.cubicTo(23.9, 28, 23.1, 29.5, 23.5, 31.6);
    return path;
}

} // namespace

std::vector<Layer> tapDrawing()
{
    const Paint water =
        gradient({21.6, 0}, {26.4, 0}, {{0, colour(Vga::Cyan)}, {0.7, colour(Vga::Cyan)}, {1, colour(Vga::Teal)}});
    return {
        // The pipe: black edge, silver body, a white band along its top and outer side, grey
        // along its underside.
        {pipeLine(0), solid(colour(Vga::Black)), 7 + 2 * kOutline, {}},
        {pipeLine(0), solid(colour(Vga::Silver)), 7, {}},
        {pipeLine(2), solid(colour(Vga::White)), 1.5, {}},
        {pipeLine(-2.25), solid(colour(Vga::Grey)), 2.5, {}},
        // The flange where it leaves the wall, the stem and its collar, the handle on top.
        {roundedRect({1, 11, 5, 12}, 1), metalAcross(1, 6), {}, kOutline},
        {roundedRect({10.5, 5, 3, 8.5}, 0.3), metalAcross(10.5, 13.5), {}, kOutline},
        {roundedRect({8, 10.5, 8, 3.2}, 0.8), metalAcross(8, 16), {}, kOutline},
        {roundedRect({5.5, 1, 13, 6.2}, 2.6),
         gradient({0, 1}, {0, 7.2}, {{0, colour(Vga::Red)}, {0.5, colour(Vga::Red)}, {1, colour(Vga::DarkRed)}}),
         {},
         kOutline},
        {ellipse({10, 2.9}, 2.8, 0.9), solid(colour(Vga::White)), {}, {}},
        // The water from the spout to the bottom edge, with its glint and two splashes.
        {stream(), water, {}, {}},
        {glint(), solid(colour(Vga::White)), 0.7, {}},
        {ellipse({20.4, 31.3}, 0.6, 0.6), solid(colour(Vga::Cyan)), {}, {}},
        {ellipse({27.6, 31.3}, 0.6, 0.6), solid(colour(Vga::Cyan)), {}, {}},
        // The spout's mouth over the pipe's end.
        {roundedRect({19.9, 24, 8.2, 2.3}, 0.5), metalAcross(19.9, 28.1), {}, kOutline},
    };
}

namespace {

QBrush brushFor(const Paint &paint)
{
    if (paint.stops.empty()) {
        return QColor::fromRgba(paint.colour);
    }
    QLinearGradient linear(paint.from, paint.to);
    for (const GradientStop &stop : paint.stops) {
        linear.setColorAt(stop.offset, QColor::fromRgba(stop.colour));
    }
    return linear;
}

} // namespace

QImage renderDrawing(const std::vector<Layer> &layers, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(static_cast<double>(size) / kDrawingUnits, static_cast<double>(size) / kDrawingUnits);
    for (const Layer &layer : layers) {
        if (layer.strokeWidth) {
            painter.strokePath(
                layer.path, QPen(brushFor(layer.paint), *layer.strokeWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
            continue;
        }
        painter.fillPath(layer.path, brushFor(layer.paint));
        if (layer.outlineWidth) {
            painter.strokePath(layer.path,
                               QPen(Qt::black, *layer.outlineWidth, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        }
    }
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

namespace {

// Numbers in the C locale's form, at most four decimals: the same bytes on every machine.
QString number(double value)
{
    QString text = QString::number(value, 'f', 4);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString hexColour(QRgb rgb) { return QStringLiteral("#%1").arg(rgb & 0xffffffu, 6, 16, QChar(u'0')); }

// A subpath that ends where it starts is closed ("Z"), as Qt's stroker takes it, so that its
// outline has no seam.
QString pathData(const QPainterPath &path)
{
    QString data;
    QPointF start;
    QPointF last;
    auto closeIfBack = [&] {
        if (!data.isEmpty() && last == start) {
            data += u'Z';
        }
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        switch (element.type) {
        case QPainterPath::MoveToElement:
            closeIfBack();
            start = element;
            data += u'M';
            break;
        case QPainterPath::LineToElement:
            data += u'L';
            break;
        case QPainterPath::CurveToElement:
            data += u'C';
            break;
        case QPainterPath::CurveToDataElement:
            data += u' ';
            break;
        }
        last = element;
        data += number(element.x) + u' ' + number(element.y);
    }
    closeIfBack();
    return data;
}

} // namespace

QByteArray encodeSvg(const std::vector<Layer> &layers)
{
    QString defs;
    QString body;
    int gradients = 0;
    for (const Layer &layer : layers) {
        QString paint;
        if (layer.paint.stops.empty()) {
            paint = hexColour(layer.paint.colour);
        } else {
            const QString id = QStringLiteral("g%1").arg(++gradients);
            defs += QStringLiteral("    <linearGradient id=\"%1\" gradientUnits=\"userSpaceOnUse\" x1=\"%2\" y1=\"%3\" "
                                   "x2=\"%4\" y2=\"%5\">\n")
                        .arg(id, number(layer.paint.from.x()), number(layer.paint.from.y()), number(layer.paint.to.x()),
                             number(layer.paint.to.y()));
            for (const GradientStop &stop : layer.paint.stops) {
                defs += QStringLiteral("      <stop offset=\"%1\" stop-color=\"%2\"/>\n")
                            .arg(number(stop.offset), hexColour(stop.colour));
            }
            defs += QStringLiteral("    </linearGradient>\n");
            paint = QStringLiteral("url(#%1)").arg(id);
        }
        QString attributes;
        if (layer.strokeWidth) {
            attributes = QStringLiteral("fill=\"none\" stroke=\"%1\" stroke-width=\"%2\" stroke-linejoin=\"round\"")
                             .arg(paint, number(*layer.strokeWidth));
        } else {
            attributes = QStringLiteral("fill=\"%1\"").arg(paint);
            if (layer.outlineWidth) {
                attributes += QStringLiteral(" stroke=\"#000000\" stroke-width=\"%1\" stroke-linejoin=\"round\"")
                                  .arg(number(*layer.outlineWidth));
            }
        }
        body += QStringLiteral("  <path d=\"%1\" %2/>\n").arg(pathData(layer.path), attributes);
    }
    const QString size = QString::number(kDrawingUnits);
    const QString svg = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                       "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
                                       "viewBox=\"0 0 %1 %1\">\n"
                                       "  <defs>\n%2  </defs>\n%3</svg>\n")
                            .arg(size, defs, body);
    return svg.toUtf8();
}

} // namespace artwork
