// Contours into map geometry: rings sorted into outer rings and holes, lines kept open, X and Y swapped into
// map order, faults noted and never mended.
#include "app/gis/Geometry.h"
#include "GisFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace gistest;
using namespace landex::app::gis;

struct ShapeCase
{
    const char* name;
    std::vector<content::Contour> contours;
    std::vector<size_t> holesPerPolygon; // one entry per polygon
    size_t lines;
    double area;
    bool valid;
};

class Shapes : public testing::TestWithParam<ShapeCase>
{
};

TEST_P(Shapes, AreSortedAsTheRingsLie)
{
    const auto& c = GetParam();
    const Shape shape = ShapeOf(c.contours);
    std::vector<size_t> holes;
    for (const auto& polygon : shape.polygons)
        holes.push_back(polygon.holes.size());
    EXPECT_EQ(holes, c.holesPerPolygon);
    EXPECT_EQ(shape.lines.size(), c.lines);
    EXPECT_NEAR(ShapeArea(shape), c.area, 1e-6);
    EXPECT_EQ(shape.note.empty(), c.valid) << shape.note;
}

const content::Ring Square = Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

INSTANTIATE_TEST_SUITE_P(
    Contours, Shapes,
    testing::Values(
        ShapeCase{"hole", {Contour({HoleOuter(), Hole()})}, {1}, 0, 5900, true},
        // The later ring outside every earlier one is another polygon of the same contour.
        ShapeCase{
            "second_outer", {Contour({Square, Ring({{50, 50}, {60, 50}, {60, 70}, {50, 70}})})}, {0, 0}, 0, 300, true},
        ShapeCase{"two_contours",
                  {Contour({Square}), Contour({Ring({{50, 50}, {70, 50}, {70, 60}, {50, 60}})})},
                  {0, 0},
                  0,
                  300,
                  true},
        // A ring inside another contour's outer ring is no hole of it: contours are polygons of their own.
        ShapeCase{"inside_other_contour", {Contour({HoleOuter()}), Contour({Hole()})}, {0, 0}, 0, 6100, true},
        ShapeCase{"open_line", {Contour({Ring({{0, 0}, {100, 0}, {100, 100}}, 1, false)})}, {}, 1, 0, true},
        // The first point repeated within the tolerance closes the ring there.
        ShapeCase{"repeated_first",
                  {Contour({Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.004, -0.003}})})},
                  {0},
                  0,
                  100,
                  true},
        // Read from a document, a ring that ends a few millimetres off its first point is not marked closed.
        ShapeCase{"repeated_first_off_by_millimetres",
                  {Contour({Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.004, -0.003}}, 1, false)})},
                  {0},
                  0,
                  100,
                  true},
        ShapeCase{"line_ending_a_few_centimetres_off_its_start",
                  {Contour({Ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0.05, 0}}, 1, false)})},
                  {},
                  1,
                  0,
                  true},
        ShapeCase{"bow_tie", {Contour({Ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}})})}, {0}, 0, 0, false},
        ShapeCase{"two_points", {Contour({Ring({{0, 0}, {10, 0}})})}, {0}, 0, 0, false},
        ShapeCase{"hole_crossing_outer",
                  {Contour({Square, Ring({{2, 2}, {8, 2}, {8, 12}, {5, 8}, {2, 8}})})},
                  {1},
                  0,
                  58,
                  false}),
    [](const testing::TestParamInfo<ShapeCase>& shape) { return std::string(shape.param.name); });

TEST(Shapes, TakeTheDocumentsYAsMapX)
{
    const Shape shape = ShapeOf({Contour({HoleOuter(), Hole()})});
    ASSERT_EQ(shape.polygons.size(), 1u);
    const auto& outer = shape.polygons[0].outer;
    ASSERT_EQ(outer.size(), 4u);
    // The document's ring (X, Y): (0,0) (100,0) (100,60) (0,60), in its order, as map (easting, northing).
    const std::vector<std::pair<double, double>> expected = {
        {East, North}, {East, North + 100}, {East + 60, North + 100}, {East + 60, North}};
    for (size_t i = 0; i < outer.size(); ++i) {
        EXPECT_DOUBLE_EQ(outer[i].x, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(outer[i].y, expected[i].second) << i;
    }
    EXPECT_DOUBLE_EQ(shape.polygons[0].holes[0][0].x, East + 20);
    EXPECT_DOUBLE_EQ(shape.polygons[0].holes[0][0].y, North + 20);
}

TEST(Shapes, KeepAnInvalidRingAsRead)
{
    const Shape shape = ShapeOf({Contour({Ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}})})});
    ASSERT_EQ(shape.polygons.size(), 1u);
    EXPECT_EQ(shape.polygons[0].outer.size(), 4u);
    EXPECT_DOUBLE_EQ(shape.polygons[0].outer[1].y, North + 10);
    EXPECT_EQ(shape.note, "контур 1, кольцо 1 пересекает само себя");
}

TEST(Shapes, CarryHeightsOnlyWhenTheDocumentDoes)
{
    content::Ring ring = Square;
    EXPECT_FALSE(ShapeOf({Contour({ring})}).hasZ);
    ring.points[2].z = 154.2;
    const Shape shape = ShapeOf({Contour({ring})});
    EXPECT_TRUE(shape.hasZ);
    EXPECT_DOUBLE_EQ(*shape.polygons[0].outer[2].z, 154.2);
}

TEST(Shapes, MeasureFarFromTheOriginToTheCentimetre)
{
    // A 0.1 m × 0.1 m square at coordinates of millions of metres.
    const content::Ring tiny = Ring({{0, 0}, {0.1, 0}, {0.1, 0.1}, {0, 0.1}});
    EXPECT_NEAR(ShapeArea(ShapeOf({Contour({tiny})})), 0.01, 1e-9);
}

} // namespace
