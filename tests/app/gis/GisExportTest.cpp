// The GIS export written through OGR and read back through OGR: layers, counts, rings in order with X and Y
// swapped, holes, attributes, the left-out table, Shapefile's code page and side table, coordinate systems.
#include "app/gis/GisExport.h"
#include "GisFixtures.h"
#include "TestSupport.h"
#include "app/content/ContentReader.h"
#include "app/gis/GisTexts.h"

#include <gdal_priv.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>
#include <proj.h>

#include <map>

namespace {

using namespace gistest;
using namespace landex::app::gis;
using testing::HasSubstr;
namespace fs = std::filesystem;

struct Run
{
    GisResult result;
    std::vector<std::u16string> warnings;
    std::vector<Skipped> skipped;
};

// Exports the documents, each under its own path, as the programs would after reading them.
Run Export(const std::vector<content::Document>& documents, WriterOptions writer, FeatureOptions features = {})
{
    std::map<std::u16string, content::Document> byPath;
    GisRequest request;
    for (const auto& document : documents) {
        const std::u16string path = platform::FromUtf8(document.path);
        byPath[path] = document;
        request.documents.push_back(path);
    }
    request.writer = std::move(writer);
    request.features = features;
    Run run;
    GisCallbacks callbacks;
    callbacks.warning = [&run](const std::u16string& text) { run.warnings.push_back(text); };
    callbacks.skipped = [&run](const Skipped& skipped) { run.skipped.push_back(skipped); };
    run.result = ExportToGis(
        request, [&byPath](const std::u16string& path) { return byPath.at(path); }, callbacks);
    return run;
}

GDALDatasetUniquePtr Open(const fs::path& path)
{
    GDALDatasetUniquePtr dataset(GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY));
    if (!dataset)
        throw std::runtime_error("cannot open " + path.string());
    return dataset;
}

std::string Wkt(OGRFeature& feature)
{
    char* text = nullptr;
    feature.GetGeometryRef()->exportToWkt(&text);
    std::string wkt = text;
    CPLFree(text);
    return wkt;
}

const char* TestTable = "# the test office's systems\n"
                        "МСК-Тест зона 1 = +proj=tmerc +lat_0=0 +lon_0=37.5 +k=1 +x_0=1250000 +y_0=-5712900 "
                        "+ellps=krass\n"
                        "    +towgs84=23.57,-140.95,-79.8,0,0.35,0.79,-0.22 +units=m +no_defs\n";

WriterOptions Options(const fs::path& target, Format format = Format::GeoPackage)
{
    WriterOptions options;
    options.target = target.u16string();
    options.format = format;
    options.table = CrsTable::Parse(TestTable, u"test.txt");
    return options;
}

class GisExport : public testing::Test
{
protected:
    testsupport::ScratchDir scratch;
};

TEST_F(GisExport, GeoPackageHoldsTheHoleInOrderWithXAndYSwapped)
{
    const auto run = Export({HoleDocument()}, Options(scratch / "out.gpkg"));
    auto dataset = Open(scratch / "out.gpkg");
    OGRLayer* parcels = dataset->GetLayerByName("parcels_МСК-Тест зона 1");
    ASSERT_NE(parcels, nullptr);
    ASSERT_EQ(parcels->GetFeatureCount(), 1);
    OGRFeatureUniquePtr parcel(parcels->GetNextFeature());
    EXPECT_EQ(Wkt(*parcel), "MULTIPOLYGON (((2200000 500000,2200000 500100,2200060 500100,2200060 500000,2200000 "
                            "500000),(2200020 500020,2200020 500030,2200030 500030,2200030 500020,2200020 500020)))");
    EXPECT_STREQ(parcel->GetFieldAsString("cad_number"), "40:27:020101:1");
    EXPECT_STREQ(parcel->GetFieldAsString("category"), "Земли населённых пунктов");
    EXPECT_DOUBLE_EQ(parcel->GetFieldAsDouble("area_computed"), 5900);
    EXPECT_DOUBLE_EQ(parcel->GetFieldAsDouble("area_difference"), 2.5);
    EXPECT_STREQ(parcel->GetFieldAsString("doc_date"), "2024/03/01");
    EXPECT_STREQ(parcel->GetFieldAsString("crs_name"), "МСК-Тест зона 1");
    EXPECT_STREQ(parcel->GetFieldAsString("geometry_note"), "");
    OGRLayer* points = dataset->GetLayerByName("points_МСК-Тест зона 1");
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->GetFeatureCount(), 8);
    OGRFeatureUniquePtr point(points->GetNextFeature());
    EXPECT_EQ(Wkt(*point), "POINT (2200000 500000)");
    EXPECT_DOUBLE_EQ(point->GetFieldAsDouble("x"), North);
    EXPECT_DOUBLE_EQ(point->GetFieldAsDouble("accuracy"), 0.1);
    EXPECT_EQ(run.result.skipped, 0u);
}

TEST_F(GisExport, LayersAndCountsFollowTheObjects)
{
    const auto run =
        Export({PlanDocument(), TwoContourDocument(), LinearConstructionDocument()}, Options(scratch / "out.gpkg"));
    const std::vector<std::pair<std::string, size_t>> counts = {{"blocks_МСК-Тест зона 1", 1},
                                                                {"points_МСК-Тест зона 1", 4 + 12 + 4 + 8 + 3},
                                                                {"parcels_МСК-Тест зона 1", 4},
                                                                {"zones_МСК-Тест зона 1", 1},
                                                                {"constructions_lines_МСК-Тест зона 1", 1}};
    EXPECT_EQ(run.result.counts, counts);
    auto dataset = Open(scratch / "out.gpkg");
    OGRLayer* lines = dataset->GetLayerByName("constructions_lines_МСК-Тест зона 1");
    ASSERT_NE(lines, nullptr);
    OGRFeatureUniquePtr line(lines->GetNextFeature());
    // Never forced closed.
    EXPECT_EQ(Wkt(*line), "MULTILINESTRING ((2200000 500000,2200000 500100,2200100 500100))");
    OGRLayer* parcels = dataset->GetLayerByName("parcels_МСК-Тест зона 1");
    parcels->SetAttributeFilter("cad_number = '40:27:020101:2'");
    OGRFeatureUniquePtr two(parcels->GetNextFeature());
    ASSERT_TRUE(two);
    EXPECT_EQ(two->GetGeometryRef()->toMultiPolygon()->getNumGeometries(), 2);
    EXPECT_DOUBLE_EQ(two->GetFieldAsDouble("area_computed"), 300);
    // The plan's object without a contour is reported and kept in the table of left-out objects.
    ASSERT_EQ(run.skipped.size(), 1u);
    EXPECT_EQ(run.skipped[0].object, "40:27:020101:99");
    OGRLayer* skipped = dataset->GetLayerByName("skipped");
    ASSERT_NE(skipped, nullptr);
    OGRFeatureUniquePtr row(skipped->GetNextFeature());
    EXPECT_STREQ(row->GetFieldAsString("object"), "40:27:020101:99");
    EXPECT_STREQ(row->GetFieldAsString("reason"), "нет координат");
    EXPECT_STREQ(row->GetFieldAsString("document"), "/base/40/27/020101/plan.xml");
}

// A register's extract read through the content stylesheet: its contours_location gives one feature of two
// polygons, the first with its hole, each ring's points in order with X and Y swapped; the second contour's last
// point, written a few millimetres off its first, closes it.
TEST_F(GisExport, ARegisterExtractsContoursAreOneFeatureWithTheirHole)
{
    const auto file = fs::path(LANDEX_TEST_DATA_DIR) / "made/extract-about-property-land-contours.xml";
    const auto stylesheet = fs::path(LANDEX_SOURCE_DIR) / "data/content/Content.xsl";
    auto document = content::ReadContent(file.u16string(), stylesheet.u16string());
    const auto run = Export({document}, Options(scratch / "out.gpkg"));
    const std::vector<std::pair<std::string, size_t>> counts = {{"parcels_МСК-Тест зона 1", 1},
                                                                {"points_МСК-Тест зона 1", 12}};
    EXPECT_EQ(run.result.counts, counts);
    auto dataset = Open(scratch / "out.gpkg");
    OGRLayer* parcels = dataset->GetLayerByName("parcels_МСК-Тест зона 1");
    ASSERT_NE(parcels, nullptr);
    EXPECT_NE(parcels->GetSpatialRef(), nullptr);
    OGRFeatureUniquePtr parcel(parcels->GetNextFeature());
    ASSERT_TRUE(parcel);
    EXPECT_STREQ(parcel->GetFieldAsString("cad_number"), "40:27:020101:7");
    EXPECT_EQ(Wkt(*parcel), "MULTIPOLYGON (((2200000 500000,2200000 500100,2200060 500100,2200060 500000,2200000 "
                            "500000),(2200020 500020,2200020 500030,2200030 500030,2200030 500020,2200020 500020)),"
                            "((2200000 500200,2200000 500220,2200010 500220,2200010 500200,2200000 500200)))");
    EXPECT_DOUBLE_EQ(parcel->GetFieldAsDouble("area_computed"), 5900 + 200);
    EXPECT_DOUBLE_EQ(parcel->GetFieldAsDouble("area_difference"), 0);
    EXPECT_STREQ(parcel->GetFieldAsString("geometry_note"), "");
}

// A plan's boundaries are objects whether or not the contours are read, named by their account numbers and
// words, their contours resolved against the system declared after them, also when the plan is read in pieces;
// exported, each is one feature of the boundaries layer, a boundary of two contours one of two polygons.
TEST_F(GisExport, APlansBoundariesAreObjectsOfTheBoundariesLayer)
{
    const auto file = (fs::path(LANDEX_TEST_DATA_DIR) / "made/kpt-10.0.1-bounds.xml").u16string();
    const auto stylesheet = (fs::path(LANDEX_SOURCE_DIR) / "data/content/Content.xsl").u16string();
    const auto boundaries = [](const content::Document& document) {
        std::vector<std::string> found;
        for (const auto& object : document.objects)
            if (object.kind == content::ObjectKind::Boundary)
                found.push_back(object.number + " " + object.objectType.words + " " +
                                std::to_string(object.contours.size()) + " " +
                                (object.contours.empty() ? "" : object.contours[0].coordinateSystem));
        return found;
    };
    const auto document = content::ReadContent(file, stylesheet);
    const std::vector<std::string> expected = {"40.27.2.1 Сельское поселение Лесное 1 МСК-Тест зона 1",
                                               "40.27.2.2 д. Лесная 2 МСК-Тест зона 1"};
    EXPECT_EQ(boundaries(document), expected);
    EXPECT_EQ(boundaries(content::ReadContent(file, stylesheet, {.batchBytes = 0})), expected);
    const std::vector<std::string> bare = {"40.27.2.1 Сельское поселение Лесное 0 ", "40.27.2.2 д. Лесная 0 "};
    EXPECT_EQ(boundaries(content::ReadContent(file, stylesheet, {.contours = false})), bare);
    // The block lists its parcel, not the boundaries that cross it.
    ASSERT_EQ(document.objects.front().kind, content::ObjectKind::Block);
    EXPECT_EQ(document.objects.front().innerNumbers, std::vector<std::string>{"40:27:0201010:1"});

    const auto run = Export({document}, Options(scratch / "out.gpkg"));
    const std::pair<std::string, size_t> layer = {"boundaries_МСК-Тест зона 1", 2};
    EXPECT_THAT(run.result.counts, testing::Contains(layer));
    auto dataset = Open(scratch / "out.gpkg");
    OGRLayer* bounds = dataset->GetLayerByName("boundaries_МСК-Тест зона 1");
    ASSERT_NE(bounds, nullptr);
    OGRFeatureUniquePtr first(bounds->GetNextFeature());
    ASSERT_TRUE(first);
    EXPECT_STREQ(first->GetFieldAsString("cad_number"), "40.27.2.1");
    EXPECT_STREQ(first->GetFieldAsString("kind"), "граница");
    EXPECT_STREQ(first->GetFieldAsString("object_type"), "Сельское поселение Лесное");
    EXPECT_EQ(Wkt(*first), "MULTIPOLYGON (((2200000 500000,2200000 500200,2200100 500200,2200000 500000)))");
    EXPECT_DOUBLE_EQ(first->GetFieldAsDouble("area_computed"), 10000);
    OGRFeatureUniquePtr second(bounds->GetNextFeature());
    ASSERT_TRUE(second);
    EXPECT_STREQ(second->GetFieldAsString("cad_number"), "40.27.2.2");
    EXPECT_EQ(Wkt(*second), "MULTIPOLYGON (((2200000 500000,2200000 500010,2200010 500010,2200000 500000)),"
                            "((2200000 500100,2200000 500110,2200010 500110,2200000 500100)))");
    // Only the block is left out: this one has no contour of its own.
    ASSERT_EQ(run.skipped.size(), 1u);
    EXPECT_EQ(run.skipped[0].object, "40:27:0201010");
}

TEST_F(GisExport, AnInvalidGeometryIsKeptAndNoted)
{
    auto document = Extract({Parcel("40:27:020101:5", {Contour({Ring({{0, 0}, {10, 10}, {10, 0}, {0, 10}})})})});
    Export({document}, Options(scratch / "out.gpkg"));
    auto dataset = Open(scratch / "out.gpkg");
    OGRFeatureUniquePtr parcel(dataset->GetLayerByName("parcels_МСК-Тест зона 1")->GetNextFeature());
    EXPECT_EQ(Wkt(*parcel), "MULTIPOLYGON (((2200000 500000,2200010 500010,2200000 500010,2200010 500000,2200000 "
                            "500000)))");
    EXPECT_STREQ(parcel->GetFieldAsString("geometry_note"), "контур 1, кольцо 1 пересекает само себя");
}

TEST_F(GisExport, ShapefileKeepsCyrillicAndLongTextsBeside)
{
    auto document = HoleDocument();
    std::string address;
    for (int i = 0; i < 40; ++i)
        address += "улица Длинная, дом " + std::to_string(i) + "; ";
    document.objects[0].address.full = address;
    document.objects[0].cadastralValue = 396017341.79; // wider than DBF's default real holds
    const auto run = Export({document}, Options(scratch / "out.shp", Format::Shapefile));
    EXPECT_TRUE(run.warnings.empty()) << platform::ToUtf8(run.warnings.front());
    const fs::path file = scratch / "out_parcels_МСК-Тест зона 1.shp";
    EXPECT_EQ(testsupport::ReadText(fs::path(file).replace_extension(".cpg")), "UTF-8");
    EXPECT_TRUE(fs::exists(fs::path(file).replace_extension(".prj")));
    auto dataset = Open(file);
    OGRFeatureUniquePtr parcel(dataset->GetLayer(0)->GetNextFeature());
    EXPECT_STREQ(parcel->GetFieldAsString("category"), "Земли населённых пунктов");
    EXPECT_DOUBLE_EQ(parcel->GetFieldAsDouble("cad_value"), 396017341.79);
    EXPECT_DOUBLE_EQ(parcel->GetFieldAsDouble("area_calc"), 5900);
    const std::string shortened = parcel->GetFieldAsString("address");
    EXPECT_LE(shortened.size(), ShortTextLimit);
    EXPECT_TRUE(shortened.ends_with("…"));
    EXPECT_TRUE(address.starts_with(shortened.substr(0, shortened.size() - 3)));
    auto texts = Open(scratch / "out_texts.csv");
    OGRFeatureUniquePtr row(texts->GetLayer(0)->GetNextFeature());
    ASSERT_TRUE(row);
    EXPECT_STREQ(row->GetFieldAsString("field"), "address");
    EXPECT_STREQ(row->GetFieldAsString("cad_number"), "40:27:020101:1");
    EXPECT_EQ(row->GetFieldAsString("text"), address);
    EXPECT_EQ(row->GetFieldAsInteger64("fid"), parcel->GetFID());
}

TEST_F(GisExport, GeoJsonReadsBackWithTheHole)
{
    Export({HoleDocument("")}, Options(scratch / "out.geojson", Format::GeoJson));
    auto dataset = Open(scratch / "out_parcels.geojson");
    OGRFeatureUniquePtr parcel(dataset->GetLayer(0)->GetNextFeature());
    ASSERT_TRUE(parcel);
    const OGRPolygon* polygon = parcel->GetGeometryRef()->toMultiPolygon()->getGeometryRef(0);
    EXPECT_EQ(polygon->getNumInteriorRings(), 1);
    EXPECT_DOUBLE_EQ(polygon->getInteriorRing(0)->getX(0), East + 20);
    EXPECT_STREQ(parcel->GetFieldAsString("address"), "Калужская область, г. Обнинск, ул. Лесная, д. 1");
}

TEST_F(GisExport, TheTablesSystemIsTheLayersCrs)
{
    Export({HoleDocument("мск-тест 1")}, Options(scratch / "out.gpkg"));
    auto dataset = Open(scratch / "out.gpkg");
    // One system however it is written: the table's name is the layer's.
    OGRLayer* parcels = dataset->GetLayerByName("parcels_МСК-Тест зона 1");
    ASSERT_NE(parcels, nullptr);
    ASSERT_NE(parcels->GetSpatialRef(), nullptr);
    OGRSpatialReference expected;
    expected.importFromProj4("+proj=tmerc +lat_0=0 +lon_0=37.5 +k=1 +x_0=1250000 +y_0=-5712900 +ellps=krass "
                             "+towgs84=23.57,-140.95,-79.8,0,0.35,0.79,-0.22 +units=m +no_defs");
    EXPECT_TRUE(parcels->GetSpatialRef()->IsSame(&expected));
}

TEST_F(GisExport, AnUnknownSystemIsLeftWithoutCrsAndWarned)
{
    const auto run = Export({HoleDocument("МСК-99 зона 7")}, Options(scratch / "out.gpkg"));
    auto dataset = Open(scratch / "out.gpkg");
    OGRLayer* parcels = dataset->GetLayerByName("parcels_МСК-99 зона 7");
    ASSERT_NE(parcels, nullptr);
    // GeoPackage's own "undefined Cartesian" system, never the "undefined geographic" one of degrees.
    const OGRSpatialReference* srs = parcels->GetSpatialRef();
    if (srs) {
        EXPECT_STREQ(srs->GetName(), "Undefined Cartesian SRS");
    }
    ASSERT_EQ(run.warnings.size(), 1u);
    EXPECT_EQ(run.warnings[0], u"Система координат «МСК-99 зона 7» не описана в таблице test.txt: слои записаны без "
                               u"системы координат. Добавьте в таблицу строку «МСК-99 зона 7 = определение» (WKT2, "
                               u"строка PROJ или код EPSG).");
}

// The point (X, Y) of the test system in longitude and latitude, as PROJ itself computes it.
std::pair<double, double> ProjLonLat(double x, double y)
{
    PJ_CONTEXT* context = proj_context_create();
    proj_context_set_enable_network(context, 0);
    PJ* raw = proj_create_crs_to_crs(context,
                                     "+proj=tmerc +lat_0=0 +lon_0=37.5 +k=1 +x_0=1250000 +y_0=-5712900 +ellps=krass "
                                     "+towgs84=23.57,-140.95,-79.8,0,0.35,0.79,-0.22 +units=m +no_defs +type=crs",
                                     "EPSG:4326", nullptr);
    PJ* transform = proj_normalize_for_visualization(context, raw);
    const PJ_COORD out = proj_trans(transform, PJ_FWD, proj_coord(y, x, 0, 0));
    proj_destroy(transform);
    proj_destroy(raw);
    proj_context_destroy(context);
    return {out.xy.x, out.xy.y};
}

TEST_F(GisExport, ReprojectsIntoOneLayerAndLeavesTheUnknownOut)
{
    auto options = Options(scratch / "out.gpkg");
    options.toCrs = "EPSG:4326";
    auto unknown = HoleDocument("МСК-99 зона 7");
    unknown.path = "/base/other.xml";
    const auto run = Export({HoleDocument(), unknown}, options);
    auto dataset = Open(scratch / "out.gpkg");
    OGRLayer* parcels = dataset->GetLayerByName("parcels");
    ASSERT_NE(parcels, nullptr);
    EXPECT_EQ(parcels->GetFeatureCount(), 1);
    EXPECT_EQ(parcels->GetSpatialRef()->GetEPSGGeogCS(), 4326);
    OGRFeatureUniquePtr parcel(parcels->GetNextFeature());
    const OGRPoint* first = nullptr;
    OGRPoint point;
    parcel->GetGeometryRef()->toMultiPolygon()->getGeometryRef(0)->getExteriorRing()->getPoint(0, &point);
    first = &point;
    const auto [lon, lat] = ProjLonLat(North, East);
    EXPECT_NEAR(first->getX(), lon, 1e-9);
    EXPECT_NEAR(first->getY(), lat, 1e-9);
    EXPECT_NEAR(lat, 56, 2); // a check of the fixture itself: the point lies where its system is used
    // The unknown system's parcel and points cannot be placed: left out, each with its reason.
    ASSERT_FALSE(run.skipped.empty());
    EXPECT_EQ(run.skipped[0].document, "/base/other.xml");
    EXPECT_EQ(run.skipped[0].reason, "система координат «МСК-99 зона 7» не описана в таблице, пересчёт невозможен");
}

TEST_F(GisExport, PersonsCanBeLeftUnnamed)
{
    auto document = HoleDocument();
    content::Right right;
    right.type = {"001001000000", "Собственность"};
    right.holders = {{content::Holder::Type::Person, "Иванов Иван Иванович", "1/2"},
                     {content::Holder::Type::PublicBody, "Городской округ Обнинск", "1/2"}};
    document.objects[0].rights = {right};
    Export({document}, Options(scratch / "named.gpkg"));
    Export({document}, Options(scratch / "unnamed.gpkg"), {.noPersons = true});
    auto holders = [](const fs::path& file) {
        auto dataset = Open(file);
        OGRFeatureUniquePtr parcel(dataset->GetLayerByName("parcels_МСК-Тест зона 1")->GetNextFeature());
        return std::string(parcel->GetFieldAsString("holders"));
    };
    EXPECT_EQ(holders(scratch / "named.gpkg"), "Иванов Иван Иванович — 1/2; Городской округ Обнинск — 1/2");
    EXPECT_EQ(holders(scratch / "unnamed.gpkg"), "физическое лицо — 1/2; Городской округ Обнинск — 1/2");
}

TEST_F(GisExport, AnUnreadableDocumentIsLeftOutWithItsReason)
{
    GisRequest request;
    request.documents = {u"/base/broken.xml"};
    request.writer = Options(scratch / "out.gpkg");
    const auto result = ExportToGis(
        request, [](const std::u16string&) -> content::Document { throw std::runtime_error("not well-formed"); });
    EXPECT_EQ(result.skipped, 1u);
    auto dataset = Open(scratch / "out.gpkg");
    OGRFeatureUniquePtr row(dataset->GetLayerByName("skipped")->GetNextFeature());
    EXPECT_STREQ(row->GetFieldAsString("reason"), "документ не прочитан: not well-formed");
}

// Each object is written as it is reached; a document that yields none is still named with its reason.
TEST_F(GisExport, ADocumentWithoutObjectsIsLeftOutWithItsReason)
{
    auto empty = Extract({}, "/base/empty.xml");
    empty.reason = "неизвестный вид документа";
    const auto run = Export({empty, HoleDocument()}, Options(scratch / "out.gpkg"));
    ASSERT_EQ(run.skipped.size(), 1u);
    EXPECT_EQ(run.skipped[0].document, "/base/empty.xml");
    EXPECT_EQ(run.skipped[0].reason, "неизвестный вид документа");
    EXPECT_EQ(run.result.documents, 2u);
    EXPECT_FALSE(run.result.counts.empty());
}

TEST_F(GisExport, ATargetThatCannotBeMadeFails)
{
    testsupport::WriteText(scratch / "file", "x");
    EXPECT_THROW(Export({HoleDocument()}, Options(scratch / "file/out.gpkg")), platform::Exception);
    auto options = Options(scratch / "out.gpkg");
    options.toCrs = "no such system";
    EXPECT_THROW(Export({HoleDocument()}, options), platform::Exception);
    options.toCrs.clear();
    options.table = CrsTable::Parse("\nМСК-Тест зона 1 = no such definition\n", u"office.txt");
    try {
        Export({HoleDocument()}, options);
        FAIL();
    } catch (const platform::Exception& error) {
        EXPECT_THAT(platform::ToUtf8(error.Message()),
                    HasSubstr("office.txt, строка 2: определение системы «МСК-Тест зона 1» не понято"));
    }
}

// DXF keeps no attributes of its own: each entity's are a row of a table beside the file, found by the entity's
// handle and layer as GDAL's DXF reader gives them, texts whole; a parcel of two contours is two entities,
// each with its row.
TEST_F(GisExport, DxfKeepsEachEntitysAttributesInATableBeside)
{
    auto hole = HoleDocument();
    std::string address;
    for (int i = 0; i < 40; ++i)
        address += "улица Длинная, дом " + std::to_string(i) + "; ";
    hole.objects[0].address.full = address;
    Export({hole, TwoContourDocument(), LinearConstructionDocument()}, Options(scratch / "out.dxf", Format::Dxf));
    // The entities of the drawing by handle: layer, and whether a text.
    std::map<std::string, std::pair<std::string, bool>> entities;
    auto drawing = Open(scratch / "out.dxf");
    OGRLayer* layer = drawing->GetLayer(0);
    for (OGRFeatureUniquePtr entity(layer->GetNextFeature()); entity; entity.reset(layer->GetNextFeature()))
        entities[entity->GetFieldAsString("EntityHandle")] = {
            entity->GetFieldAsString("Layer"), *entity->GetFieldAsString("Text") != '\0' && entity->GetGeometryRef() &&
                                                   wkbFlatten(entity->GetGeometryRef()->getGeometryType()) == wkbPoint};
    const auto rowsOf = [&](const char* file) {
        std::map<std::string, std::vector<std::string>> numbers; // by layer
        auto table = Open(scratch / file);
        OGRLayer* rows = table->GetLayer(0);
        for (OGRFeatureUniquePtr row(rows->GetNextFeature()); row; row.reset(rows->GetNextFeature())) {
            const auto entity = entities.find(row->GetFieldAsString("EntityHandle"));
            EXPECT_NE(entity, entities.end()) << file << ": " << row->GetFieldAsString("EntityHandle");
            if (entity == entities.end())
                continue;
            EXPECT_EQ(entity->second.first, row->GetFieldAsString("Layer"));
            EXPECT_FALSE(entity->second.second) << "a text has no row";
            numbers[row->GetFieldAsString("Layer")].push_back(row->GetFieldAsString("cad_number"));
            if (std::string_view(row->GetFieldAsString("cad_number")) == "40:27:020101:1" &&
                row->GetFieldIndex("address") >= 0) {
                EXPECT_EQ(row->GetFieldAsString("address"), address);
                EXPECT_STREQ(row->GetFieldAsString("category"), "Земли населённых пунктов");
                EXPECT_STREQ(row->GetFieldAsString("doc_date"), "2024-03-01");
                EXPECT_DOUBLE_EQ(row->GetFieldAsDouble("area_computed"), 5900);
            }
        }
        return numbers;
    };
    const std::map<std::string, std::vector<std::string>> objects = {
        {"parcels_МСК-Тест зона 1", {"40:27:020101:1", "40:27:020101:2", "40:27:020101:2"}},
        {"constructions_lines_МСК-Тест зона 1", {"40:27:020101:30"}}};
    EXPECT_EQ(rowsOf("out_objects.csv"), objects);
    const auto points = rowsOf("out_points.csv");
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points.begin()->first, "points_МСК-Тест зона 1");
    EXPECT_EQ(points.begin()->second.size(), 8u + 8u + 3u);
}

// The formats not read back above, each written and read through OGR: where its layers go, how many features,
// the hole's rings and the attributes the format keeps.
struct ReadBack
{
    const char* name;
    Format format;
    const char* target;      // the name given to the export
    const char* parcels;     // the file holding the parcels
    const char* lines;       // the file holding the open contours
    const char* layer;       // the layers' names end so, or the one layer of a format that has one
    bool lonLat;             // the format holds longitude and latitude only
    const char* numberField; // empty: the format keeps no attributes
    const char* layerField;  // empty: the layer is not a field
    bool labelled;           // each object's number is a text on its layer, for want of attributes
};

const ReadBack ReadBacks[] = {
    {"Kml", Format::Kml, "out.kml", "out.kml", "out.kml", "", true, "cad_number", "", false},
    {"Dxf", Format::Dxf, "out.dxf", "out.dxf", "out.dxf", "entities", false, "", "Layer", true},
    {"MapInfo", Format::MapInfo, "out.mif", "out_parcels_МСК-Тест зона 1.mif",
     "out_constructions_lines_МСК-Тест зона 1.mif", "", false, "cad_num", "", false},
    {"FlatGeobuf", Format::FlatGeobuf, "out.fgb", "out_parcels_МСК-Тест зона 1.fgb",
     "out_constructions_lines_МСК-Тест зона 1.fgb", "", false, "cad_number", "", false},
};

// The point (X, Y) of the test system where the format puts it.
std::pair<double, double> Placed(const ReadBack& format, double x, double y)
{
    return format.lonLat ? ProjLonLat(x, y) : std::pair<double, double>{y, x};
}

class GisReadBack : public testing::TestWithParam<ReadBack>
{
protected:
    testsupport::ScratchDir scratch;

    // The features of our layer: the file's layer of that name, or its only one, filtered by the layer field
    // when the format files every layer in one.
    std::vector<OGRFeatureUniquePtr> Features(const char* file, const std::string& ours)
    {
        auto dataset = Open(scratch / file);
        const ReadBack& format = GetParam();
        OGRLayer* found = dataset->GetLayerByName(*format.layer ? format.layer : ours.c_str());
        if (!found && dataset->GetLayerCount() == 1)
            found = dataset->GetLayer(0);
        if (!found) {
            ADD_FAILURE() << "no layer " << ours << " in " << file;
            return {};
        }
        std::vector<OGRFeatureUniquePtr> features;
        for (OGRFeatureUniquePtr feature(found->GetNextFeature()); feature; feature.reset(found->GetNextFeature()))
            if (!*format.layerField || ours == feature->GetFieldAsString(format.layerField)) {
                // A text is a point with words (a hatch has its pattern's name there).
                if (format.labelled && *feature->GetFieldAsString("Text") && feature->GetGeometryRef() &&
                    wkbFlatten(feature->GetGeometryRef()->getGeometryType()) == wkbPoint)
                    labels[ours].push_back(std::move(feature));
                else
                    features.push_back(std::move(feature));
            }
        datasets.push_back(std::move(dataset));
        return features;
    }

    // The texts read on each layer by Features.
    std::map<std::string, std::vector<OGRFeatureUniquePtr>> labels;

private:
    std::vector<GDALDatasetUniquePtr> datasets;
};

TEST_P(GisReadBack, LayersCountsRingsAndAttributes)
{
    const ReadBack& format = GetParam();
    const auto run =
        Export({HoleDocument(), LinearConstructionDocument()}, Options(scratch / format.target, format.format));
    // Longitude and latitude need no system in the name: every layer is in the one system.
    const std::string system = format.lonLat ? "" : "_МСК-Тест зона 1";
    const std::vector<std::pair<std::string, size_t>> counts = {
        {"parcels" + system, 1}, {"points" + system, 8 + 3}, {"constructions_lines" + system, 1}};
    EXPECT_EQ(run.result.counts, counts);
    EXPECT_TRUE(run.skipped.empty());

    const auto parcels = Features(format.parcels, "parcels" + system);
    ASSERT_EQ(parcels.size(), 1u);
    const OGRGeometry* geometry = parcels[0]->GetGeometryRef();
    ASSERT_NE(geometry, nullptr);
    // Outer ring and hole, whatever collection the format wraps them in; X and Y swapped.
    const OGRPolygon* polygon = nullptr;
    const auto type = wkbFlatten(geometry->getGeometryType());
    if (type == wkbPolygon)
        polygon = geometry->toPolygon();
    else if (OGR_GT_IsSubClassOf(type, wkbGeometryCollection) &&
             geometry->toGeometryCollection()->getNumGeometries() == 1)
        polygon = geometry->toGeometryCollection()->getGeometryRef(0)->toPolygon();
    ASSERT_NE(polygon, nullptr) << geometry->getGeometryName();
    ASSERT_EQ(polygon->getNumInteriorRings(), 1);
    const OGRLinearRing* outer = polygon->getExteriorRing();
    ASSERT_EQ(outer->getNumPoints(), 5);
    const double tolerance = format.lonLat ? 1e-7 : 1e-6;
    const auto expectPoint = [&](const OGRLinearRing& ring, int at, double x, double y) {
        const auto [gisX, gisY] = Placed(format, x, y);
        EXPECT_NEAR(ring.getX(at), gisX, tolerance) << at;
        EXPECT_NEAR(ring.getY(at), gisY, tolerance) << at;
    };
    expectPoint(*outer, 0, North, East);
    expectPoint(*outer, 1, North + 100, East);
    expectPoint(*outer, 2, North + 100, East + 60);
    expectPoint(*polygon->getInteriorRing(0), 0, North + 20, East + 20);
    if (!format.lonLat) {
        EXPECT_NEAR(polygon->get_Area(), 5900, 1e-6);
    }
    if (*format.numberField) {
        EXPECT_STREQ(parcels[0]->GetFieldAsString(format.numberField), "40:27:020101:1");
        // Cyrillic survives the format's own code page.
        const int category = parcels[0]->GetFieldIndex("category");
        ASSERT_GE(category, 0);
        EXPECT_STREQ(parcels[0]->GetFieldAsString(category), "Земли населённых пунктов");
    }

    if (format.labelled) {
        // The number inside its contour.
        const auto& texts = labels["parcels" + system];
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_STREQ(texts[0]->GetFieldAsString("Text"), "40:27:020101:1");
        EXPECT_TRUE(texts[0]->GetGeometryRef()->Within(geometry));
    }

    const auto lines = Features(format.lines, "constructions_lines" + system);
    ASSERT_EQ(lines.size(), 1u);
    const OGRGeometry* open = lines[0]->GetGeometryRef();
    ASSERT_NE(open, nullptr);
    // Never closed into a ring: three points, the last away from the first.
    OGRGeometryUniquePtr curve(OGRGeometryFactory::forceToLineString(open->clone()));
    ASSERT_EQ(wkbFlatten(curve->getGeometryType()), wkbLineString) << open->getGeometryName();
    const OGRLineString* points = curve->toLineString();
    ASSERT_EQ(points->getNumPoints(), 3);
    const auto [lastX, lastY] = Placed(format, North + 100, East + 100);
    EXPECT_NEAR(points->getX(2), lastX, tolerance);
    EXPECT_NEAR(points->getY(2), lastY, tolerance);
    if (format.labelled) {
        const auto& texts = labels["constructions_lines" + system];
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_STREQ(texts[0]->GetFieldAsString("Text"), "40:27:020101:30");
        EXPECT_TRUE(texts[0]->GetGeometryRef()->Intersects(open));
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, GisReadBack, testing::ValuesIn(ReadBacks),
                         [](const testing::TestParamInfo<ReadBack>& param) { return param.param.name; });

// KML cannot hold a system it does not know how to bring into longitude and latitude: the object is left out
// with its reason, never written in metres that would read as degrees.
TEST_F(GisExport, KmlLeavesOutWhatItCannotPlace)
{
    const auto run = Export({HoleDocument("МСК-99 зона 7")}, Options(scratch / "out.kml", Format::Kml));
    ASSERT_FALSE(run.skipped.empty());
    EXPECT_EQ(run.skipped[0].object, "40:27:020101:1");
    EXPECT_EQ(run.skipped[0].reason, "система координат «МСК-99 зона 7» не описана в таблице, пересчёт невозможен");
    EXPECT_TRUE(run.result.counts.empty());
}

TEST(Shortened, CutsAtAWholeCharacter)
{
    EXPECT_EQ(Shortened("короткий", 254, false), "короткий");
    // Ten bytes: «…» takes three, so three two-byte letters and no half of the fourth.
    EXPECT_EQ(Shortened("абвгдежз", 10, false), "абв…");
    EXPECT_EQ(Shortened("абвгдежз", 5, true), "абвг…");
    EXPECT_EQ(Shortened("абвгд", 5, true), "абвгд");
}

} // namespace
