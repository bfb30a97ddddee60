// The export of chosen rows and the rows' list kept in step with the engine's one result list.
#include "app/RowExport.h"
#include "AppFixture.h"
#include "ScriptedEngine.h"
#include "app/ImportBatch.h"
#include "app/InformationReport.h"
#include "app/Texts.h"
#include "platform/Text.h"

#include <gmock/gmock.h>

namespace apptest {
namespace {

using landex::app::ExportRequest;
using landex::app::ExportRows;
using landex::app::ListSource;
using landex::app::SearchKind;

// Exports and reports chosen rows, first against the scripted engine, which records the calls, and
// then on a real base with sample archives. A row is only a position in the engine's one result
// list, so the rows carry their own search and entries with them. If another search has replaced
// the list, it is searched again, and rows that no longer match are refused. This helper runs an
// action that should raise and returns the message as UTF-8, or a fixed text if nothing was
// raised, so a single comparison covers both.
std::string MessageOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::Exception& error) {
        return platform::ToUtf8(error.Message());
    }
    return "(nothing raised)";
}

TItemKinds Kinds(bool xml, bool zip)
{
    return landex::app::KindsOf(xml, zip);
}

// The list is recognised by its entries: when they equal the rows, no search is run at all, as the
// empty record of searches shows.
TEST(EngineList, IsLeftAloneWhenItIsTheRowsOwn)
{
    ScriptedEngine engine;
    engine.Items = {u"/b/36"};
    EXPECT_TRUE(landex::app::EnsureEngineList(engine, {SearchKind::Number, u"", {u"/b/36"}}));
    EXPECT_TRUE(engine.Searches.empty());
}

// With sameBase false the repeated search yields only the first of the two rows, as if the base
// had changed since the rows were shown.
struct SearchAgainCase
{
    SearchKind kind;
    const char16_t* search;
    bool sameBase;
};

class EngineListSearchAgain : public testing::TestWithParam<SearchAgainCase>
{
};

TEST_P(EngineListSearchAgain, RunsTheRowsOwnSearchWhenAnotherReplacedTheList)
{
    const auto& c = GetParam();
    ScriptedEngine engine;
    const TStringDynArray rows{u"/b/36/36 20/a.xml", u"/b/36/36 20/b.xml"};
    // The script is keyed by the text that the engine makes of a search, such as "number 36 20" or
    // "mask 36 20". A search of the wrong kind would therefore find nothing and also show up in
    // Searches.
    engine.Results[c.search] = c.sameBase ? rows : TStringDynArray{rows.front()};
    // The list of some other search, which forces the rows' own search to run.
    engine.Items = {u"/b/other.xml"};
    // The result tells whether the positions can be used: true for the same two rows, false when
    // only one of them comes back.
    EXPECT_EQ(landex::app::EnsureEngineList(engine, {c.kind, u"36 20", rows}), c.sameBase);
    EXPECT_EQ(engine.Searches, std::vector<std::u16string>{c.search});
}

INSTANTIATE_TEST_SUITE_P(Cases, EngineListSearchAgain,
                         testing::Values(SearchAgainCase{SearchKind::Number, u"number 36 20", true},
                                         SearchAgainCase{SearchKind::Mask, u"mask 36 20", true},
                                         SearchAgainCase{SearchKind::Number, u"number 36 20", false}));

// The held pair is what the engine has before the export, the wanted pair is what the export asks
// for, and reset tells whether the engine's kinds must be emptied on the way.
struct KindCase
{
    bool heldXml, heldZip, wantXml, wantZip, reset;
};

class ExportKinds : public testing::TestWithParam<KindCase>
{
};

// The engine's kinds only grow: an export forgets those no longer wanted, through the one operation that
// empties them, and only then.
TEST_P(ExportKinds, AreResetOnlyWhenTheEngineHoldsOneNoLongerWanted)
{
    const auto& c = GetParam();
    ScriptedEngine engine;
    engine.Kinds = Kinds(c.heldXml, c.heldZip);
    engine.Results[u"number "] = {u"/b/a.xml"};
    engine.Search(u"number ");
    engine.Searches.clear();
    const auto wanted = Kinds(c.wantXml, c.wantZip);
    // With nothing wanted the export stops with an error, yet a kind held from before is still
    // forgotten. Both the reset and the target folder are checked after this branch for that
    // reason.
    if (wanted.Empty()) {
        EXPECT_EQ(MessageOf([&] {
                      ExportRows(engine, {{SearchKind::Number, u"", engine.Items}, {0}, wanted, u"/t"});
                  }),
                  platform::ToUtf8(landex::app::ExportNoKindText));
    } else {
        ExportRows(engine, {{SearchKind::Number, u"", engine.Items}, {0}, wanted, u"/t"});
        // The engine must hold exactly the wanted kinds afterwards. One left over would send out
        // files nobody asked for.
        EXPECT_EQ(engine.Kinds, wanted);
    }
    // The scripted engine writes "upload all" only for the overload without a row number, the one
    // that empties the kinds. Holding xml and zip and wanting xml needs it once; holding xml and
    // wanting both needs none, since zip can simply be added.
    EXPECT_EQ(std::count(engine.Calls.begin(), engine.Calls.end(), u"upload all"), c.reset ? 1 : 0);
    EXPECT_EQ(engine.Dest, u"/t") << "the target is set also when the export stops at the kinds";
}

// The fourth and sixth rows drop zip and keep or add xml. The fifth wants nothing and so takes the
// branch with the error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportKinds,
    testing::Values(KindCase{false, false, true, false, false}, KindCase{true, false, true, false, false},
                    KindCase{true, false, true, true, false}, KindCase{true, true, true, false, true},
                    KindCase{true, false, false, false, true}, KindCase{false, true, true, false, true}));

TEST(ExportRows, RowsAreExportedByTheirListsOwnOperationAndPositionsOutsideItNeverReachTheEngine)
{
    ScriptedEngine engine;
    engine.Results[u"mask 36*"] = {u"/b/a.xml", u"/b/b.xml"};
    engine.Search(u"mask 36*");
    const ListSource source{SearchKind::Mask, u"36*", engine.Items};
    // Nothing is scripted for this text, so the engine's list is now empty and the export has to
    // run the mask search again before position 1 means anything.
    engine.Search(u"number 1"); // another search replaced the engine's list meanwhile
    const auto result = ExportRows(engine, {source, {1, 5, -1}, Kinds(true, false), u"/t"});
    // Of the positions 1, 5 and -1 only the first lies in the list of two. The one call is the
    // mask export, not the plain upload, because the rows came from a mask search.
    EXPECT_EQ(engine.Calls, std::vector<std::u16string>{u"mask /b/b.xml"});
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].entry, u"/b/b.xml");
}

// Cancel, as the window's button sets it from the UI thread: the row in hand is finished, no later one starts.
TEST(ExportRows, ACancelStopsAfterTheRowInHand)
{
    ScriptedEngine engine;
    engine.Results[u"mask 36*"] = {u"/b/a.xml", u"/b/b.xml", u"/b/c.xml"};
    engine.Search(u"mask 36*");
    std::atomic<bool> cancel{false};
    // The hook runs inside the engine's export of the first row, so the flag is already set when
    // the second row would start.
    engine.AfterExport = [&cancel] { cancel = true; };
    ExportRequest request{{SearchKind::Mask, u"36*", engine.Items}, {0, 1, 2}, Kinds(true, false), u"/t"};
    request.cancel = &cancel;
    const auto result = ExportRows(engine, request);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(engine.Calls, std::vector<std::u16string>{u"mask /b/a.xml"});
    // The same flag is still set here, so the report has to notice it before its first row.
    const auto lines = landex::app::ReportRows(engine, request.source, {0, 1, 2}, false, &cancel);
    EXPECT_TRUE(lines.empty()) << "a report asked for after the cancel starts no row";
}

// An engine without the export stream: the search's list is exported row by row, each handed over in order.
TEST(ExportFound, WithoutTheEnginesStreamGoesThroughTheResultList)
{
    // This engine answers QueryInterface for IExportRecords alone, and a request for any other
    // interface gets E_NOINTERFACE. That is what leads ExportFound to the result list.
    ScriptedEngine engine;
    engine.Results[u"mask 36*"] = {u"/b/a.xml", u"/b/b.xml"};
    std::vector<std::pair<int, std::u16string>> rows;
    const auto result =
        landex::app::ExportFound(engine, u"36*", Kinds(true, false), u"/t",
                                 [&](landex::app::RowExport&& row) { rows.emplace_back(row.row, row.entry); });
    EXPECT_EQ(engine.Calls, (std::vector<std::u16string>{u"mask /b/a.xml", u"mask /b/b.xml"}));
    EXPECT_EQ(rows, (std::vector<std::pair<int, std::u16string>>{{0, u"/b/a.xml"}, {1, u"/b/b.xml"}}));
    EXPECT_EQ(result.entries, 2u);
    // The rows went to the callback one at a time and are not gathered a second time; the result
    // keeps only their number.
    EXPECT_TRUE(result.rows.empty());
    EXPECT_EQ(engine.Dest, u"/t");
}

// Runs the same functions on a real engine, where files are copied and the list can truly go
// stale.
class RowExportOnTheBase : public AppFixture
{
protected:
    // Two archives with one document each, found again by the mask that matches everything. The
    // source returned belongs to the state of the base at this moment.
    ListSource ImportAndFind()
    {
        landex::app::ImportBatch(*engine, {SampleArchive("a.zip", ParcelSample).u16string(),
                                           SampleArchive("b.zip", BuildingSample).u16string()});
        return landex::app::Search(*engine, SearchKind::Mask, u"*");
    }
};

TEST_F(RowExportOnTheBase, ChosenRowsAreCopiedAndCounted)
{
    const auto source = ImportAndFind();
    ASSERT_EQ(source.Entries.size(), 2u);
    const auto target = scratch / "out";
    fs::create_directories(target);
    const auto result = ExportRows(*engine, {source, {0, 1}, Kinds(true, true), target.u16string()});
    EXPECT_EQ(result.failed, 0u);
    // Two rows with both kinds wanted give an xml and a zip each, hence four files.
    EXPECT_EQ(result.files, 4u);
    EXPECT_EQ(FilesBelow(target).size(), 4u);
    // The paths reported as copied must be those of files that exist, not just add up to the right
    // number.
    for (const auto& row : result.rows)
        for (const auto& copy : row.copied)
            EXPECT_TRUE(fs::exists(fs::path(platform::ToUtf8(copy)))) << platform::ToUtf8(copy);
}

// The rows as the engine's stream hands them over are those of the list's export, counted alike.
TEST_F(RowExportOnTheBase, FoundEntriesGoOutAsTheListsRowsDo)
{
    const auto source = ImportAndFind();
    // Each way gets a folder of its own, so the second export meets no files of the first and the
    // two results can be compared as a whole.
    const auto listTarget = scratch / "list";
    const auto foundTarget = scratch / "found";
    fs::create_directories(listTarget);
    fs::create_directories(foundTarget);
    const auto listed = ExportRows(*engine, {source, {0, 1}, Kinds(true, true), listTarget.u16string()});
    std::vector<landex::app::RowExport> rows;
    const auto found = landex::app::ExportFound(*engine, u"*", Kinds(true, true), foundTarget.u16string(),
                                                [&](landex::app::RowExport&& row) { rows.push_back(std::move(row)); });
    // An ASSERT, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(rows.size(), listed.rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].row, listed.rows[i].row);
        EXPECT_EQ(rows[i].entry, listed.rows[i].entry);
        EXPECT_EQ(rows[i].copied.size(), listed.rows[i].copied.size());
        EXPECT_EQ(rows[i].error, u"");
    }
    EXPECT_EQ(found.entries, 2u);
    EXPECT_EQ(found.files, listed.files);
    // Equal counts could still hide different names, so the files written are compared as well.
    EXPECT_EQ(FilesBelow(foundTarget), FilesBelow(listTarget));
}

TEST_F(RowExportOnTheBase, AListTheBaseNoLongerGivesIsRefused)
{
    const auto source = ImportAndFind();
    // The base changes under the list: another document arrives, so the rows no longer match positions.
    landex::app::ImportBatch(*engine, {SampleArchive("c.zip", RoomSample).u16string()});
    // Replaces the engine's list, which could otherwise still equal the old rows and pass without
    // a new search. The search for "*" now yields three documents where the rows hold two.
    engine->FindbyNumList(u"");
    const auto target = scratch / "out";
    fs::create_directories(target);
    EXPECT_EQ(MessageOf([&] {
                  ExportRows(*engine, {source, {0}, Kinds(true, false), target.u16string()});
              }),
              platform::ToUtf8(landex::app::StaleListText));
    // The refusal comes before the first copy, so the target folder stays empty.
    EXPECT_EQ(FilesBelow(target), std::vector<std::string>{});
    // The report works by the same positions and must refuse them with the same message.
    EXPECT_EQ(MessageOf([&] { landex::app::ReportRows(*engine, source, {0}); }),
              platform::ToUtf8(landex::app::StaleListText));
}

TEST_F(RowExportOnTheBase, TheReportDescribesDocumentsAndSaysWhatAFolderIs)
{
    landex::app::ImportBatch(*engine, {SampleArchive("a.zip", ParcelSample).u16string()});
    // These two searches follow each other, so the engine's list is that of the documents. The
    // report on the top row has to bring its own list back first, and the report on the document
    // after it likewise.
    const auto top = landex::app::Search(*engine, SearchKind::Number, u"");
    const auto documents = landex::app::Search(*engine, SearchKind::Mask, u"*");
    const auto folderLine = landex::app::ReportRows(*engine, top, {0});
    ASSERT_EQ(folderLine.size(), 1u);
    // A folder still gets a line, so that the report has one for each row asked for; described
    // tells that it holds no document's data.
    EXPECT_FALSE(folderLine[0].described);
    EXPECT_THAT(platform::ToUtf8(folderLine[0].line), testing::HasSubstr("папка"));
    const auto documentLine = landex::app::ReportRows(*engine, documents, {0});
    ASSERT_EQ(documentLine.size(), 1u);
    EXPECT_TRUE(documentLine[0].described);
    // The expected line is put together from the sample's own record: number, date and
    // certification number, joined by commas.
    const auto& sample = clitest::SampleByFile(ParcelSample);
    EXPECT_EQ(platform::ToUtf8(documentLine[0].line),
              sample.number + "," + sample.certificationDate + "," + sample.certificationNumber);
}

} // namespace
} // namespace apptest
