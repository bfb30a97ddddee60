#pragma once
// The card's sketch of an object's contours: an inline SVG of its outer rings and holes, point numbers, a scale
// bar and the north, with the points' coordinates per contour; a plan's sketch draws its block with the
// outlines and numbers of its parcels. Drawn from the content model, offline.

#include "app/content/Content.h"
#include "platform/XsltTransform.h"

#include <cstddef>
#include <string>

namespace landex::app::gis {

// Documents with more points than this get a line saying so instead of a sketch.
inline constexpr size_t SketchPointLimit = 200000;

// The sketches as an XHTML fragment (a div of class "contours"), UTF-8; empty when no object has a contour.
// Without drawings, only the headings and the coordinate tables (for a page that cannot show SVG).
std::string ContourSketch(const content::Document& document, bool drawings = true,
                          size_t pointLimit = SketchPointLimit);
// The content of a stored document as far as its sketch needs it: the reading of a big plan ends as soon as
// the objects read hold more points than pointLimit, which is then all that ContourSketch needs to tell.
content::Document SketchContent(const std::u16string& document, const std::u16string& stylesheet,
                                size_t pointLimit = SketchPointLimit, size_t batchBytes = platform::PieceBatchBytes);
// The sketch of a stored document read with the program folder's content stylesheet; empty when its content
// cannot be read, so the card is still made.
std::string StoredDocumentSketch(const std::u16string& document, const std::u16string& programFolder,
                                 bool drawings = true);
// The card (MakeCard's XHTML) with the sketch put at the end of its body.
std::string CardWithSketch(std::string card, const std::string& sketch);

} // namespace landex::app::gis
