/*
 * Measures how far two sets of contours differ. Each set is merged into one area and the two areas
 * are compared by symmetric difference; apart from that, points are matched by number through maps
 * that point into the caller's contours. The two results don't depend on each other, so a ring
 * left out of the area can still contribute a shift.
 */
#include "app/history/Boundary.h"

#include "app/gis/GdalModule.h"

#include <ogr_api.h>
#include <ogr_geometry.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace landex::app::history {

namespace {

std::unique_ptr<OGRLinearRing> RingOf(const content::Ring& ring)
{
    auto result = std::make_unique<OGRLinearRing>();
    // Coordinates go in as y, x. The test point in AreaOf uses the same order, and both must
    // change together or holes would be looked for in the wrong place.
    for (const auto& point : ring.points)
        result->addPoint(point.y, point.x);
    result->closeRings();
    return result;
}

// The areas the contours enclose, as one geometry (a union, so overlapping contours count once).
std::unique_ptr<OGRGeometry> AreaOf(const std::vector<content::Contour>& contours)
{
    OGRMultiPolygon polygons;
    for (const auto& contour : contours) {
        std::vector<OGRPolygon> own;
        for (const auto& ring : contour.rings) {
            if (!ring.closed || ring.points.size() < 3)
                continue;
            auto linear = RingOf(ring);
            OGRPoint first(ring.points.front().y, ring.points.front().x);
            OGRPolygon* holder = nullptr;
            for (auto& polygon : own)
                if (polygon.getExteriorRing()->isPointInRing(&first))
                    holder = &polygon;
            if (holder) {
                // A polygon takes its first ring as the outer one and later rings as holes. It
                // also takes ownership, hence the release.
                holder->addRingDirectly(linear.release());
            } else {
                own.emplace_back();
                own.back().addRingDirectly(linear.release());
            }
        }
        for (auto& polygon : own)
            polygons.addGeometry(&polygon);
    }
    std::unique_ptr<OGRGeometry> area(polygons.UnionCascaded());
    // If the union gives no geometry, the unmerged polygons stand in, so the result is never null.
    if (!area)
        area = std::make_unique<OGRMultiPolygon>(polygons);
    return area;
}

// emplace keeps the first point when a number repeats. The contours must outlive the map.
std::map<std::string, const content::Point*> PointsByNumber(const std::vector<content::Contour>& contours)
{
    std::map<std::string, const content::Point*> points;
    for (const auto& contour : contours)
        for (const auto& ring : contour.rings)
            for (const auto& point : ring.points)
                if (!point.number.empty())
                    points.emplace(point.number, &point);
    return points;
}

} // namespace

BoundaryDifference GdalBoundaryDifference(const std::vector<content::Contour>& older,
                                          const std::vector<content::Contour>& newer)
{
    BoundaryDifference difference;
    const auto a = AreaOf(older);
    const auto b = AreaOf(newer);
    if (std::unique_ptr<OGRGeometry> between(a->SymDifference(b.get())); between)
        difference.area = OGR_G_Area(OGRGeometry::ToHandle(between.get()));
    const auto pointsA = PointsByNumber(older);
    // A point moved by 3 along x and 4 along y gives a shift of 5.
    for (const auto& [number, point] : PointsByNumber(newer))
        if (const auto found = pointsA.find(number); found != pointsA.end())
            difference.largestShift =
                std::max(difference.largestShift, std::hypot(point->x - found->second->x, point->y - found->second->y));
    return difference;
}

} // namespace landex::app::history
