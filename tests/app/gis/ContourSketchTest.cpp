// The card's contour sketch: the hole drawn as a hole, point numbers, scale and north, coordinates per
// contour as the document writes them; a plan's block with its parcels' numbers.
#include "app/gis/ContourSketch.h"
#include "GisFixtures.h"
#include "TestSupport.h"
#include "app/Card.h"
#include "app/CardText.h"
#include "platform/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace gistest;
using landex::app::gis::ContourSketch;
using testing::HasSubstr;
using testing::Not;

size_t Count(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

TEST(ContourSketch, DrawsTheHoleAsAHoleWithPointNumbers)
{
    const std::string sketch = ContourSketch(HoleDocument());
    EXPECT_THAT(sketch, HasSubstr("<h2>Схема расположения и координаты: 40:27:020101:1</h2>"));
    // One even-odd path: the outer ring, then the hole, each closed. North up: the outer ring's first point
    // (X 500000, Y 2200000) is its south-west corner, at the picture's left and foot.
    std::smatch path;
    ASSERT_TRUE(std::regex_search(sketch, path,
                                  std::regex("<path class=\"outline\" fill-rule=\"evenodd\"[^>]* d=\"([^\"]*)\"")));
    EXPECT_EQ(Count(path[1], "M "), 2u);
    EXPECT_EQ(Count(path[1], " Z"), 2u);
    EXPECT_TRUE(
        std::string(path[1]).starts_with("M 28.0 452.0 L 28.0 28.0 L 282.4 28.0 L 282.4 452.0 Z M 112.8 367.2 "))
        << path[1];
    for (int point = 1; point <= 8; ++point)
        EXPECT_THAT(sketch, HasSubstr(">" + std::to_string(point) + "</text>")) << point;
    EXPECT_THAT(sketch, HasSubstr("<g class=\"scale\""));
    EXPECT_THAT(sketch, HasSubstr("<g class=\"north\""));
    // The coordinates in the document's own order and axes.
    EXPECT_THAT(sketch, HasSubstr("<tr><td>1</td><td>500000.00</td><td>2200000.00</td><td>0.10</td></tr>"));
    EXPECT_THAT(sketch,
                HasSubstr("<tr><td colspan=\"4\">Внутренний контур 1</td></tr><tr><td>5</td><td>500020.00</td>"));
}

TEST(ContourSketch, ListsEachContourOfAnObject)
{
    const std::string sketch = ContourSketch(TwoContourDocument());
    EXPECT_THAT(sketch, HasSubstr("<p class=\"contour\">Контур 1</p>"));
    EXPECT_THAT(sketch, HasSubstr("<p class=\"contour\">Контур 2</p>"));
    EXPECT_EQ(Count(sketch, "<table class=\"list coordinates\""), 2u);
}

TEST(ContourSketch, APlanDrawsItsBlockWithTheParcelsNumbers)
{
    const std::string sketch = ContourSketch(PlanDocument());
    EXPECT_THAT(sketch, HasSubstr("<h2>Схема кадастрового квартала 40:27:020101</h2>"));
    EXPECT_EQ(Count(sketch, "class=\"block\""), 1u);
    EXPECT_EQ(Count(sketch, "class=\"zone\""), 1u);
    EXPECT_EQ(Count(sketch, "<path class=\"outline\""), 3u);
    for (const char* number : {":10", ":11", ":12"})
        EXPECT_THAT(sketch, HasSubstr(std::string(">") + number + "</text>"));
    EXPECT_THAT(sketch, Not(HasSubstr("<table")));
}

// A boundary that a plan lists reaches far beyond the block: the block's sketch stays as it is without it.
TEST(ContourSketch, APlansBoundaryIsNotDrawnOverItsBlock)
{
    content::Document plan = PlanDocument();
    content::Object boundary;
    boundary.number = "40.27.2.1";
    boundary.kind = content::ObjectKind::Boundary;
    boundary.contours = {Contour({Ring({{-5000, -5000}, {5000, -5000}, {5000, 5000}, {-5000, 5000}})})};
    content::Document withBoundary = plan;
    withBoundary.objects.push_back(boundary);
    EXPECT_EQ(ContourSketch(withBoundary), ContourSketch(plan));
    // An extract about the boundary itself draws it.
    EXPECT_THAT(ContourSketch(Extract({boundary})), HasSubstr("<path class=\"outline\""));
}

TEST(ContourSketch, NothingWithoutContours)
{
    EXPECT_EQ(ContourSketch(Extract({Parcel("40:27:020101:7", {})})), "");
}

TEST(ContourSketch, TheCardCarriesItAndItsTextListsTheCoordinates)
{
    namespace fs = std::filesystem;
    const fs::path sample = fs::path(LANDEX_TEST_DATA_DIR) / "samples/kp_vidimus-v03_CodeInside-doc197264.xml";
    const std::string card = landex::app::gis::CardWithSketch(
        landex::app::MakeCard(sample.u16string(), (fs::path(LANDEX_SOURCE_DIR) / "data/Card.xsl").u16string()),
        ContourSketch(HoleDocument()));
    EXPECT_THAT(card, HasSubstr("<div class=\"contours\"><h2>"));
    EXPECT_LT(card.find("<div class=\"contours\">"), card.find("</body>"));
    const std::string text = platform::ToUtf8(landex::app::CardText(card, 100));
    EXPECT_THAT(text, HasSubstr("Схема расположения и координаты: 40:27:020101:1"));
    EXPECT_THAT(text, HasSubstr("1 | 500000.00 | 2200000.00 | 0.10"));
}

} // namespace
