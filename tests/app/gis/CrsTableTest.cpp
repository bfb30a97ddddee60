// The office's table of coordinate systems: its lines, names compared as people write them, and its faults
// named by line.
#include "app/gis/CrsTable.h"
#include "TestSupport.h"
#include "app/gis/GisExport.h"

#include <gtest/gtest.h>

namespace {

using namespace landex::app::gis;

const char* Table = "\xEF\xBB\xBF# systems of the office\n"
                    "\n"
                    "МСК-40 зона 1 = +proj=tmerc +lat_0=0 +lon_0=34.5 +units=m\n"
                    "МСК-40 зона 2 = PROJCRS[\"МСК-40 зона 2\",\n"
                    "    BASEGEOGCRS[\"x\"]]\n"
                    "СК-63 = EPSG:28404\r\n";

TEST(CrsTable, ReadsEntriesAndContinuedDefinitions)
{
    const auto table = CrsTable::Parse(Table, u"t.txt");
    EXPECT_EQ(table.Size(), 3u);
    ASSERT_NE(table.Find("МСК-40 зона 2"), nullptr);
    // The line break and the four blanks of the indent collapse into one blank between the joined
    // parts.
    EXPECT_EQ(table.Find("МСК-40 зона 2")->definition, "PROJCRS[\"МСК-40 зона 2\", BASEGEOGCRS[\"x\"]]");
    // A continued entry keeps the number of the line it starts on.
    EXPECT_EQ(table.Find("МСК-40 зона 2")->line, 4u);
    // The carriage return must not stay at the end of the definition.
    EXPECT_EQ(table.Find("СК-63")->definition, "EPSG:28404");
}

TEST(CrsTable, ComparesNamesWithoutCaseBlanksAndTheWordZone)
{
    const auto table = CrsTable::Parse(Table, u"t.txt");
    // Each spelling differs from the table's in case, in blanks (a tab among them) or in the word
    // «зона», yet finds the same entry, which keeps the table's own spelling.
    for (const char* written : {"мск-40 зона 1", "МСК-40 1", "МСК - 40 ЗОНА 1", "мск-40зона1", "МСК-40\tЗона 1"}) {
        const CrsEntry* entry = table.Find(written);
        ASSERT_NE(entry, nullptr) << written;
        EXPECT_EQ(entry->name, "МСК-40 зона 1");
    }
    // The numbers still count: another zone or another region is a different system.
    EXPECT_EQ(table.Find("МСК-40 зона 3"), nullptr);
    EXPECT_EQ(table.Find("МСК-41 зона 1"), nullptr);
}

TEST(CrsTable, NamesTheLineOfAFault)
{
    try {
        CrsTable::Parse("# x\nМСК-40 зона 1 EPSG:28404\n", u"t.txt");
        FAIL();
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), u"t.txt, строка 2: ожидается «имя = определение»");
    }
    try {
        // Duplicates are found by the same loose comparison as lookups, and the message quotes the
        // later spelling.
        CrsTable::Parse("МСК-40 зона 1 = EPSG:1\nмск-40 1 = EPSG:2\n", u"t.txt");
        FAIL();
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), u"t.txt, строка 2: система «мск-40 1» уже описана выше");
    }
}

TEST(CrsTable, TheShippedTableIsEmptyAndTheSettingNamesAnother)
{
    testsupport::ScratchDir scratch;
    const auto shipped =
        CrsTable::Load((std::filesystem::path(LANDEX_SOURCE_DIR) / "data/CoordinateSystems.txt").u16string());
    EXPECT_EQ(shipped.Size(), 0u);
    // A program folder without the shipped table reads an empty one; a table the user named must be there.
    EXPECT_EQ(ConfiguredCrsTable(scratch.u16()).Size(), 0u);
    // The scratch folder starts without settings, so this relies on the call above having written
    // Landex.ini with its default.
    EXPECT_NE(testsupport::ReadText(scratch / "Landex.ini").find("CoordinateSystems=CoordinateSystems.txt"),
              std::string::npos);
    testsupport::WriteText(scratch / "office.txt", "СК-63 = EPSG:28404\n");
    EXPECT_EQ(ConfiguredCrsTable(scratch.u16(), (scratch / "office.txt").u16string()).Size(), 1u);
    EXPECT_THROW(ConfiguredCrsTable(scratch.u16(), (scratch / "none.txt").u16string()), platform::Exception);
}

} // namespace
