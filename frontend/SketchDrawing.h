#pragma once
// One SVG sketch of the card drawn as an image: by Qt SVG where the build has it, else never.

#include <QImage>
#include <QSize>
#include <QStringView>

#include <optional>

struct TDrawnSketch
{
    QImage image; // drawn larger than size, so print and PDF stay sharp
    QSize size;   // the size the card lays it out at
};

// Nothing when the sketch cannot be drawn.
std::optional<TDrawnSketch> DrawSketch(QStringView svg);
