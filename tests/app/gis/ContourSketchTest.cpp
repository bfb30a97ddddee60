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
using landex::app::gis::SketchContent;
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

// A plan of ten parcels of three points each, every parcel a batch of its own when read in pieces.
std::string TenParcelPlan()
{
    std::string parcels;
    for (int n = 1; n <= 10; ++n) {
        const std::string x = std::to_string(10 * n);
        std::string units;
        for (const auto& [px, py] : {std::pair(x, "0"), std::pair(x + "5", "0"), std::pair(x, "5"), std::pair(x, "0")})
            units += "<spa:SpelementUnit TypeUnit=\"Точка\"><spa:Ordinate X=\"" + px + "\" Y=\"" + py +
                     "\" OrdNmb=\"1\"/></spa:SpelementUnit>";
        parcels += "<Parcel CadastralNumber=\"50:20:0010101:" + std::to_string(n) +
                   "\"><EntitySpatial EntSys=\"ID1\"><spa:SpatialElement>" + units +
                   "</spa:SpatialElement></EntitySpatial></Parcel>";
    }
    return "<KPT xmlns=\"urn://x-artefacts-rosreestr-ru/outgoing/kpt/10.0.1\" "
           "xmlns:spa=\"urn://x-artefacts-rosreestr-ru/commons/complex-types/entity-spatial/5.0.1\">"
           "<CadastralBlocks><CadastralBlock CadastralNumber=\"50:20:0010101\"><Parcels>" +
           parcels +
           "</Parcels><CoordSystems><spa:CoordSystem Name=\"МСК-50\" CsId=\"ID1\"/></CoordSystems>"
           "</CadastralBlock></CadastralBlocks></KPT>";
}

// A plan with more points than the sketch may draw is read only until the points read pass the limit, and
// the sketch tells that instead; a plan within the limit is read whole and drawn.
TEST(ContourSketch, APlanPastThePointLimitIsReadOnlyThatFar)
{
    namespace fs = std::filesystem;
    const testsupport::ScratchDir scratch;
    testsupport::WriteText(scratch / "plan.xml", TenParcelPlan());
    const auto stylesheet = (fs::path(LANDEX_SOURCE_DIR) / "data/content/Content.xsl").u16string();
    const struct
    {
        size_t limit;
        size_t objectsRead; // the parcels read, with the block when the plan is read whole
        bool drawn;
    } cases[] = {{2, 1, false}, {5, 2, false}, {29, 10, false}, {30, 11, true}};
    for (const auto& c : cases) {
        const content::Document plan = SketchContent((scratch / "plan.xml").u16string(), stylesheet, c.limit, 0);
        EXPECT_EQ(plan.objects.size(), c.objectsRead) << c.limit;
        const std::string sketch = ContourSketch(plan, true, c.limit);
        const std::string line =
            "<p class=\"note\">Схема не построена: в документе больше " + std::to_string(c.limit) + " точек.</p>";
        EXPECT_EQ(sketch.find(line) != std::string::npos, !c.drawn) << c.limit << sketch;
        EXPECT_EQ(sketch.find("<svg") != std::string::npos, c.drawn) << c.limit;
    }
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
