// landex gis: the filed samples' contours as a GeoPackage or Shapefiles, their systems named or warned about.
#include "CliFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace clitest {
namespace {

class Gis : public FiledBaseTest
{
protected:
    fs::path Out(const std::string& name) const { return program.Work() / name; }
};

TEST_F(Gis, WritesTheLayersOfTheChosenDocumentsAndWarnsOfAnUnknownSystem)
{
    fs::create_directories(program.Work());
    const auto result = program.Run({"gis", "--to", Out("out.gpkg").string(), "21:02:010103", "40:27:000000:171"});
    EXPECT_EQ(result.status, 0) << result.err;
    // The plan's block is a layer of its own, its boundary's points beside the parcels'.
    EXPECT_EQ(Lines(result.out), (std::vector<std::string>{"Слой blocks_СК кадастрового округа: объектов 1",
                                                           "Слой points_СК кадастрового округа: объектов 121",
                                                           "Слой parcels_СК кадастрового округа: объектов 8",
                                                           "Слой buildings_МСК-05: объектов 1",
                                                           "Слой points_МСК-05: объектов 18", "Пропущено: 2"}));
    EXPECT_NE(result.err.find("landex: Система координат «МСК-05» не описана в таблице"), std::string::npos);
    EXPECT_NE(result.err.find(": нет координат"), std::string::npos);
    EXPECT_TRUE(fs::is_regular_file(Out("out.gpkg")));
}

TEST_F(Gis, ReprojectsWithTheTableGivenIntoOneLayer)
{
    fs::create_directories(program.Work());
    testsupport::WriteText(Out("office.txt"),
                           "мск-05 = +proj=tmerc +lat_0=0 +lon_0=36 +k=1 +x_0=1250000 +y_0=-5712900 +ellps=krass "
                           "+towgs84=23.57,-140.95,-79.8,0,0.35,0.79,-0.22 +units=m +no_defs\n");
    const auto result = program.Run({"gis", "--to", Out("wgs.gpkg").string(), "--crs-table", Out("office.txt").string(),
                                     "--to-crs", "EPSG:4326", "--mask", "*"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(result.out.find("Слой buildings: объектов 1\n"), std::string::npos) << result.out;
    // The plan's system is not in the table: its objects are left out and named.
    EXPECT_NE(result.err.find("система координат «СК кадастрового округа» не описана в таблице, пересчёт невозможен"),
              std::string::npos);
}

TEST_F(Gis, ShapefilesGoBesideTheFileWithTheirCodePage)
{
    fs::create_directories(program.Work());
    const auto result = program.Run({"gis", "--to", Out("plan.shp").string(), "--newest", "21:02:010103"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(testsupport::ReadText(Out("plan_parcels_СК кадастрового округа.cpg")), "UTF-8");
    EXPECT_TRUE(fs::is_regular_file(Out("plan_points_СК кадастрового округа.dbf")));
}

TEST_F(Gis, FailuresAreToldByTheStatus)
{
    fs::create_directories(program.Work());
    // A number not in the base; a passport without contours writes nothing; a format it does not know.
    EXPECT_EQ(program.Run({"gis", "--to", Out("a.gpkg").string(), "99:99:999999:9"}).status, 1);
    const auto empty = program.Run({"gis", "--to", Out("b.gpkg").string(), "40:11:000000:19"});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(LastLine(empty.out), "Пропущено: 1");
    EXPECT_EQ(program.Run({"gis", "--to", Out("c.x").string(), "--format", "svg", "--all"}).status, 2);
    EXPECT_EQ(program.Run({"gis", "--to", Out("d.gpkg").string()}).status, 2);
    EXPECT_EQ(program.Run({"gis", "--to", Out("e.gpkg").string(), "--all", "21:02:010103"}).status, 2);
}

// A build made without GDAL (the Windows one) says the export is not in it, and writes nothing.
TEST_F(Gis, ABuildWithoutTheModuleSaysSo)
{
    fs::create_directories(program.Work());
    fs::remove(program.Folder() / "LandexGdal.so");
    const auto result = program.Run({"gis", "--to", Out("a.gpkg").string(), "21:02:010103"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("landex: Выгрузка в ГИС в этой сборке программы недоступна: она собрана без GDAL "
                              "(нет модуля LandexGdal.so)."),
              std::string::npos)
        << result.err;
    EXPECT_FALSE(fs::exists(Out("a.gpkg")));
}

// A format of one file given a folder says so in its own words; those of a file a layer fill the folder.
TEST_F(Gis, AFolderTakesOnlyTheFormatsOfAFileALayer)
{
    fs::create_directories(Out("folder"));
    for (const char* format : {"gpkg", "kml", "dxf"}) {
        const auto result =
            program.Run({"gis", "--to", Out("folder").string() + "/", "--format", format, "21:02:010103"});
        EXPECT_EQ(result.status, 1) << format;
        EXPECT_NE(result.err.find("folder/ is a folder: " + std::string(format) + " is written to one file"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(result.err.find("Is a directory"), std::string::npos) << result.err;
    }
    // Without the slash too; in Russian under a Russian locale.
    ::setenv("LANGUAGE", "ru", 1);
    const auto russian = program.Run({"gis", "--to", Out("folder").string(), "21:02:010103"});
    ::unsetenv("LANGUAGE");
    EXPECT_EQ(russian.status, 1);
    EXPECT_NE(russian.err.find("folder — папка: gpkg записывается в один файл; укажите имя файла"), std::string::npos)
        << russian.err;
    EXPECT_TRUE(fs::is_empty(Out("folder")));
    const auto geojson =
        program.Run({"gis", "--to", Out("folder").string() + "/", "--format", "geojson", "21:02:010103"});
    EXPECT_EQ(geojson.status, 0) << geojson.err;
    EXPECT_TRUE(fs::is_regular_file(Out("folder") / "parcels_СК кадастрового округа.geojson"));
}

} // namespace
} // namespace clitest
