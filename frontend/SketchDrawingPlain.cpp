#include "frontend/SketchDrawing.h"

// A build without an SVG renderer: every sketch counts as one that cannot be drawn and is left out.
std::optional<TDrawnSketch> DrawSketch(QStringView)
{
    return std::nullopt;
}
