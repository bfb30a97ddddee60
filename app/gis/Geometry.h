#pragma once
// The contours of an object as map geometry: rings sorted into polygons with their holes, open contours as
// lines, in map order (x = the document's Y, easting; y = its X, northing). Nothing is mended: a geometry
// that is not valid is kept as read and described in a note.

#include "app/content/Content.h"

#include <optional>
#include <string>
#include <vector>

namespace landex::app::gis {

// Points closer than this (in the document's units, metres) are one point: a ring whose last point repeats
// its first within it is closed there.
inline constexpr double CloseTolerance = 0.01;

struct MapPoint
{
    double x = 0; // easting: the document's Y
    double y = 0; // northing: the document's X
    std::optional<double> z;
};

// A ring of a polygon lists its points once, the first not repeated at the end.
using MapPath = std::vector<MapPoint>;

struct Polygon
{
    MapPath outer;
    std::vector<MapPath> holes;
};

struct Shape
{
    std::vector<Polygon> polygons;
    std::vector<MapPath> lines;
    bool hasZ = false; // any point carries a height
    // Why the geometry is not valid, in words; empty when it is.
    std::string note;
};

// The shape of an object's contours: in each contour the first closed ring is an outer one, a later ring
// inside an outer one of the same contour is its hole, a later ring outside every earlier one is another
// polygon; open rings are lines.
Shape ShapeOf(const std::vector<content::Contour>& contours);

MapPoint ToMap(const content::Point& point);
// How many of the ring's points are its own: a last point that repeats the first within CloseTolerance is not,
// and makes a ring the document did not mark closed a closed one.
size_t OwnPoints(const content::Ring& ring);
// The area a ring encloses (shoelace), always positive.
double RingArea(const MapPath& ring);
// The polygons' outer areas less their holes'.
double ShapeArea(const Shape& shape);
bool IsInside(const MapPoint& point, const MapPath& ring);

} // namespace landex::app::gis
