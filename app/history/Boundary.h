#pragma once
// How far two boundaries of one object lie apart: the area between them and the largest shift of a point
// that both name by its number. Both must be in one coordinate system; the caller checks that. Worked out by
// GDAL's geometry in LandexGdal.so (Boundary.cpp), loaded on the first call.

#include "app/content/Content.h"

#include <vector>

namespace landex::app::history {

// Below these a boundary counts as unchanged: coordinates are written to the centimetre.
inline constexpr double MinimalBoundaryDifference = 0.01; // square metres
inline constexpr double MinimalPointShift = 0.01;         // metres

struct BoundaryDifference
{
    double area = 0;         // of the symmetric difference of the two areas the contours enclose
    double largestShift = 0; // 0 when no point number is in both
};

// False when this build has no LandexGdal (the Windows one): boundaries are then not compared, and said so.
bool BoundariesComparable();

// Closed rings make areas (the first ring of a contour is outer, a later ring inside an earlier outer one is
// its hole, one outside every earlier outer ring another polygon); open lines only count for the points.
BoundaryDifference CompareContours(const std::vector<content::Contour>& older,
                                   const std::vector<content::Contour>& newer);

} // namespace landex::app::history
