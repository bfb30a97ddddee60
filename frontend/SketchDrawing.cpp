#include "frontend/SketchDrawing.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

// Drawn at twice the sketch's size, so print and PDF stay sharp.
constexpr int Oversampling = 2;

} // namespace

std::optional<TDrawnSketch> DrawSketch(QStringView svg)
{
    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid() || renderer.defaultSize().isEmpty())
        return std::nullopt;
    const QSize size = renderer.defaultSize();
    QImage image(size * Oversampling, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return TDrawnSketch{image, size};
}
