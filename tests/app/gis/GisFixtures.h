#pragma once
// Small documents of known geometry, made by hand in the content model: a parcel with a hole, a parcel of two
// contours, a linear construction, a plan with three parcels, a zone and its block.

#include "app/content/Content.h"

#include <string>
#include <utility>
#include <vector>

namespace gistest {

namespace content = landex::app::content;

// Offsets that keep the document's X (northing) and Y (easting) far apart, so a swap shows.
constexpr double North = 500000;
constexpr double East = 2200000;

// A closed ring of the points (dx, dy) added to the offsets, numbered from `first`.
inline content::Ring Ring(const std::vector<std::pair<double, double>>& points, int first = 1, bool closed = true)
{
    content::Ring ring;
    ring.closed = closed;
    int number = first;
    for (const auto& [dx, dy] : points)
        ring.points.push_back({std::to_string(number++), North + dx, East + dy, std::nullopt, 0.1});
    return ring;
}

inline content::Contour Contour(std::vector<content::Ring> rings, const std::string& system = "МСК-Тест зона 1")
{
    return {"", system, std::move(rings)};
}

inline content::Object Parcel(const std::string& number, std::vector<content::Contour> contours,
                              std::optional<double> area = std::nullopt)
{
    content::Object object;
    object.number = number;
    object.kind = content::ObjectKind::Parcel;
    object.area = {area, "кв. м", std::nullopt};
    object.address.full = "Калужская область, г. Обнинск, ул. Лесная, д. 1";
    object.category = {"003001000000", "Земли населённых пунктов"};
    object.contours = std::move(contours);
    return object;
}

// 100 m north by 60 m east with a 10 × 10 m hole: 5,900 m².
inline content::Ring HoleOuter()
{
    return Ring({{0, 0}, {100, 0}, {100, 60}, {0, 60}});
}
inline content::Ring Hole()
{
    return Ring({{20, 20}, {30, 20}, {30, 30}, {20, 30}}, 5);
}

inline content::Document Extract(std::vector<content::Object> objects, const std::string& path = "/base/x.xml")
{
    content::Document document;
    document.path = path;
    document.kind = content::DocumentKind::Extract;
    document.family = "extract_about_property_land";
    document.schemaVersion = "1.0";
    document.number = "КУВИ-001/2024-1";
    document.date = "2024-03-01";
    document.objects = std::move(objects);
    return document;
}

inline content::Document HoleDocument(const std::string& system = "МСК-Тест зона 1")
{
    return Extract({Parcel("40:27:020101:1", {Contour({HoleOuter(), Hole()}, system)}, 5902.5)});
}

inline content::Document TwoContourDocument()
{
    return Extract({Parcel("40:27:020101:2", {Contour({Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}),
                                              Contour({Ring({{50, 50}, {70, 50}, {70, 60}, {50, 60}}, 5)})})},
                   "/base/two.xml");
}

inline content::Document LinearConstructionDocument()
{
    content::Object line;
    line.number = "40:27:020101:30";
    line.kind = content::ObjectKind::Construction;
    line.contours = {Contour({Ring({{0, 0}, {100, 0}, {100, 100}}, 1, false)})};
    return Extract({line}, "/base/line.xml");
}

inline content::Document PlanDocument()
{
    content::Document plan = Extract({}, "/base/40/27/020101/plan.xml");
    plan.kind = content::DocumentKind::Plan;
    plan.family = "extract_cadastral_plan_territory";
    content::Object block;
    block.number = "40:27:020101";
    block.kind = content::ObjectKind::Block;
    block.contours = {Contour({Ring({{0, 0}, {300, 0}, {300, 300}, {0, 300}}, 1)})};
    plan.objects.push_back(block);
    for (int i = 0; i < 3; ++i) {
        const double at = 10 + i * 100.0;
        plan.objects.push_back(Parcel("40:27:020101:" + std::to_string(10 + i),
                                      {Contour({Ring({{at, 10}, {at + 50, 10}, {at + 50, 40}, {at, 40}}, 1)})}, 1500));
    }
    content::Object zone;
    zone.number = "40:27-6.1";
    zone.kind = content::ObjectKind::Zone;
    zone.contours = {Contour({Ring({{0, 200}, {300, 200}, {300, 250}, {0, 250}}, 1)})};
    plan.objects.push_back(zone);
    content::Object room;
    room.number = "40:27:020101:99";
    room.kind = content::ObjectKind::Building;
    plan.objects.push_back(room); // no contour: left out
    return plan;
}

} // namespace gistest
