/*
 * Sorts the rings of contours into polygons, holes and lines, and measures them. ShapeOf runs
 * AddContour over the contours; for each ring it drops a repeated closing point, swaps the axes,
 * checks validity and looks for the polygon that holds it. Invalid rings stay in the shape and
 * only add to its note. RingArea, IsInside and the crossing test treat the last point as joined to
 * the first.
 */
#include "app/gis/Geometry.h"

#include "app/gis/GisTexts.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>

namespace landex::app::gis {

namespace {

// Tested on each axis apart, so points 0.009 off in both still match.
bool Near(const MapPoint& a, const MapPoint& b)
{
    return std::abs(a.x - b.x) <= CloseTolerance && std::abs(a.y - b.y) <= CloseTolerance;
}

// The ring's points in map order, each once; closed tells whether it is a ring or a line.
MapPath PathOf(const content::Ring& ring, bool& hasZ, bool& closed)
{
    const size_t own = OwnPoints(ring);
    closed = ring.closed || own < ring.points.size();
    MapPath path;
    path.reserve(own);
    for (size_t i = 0; i < own; ++i) {
        path.push_back(ToMap(ring.points[i]));
        hasZ = hasZ || ring.points[i].z.has_value();
    }
    return path;
}

double Cross(const MapPoint& o, const MapPoint& a, const MapPoint& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

int Sign(double value)
{
    return (value > 0) - (value < 0);
}

// Checks only the bounding box, so it is valid only for a point already known to be on the line
// through a and b.
bool OnSegment(const MapPoint& p, const MapPoint& a, const MapPoint& b)
{
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
           p.y <= std::max(a.y, b.y);
}

bool SegmentsMeet(const MapPoint& a, const MapPoint& b, const MapPoint& c, const MapPoint& d)
{
    const int d1 = Sign(Cross(c, d, a)), d2 = Sign(Cross(c, d, b));
    const int d3 = Sign(Cross(a, b, c)), d4 = Sign(Cross(a, b, d));
    // Opposite signs on both tests mean a proper crossing. The return below catches the cases
    // where an end touches the other segment or both lie on one line.
    if (d1 * d2 < 0 && d3 * d4 < 0)
        return true;
    return (d1 == 0 && OnSegment(a, c, d)) || (d2 == 0 && OnSegment(b, c, d)) || (d3 == 0 && OnSegment(c, a, b)) ||
           (d4 == 0 && OnSegment(d, a, b));
}

// Whether two edges that are not neighbours on the ring meet: swept by their least x, so a long ring
// compares only edges whose extents overlap.
bool CrossesItself(const MapPath& ring)
{
    const size_t n = ring.size();
    // In a triangle every edge neighbours the others, so nothing is left to compare.
    if (n < 4)
        return false;
    std::vector<size_t> edges(n);
    for (size_t i = 0; i < n; ++i)
        edges[i] = i;
    auto low = [&](size_t e) { return std::min(ring[e].x, ring[(e + 1) % n].x); };
    auto high = [&](size_t e) { return std::max(ring[e].x, ring[(e + 1) % n].x); };
    std::sort(edges.begin(), edges.end(), [&](size_t a, size_t b) { return low(a) < low(b); });
    for (size_t i = 0; i < n; ++i) {
        const size_t e = edges[i];
        // Edges are sorted by least x, so the first one starting beyond this edge ends the search.
        for (size_t j = i + 1; j < n && low(edges[j]) <= high(e); ++j) {
            const size_t f = edges[j];
            // Neighbours always share a corner and would count as meeting.
            if ((e + 1) % n == f || (f + 1) % n == e)
                continue;
            if (SegmentsMeet(ring[e], ring[(e + 1) % n], ring[f], ring[(f + 1) % n]))
                return true;
        }
    }
    return false;
}

// More than half of the ring's points lie inside the outer one: a hole may touch its outer ring.
bool RingInside(const MapPath& ring, const MapPath& outer)
{
    size_t inside = 0;
    for (const auto& point : ring)
        inside += IsInside(point, outer) ? 1 : 0;
    // Two of four points are not enough (4 > 4 fails), three are (6 > 4).
    return inside * 2 > ring.size();
}

bool AllInside(const MapPath& ring, const MapPath& outer)
{
    return std::all_of(ring.begin(), ring.end(), [&](const MapPoint& p) { return IsInside(p, outer); });
}

void AddNote(std::string& note, const char16_t* text, size_t contour, size_t ring)
{
    if (!note.empty())
        note += "; ";
    note += platform::ToUtf8(platform::FormatText(text, {platform::NumberText(static_cast<long long>(contour)),
                                                         platform::NumberText(static_cast<long long>(ring))}));
}

void AddContour(Shape& shape, const content::Contour& contour, size_t contourPlace)
{
    // Only polygons from this contour can own its holes; those of earlier contours lie before
    // first.
    const size_t first = shape.polygons.size();
    for (size_t r = 0; r < contour.rings.size(); ++r) {
        bool closed = false;
        MapPath path = PathOf(contour.rings[r], shape.hasZ, closed);
        if (!closed) {
            if (path.size() < 2)
                AddNote(shape.note, FewLinePointsText, contourPlace, r + 1);
            shape.lines.push_back(std::move(path));
            continue;
        }
        if (path.size() < 3)
            AddNote(shape.note, FewPointsText, contourPlace, r + 1);
        else if (CrossesItself(path))
            AddNote(shape.note, SelfCrossingText, contourPlace, r + 1);
        // The pointer goes into the polygons vector, so it must not outlive a push_back there; the
        // only one happens when no owner was found.
        Polygon* owner = nullptr;
        for (size_t p = first; p < shape.polygons.size() && !owner && path.size() >= 3; ++p)
            if (shape.polygons[p].outer.size() >= 3 && RingInside(path, shape.polygons[p].outer))
                owner = &shape.polygons[p];
        if (!owner) {
            shape.polygons.push_back({std::move(path), {}});
            continue;
        }
        if (!AllInside(path, owner->outer))
            AddNote(shape.note, HoleCrossingText, contourPlace, r + 1);
        owner->holes.push_back(std::move(path));
    }
}

} // namespace

size_t OwnPoints(const content::Ring& ring)
{
    // A document that repeats the first point closes the ring there, also when it writes it a few millimetres
    // off (the reader takes only an exact repeat for a closed ring, and lists it once).
    const auto& points = ring.points;
    // An open ring needs at least four points to be closed this way: a line of three that returns
    // to its start stays a line.
    if (points.size() > (ring.closed ? 1u : 3u) && Near(ToMap(points.front()), ToMap(points.back())))
        return points.size() - 1;
    return points.size();
}

MapPoint ToMap(const content::Point& point)
{
    return {point.y, point.x, point.z};
}

Shape ShapeOf(const std::vector<content::Contour>& contours)
{
    Shape shape;
    for (size_t c = 0; c < contours.size(); ++c)
        AddContour(shape, contours[c], c + 1);
    return shape;
}

double RingArea(const MapPath& ring)
{
    // Taken from the first point: coordinates of millions of metres would lose the centimetres.
    double twice = 0;
    // Each step adds twice the signed area of a triangle from the first point: a 10 by 10 square
    // gives 100 + 100, halved to 100. Fewer than three points give zero.
    for (size_t i = 1; i + 1 < ring.size(); ++i) {
        const double ax = ring[i].x - ring[0].x, ay = ring[i].y - ring[0].y;
        const double bx = ring[i + 1].x - ring[0].x, by = ring[i + 1].y - ring[0].y;
        twice += ax * by - bx * ay;
    }
    return std::abs(twice) / 2;
}

double ShapeArea(const Shape& shape)
{
    double area = 0;
    for (const auto& polygon : shape.polygons) {
        // RingArea ignores direction, so holes are subtracted whichever way they were drawn.
        area += RingArea(polygon.outer);
        for (const auto& hole : polygon.holes)
            area -= RingArea(hole);
    }
    return area;
}

bool IsInside(const MapPoint& point, const MapPath& ring)
{
    bool inside = false;
    if (ring.empty())
        return false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const auto& a = ring[i];
        const auto& b = ring[j];
        // Counts edges crossed by a ray towards greater x. The uneven comparison lets a corner
        // count for one side only and skips horizontal edges, which keeps b.y - a.y from being
        // zero.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

} // namespace landex::app::gis
