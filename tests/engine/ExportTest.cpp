/*
 * Exports stored files into a target folder and checks which are copied, under which names and
 * with which errors. The fixture stores two documents, then a test chooses kinds, fills the result
 * list by a search and exports one row, the whole list or a stream. Row exports go with the search
 * that made the row: UpLoad after FindbyNumList, UpLoadMask after FindByMaskList. ExportEntry does
 * the same work but returns a record, and ExportByMaskList searches and exports in one call,
 * handing each record to a receiver. Kinds and target are engine state that outlasts a search,
 * while row numbers refer to the current list.
 */
#include "EngineFixture.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"

#include <gmock/gmock.h>
#include <map>

using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

namespace fs = std::filesystem;

class Export : public EngineFixture
{
protected:
    void SetUp() override
    {
        // Has to run first: it creates the engine and the base that the lines below fill.
        EngineFixture::SetUp();
        // The second document lies in a subfolder of the first one's folder, so exporting that
        // folder has to go down a level to reach both.
        for (const auto* stem : {"36/36 20/36 20 0000000/36 20 0000000 20-03-2015",
                                 "36/36 20/36 20 0000000/36 20 0000000 12/36 20 0000000 12 20-03-2015"}) {
            AddFile(std::string(stem) + ".xml", std::string("xml of ") + stem);
            AddFile(std::string(stem) + ".inf", "inf");
            AddFile(std::string(stem) + ".zip", "zip");
        }
        // The target must exist beforehand, as a file export into a missing folder is refused.
        fs::create_directories(Target());
        engine->SetDestDirectory(platform::WideString(Target().u16string()));
    }

    fs::path Target() const { return scratch / "target"; }

    // Lists the top level only, in whatever order the file system gives, which is why the tests
    // compare it without regard to order.
    std::vector<std::string> Exported() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Target()))
            names.push_back(entry.path().filename().string());
        return names;
    }

    // Index of the result entry whose path ends with the given text.
    int32_t Row(const std::string& ending) const
    {
        // The first match wins, so an ending has to be long enough to single out its row. Without
        // a match the test fails and gets -1, an index the engine refuses.
        const auto found = Found();
        for (size_t i = 0; i < found.size(); ++i)
            if (found[i].size() >= ending.size() &&
                found[i].compare(found[i].size() - ending.size(), ending.size(), ending) == 0)
                return static_cast<int32_t>(i);
        ADD_FAILURE() << "no entry ending with " << ending;
        return -1;
    }
};

TEST_F(Export, KindsAndDestinationAreKeptAsSet)
{
    EXPECT_TRUE(engine->GetKind().Empty());
    EXPECT_TRUE(engine->GetDestDirectory() == platform::WideString(Target().u16string()));
    engine->AddKind(dbiZIP);
    engine->AddKind(dbiZIP);
    // Kinds are a bit set: ZIP is 0b10 and adding it twice changes nothing; XML then adds 0b01 to
    // make 0b11.
    EXPECT_EQ(engine->GetKind().bits, 0b10);
    engine->AddKind(dbiXML);
    EXPECT_EQ(engine->GetKind().bits, 0b11);
    // The setter does not look at the disk: a missing folder is accepted and its trailing slash
    // kept, and trouble shows up only when something is exported.
    engine->SetDestDirectory(platform::WideString(u"/no/such/folder/"));
    EXPECT_EQ(engine->GetDestDirectory().ToU16(), u"/no/such/folder/");
}

TEST_F(Export, FolderEntryCopiesTheTreeFlatByKind)
{
    // Row 0 is the folder 36 20 0000000, which holds one document directly and the other one level
    // down.
    engine->FindbyNumList(u"36 20");
    engine->UpLoad(0, true);
    EXPECT_THAT(Exported(), IsEmpty()) << "no kind chosen: the tree is walked, nothing copied";

    engine->AddKind(dbiXML);
    engine->UpLoad(0, true);
    EXPECT_THAT(Exported(), UnorderedElementsAre("36 20 0000000 20-03-2015.xml", "36 20 0000000 12 20-03-2015.xml"));

    // Kinds add up, so XML stays chosen and two documents of two kinds give four files; the .inf
    // files are not among them.
    engine->AddKind(dbiZIP);
    engine->UpLoad(0, true); // the same folder again replaces silently
    EXPECT_THAT(Exported(), UnorderedElementsAre("36 20 0000000 20-03-2015.xml", "36 20 0000000 12 20-03-2015.xml",
                                                 "36 20 0000000 20-03-2015.zip", "36 20 0000000 12 20-03-2015.zip"));
    EXPECT_TRUE(engine->GetKind().Contains(dbiXML)) << "exporting by entry never empties the kinds";
}

TEST_F(Export, SameNameInTwoSubFoldersLandsOnceWithTheLaterCopy)
{
    AddFile("37/37 1/same.xml", "first");
    AddFile("37/37 2/same.xml", "second");
    engine->AddKind(dbiXML);
    // An empty search lists the top folders, so the row is 37 itself and both copies of same.xml
    // lie below it.
    engine->FindbyNumList(u"");
    engine->UpLoad(Row("37"), true);
    EXPECT_THAT(Exported(), UnorderedElementsAre("same.xml"));
    const auto content = testsupport::ReadText(Target() / "same.xml");
    // Which subfolder is walked last is left open, so either content is accepted as long as the
    // file is whole.
    EXPECT_TRUE(content == "first" || content == "second");
}

TEST_F(Export, FileEntryIsCopiedWhateverItsKindButNeverOverwritten)
{
    engine->AddKind(dbiZIP);
    engine->FindbyNumList(u"36:20:0000000");
    engine->UpLoad(Row(".inf"), true);
    EXPECT_THAT(Exported(), UnorderedElementsAre("36 20 0000000 20-03-2015.inf"));
    try {
        // Exporting a folder again replaces what is there, while a single file row refuses to,
        // even if the copy came from the same row.
        engine->UpLoad(Row(".inf"), true);
        FAIL() << "a second copy must not replace the first";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"The specified file already exists");
    }
}

TEST_F(Export, FileEntryFailuresCarryTheirOwnMessages)
{
    engine->AddKind(dbiXML);
    engine->FindbyNumList(u"36:20:0000000");
    // The row is kept across both failures: the list is not refreshed when a file goes, so the
    // same index later names a document that no longer exists.
    const auto row = Row("20-03-2015.xml");
    engine->SetDestDirectory(platform::WideString((scratch / "missing").u16string()));
    try {
        engine->UpLoad(row, true);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"The specified path was not found");
    }
    engine->SetDestDirectory(platform::WideString(Target().u16string()));
    fs::remove(Base() / "36/36 20/36 20 0000000/36 20 0000000 20-03-2015.xml");
    try {
        engine->UpLoad(row, true);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"The specified file was not found");
    }
}

TEST_F(Export, FolderCopyFailureRaisesTheExportError)
{
    engine->AddKind(dbiXML);
    engine->FindbyNumList(u"36");
    testsupport::WriteText(scratch / "plain-file", "");
    // With a plain file as the target no copy can be created below it. A folder export reports
    // that with one general message, unlike the specific ones of a file row.
    engine->SetDestDirectory(platform::WideString((scratch / "plain-file").u16string()));
    try {
        engine->UpLoad(0, true);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"ошибка выгрузки");
    }
}

TEST_F(Export, VanishedFolderEntryRaisesTheListingError)
{
    engine->AddKind(dbiXML);
    engine->FindbyNumList(u"36 20");
    // The folder disappears after the search has listed it, so the failure comes from listing the
    // source, not from copying.
    fs::remove_all(Base() / "36/36 20/36 20 0000000");
    try {
        engine->UpLoad(0, true);
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"The specified path was not found");
    }
}

TEST_F(Export, MaskEntryCopiesTheDocumentAndArchiveBesideIt)
{
    // The mask search lists documents only; the archive is not a row of its own but is looked up
    // beside the document by its name.
    engine->FindByMaskList(u"36 20 0000000 12");
    ASSERT_EQ(Found().size(), 1u);
    engine->AddKind(dbiXML);
    engine->UpLoadMask(0, true);
    EXPECT_THAT(Exported(), UnorderedElementsAre("36 20 0000000 12 20-03-2015.xml"));
    engine->AddKind(dbiZIP);
    fs::remove(Base() / "36/36 20/36 20 0000000/36 20 0000000 12/36 20 0000000 12 20-03-2015.zip");
    // The document goes out a second time without an error although its copy is already in the
    // target, unlike a file row of the other search.
    engine->UpLoadMask(0, true); // the missing archive is passed over
    EXPECT_THAT(Exported(), UnorderedElementsAre("36 20 0000000 12 20-03-2015.xml"));
}

TEST_F(Export, MaskEntryInCapitalsIsCopiedToo)
{
    AddFile("38/38 1/38 1 7 01-01-2020.XML", "capitals");
    AddFile("38/38 1/38 1 7 01-01-2020.zip", "zip");
    engine->AddKind(dbiXML);
    engine->AddKind(dbiZIP);
    engine->FindByMaskList(u"38");
    ASSERT_EQ(Found().size(), 1u);
    engine->UpLoadMask(0, true);
    // The stored .XML is found whatever its case, but the copy gets the extension in small
    // letters.
    EXPECT_THAT(Exported(), UnorderedElementsAre("38 1 7 01-01-2020.xml", "38 1 7 01-01-2020.zip"));
    EXPECT_EQ(testsupport::ReadText(Target() / "38 1 7 01-01-2020.xml"), "capitals");
}

TEST_F(Export, FolderExportNeverFollowsLinksToFolders)
{
    AddFile("39/39 1/doc.xml", "inside");
    testsupport::WriteText(scratch / "outside/secret.xml", "outside");
    fs::create_directory_symlink(scratch / "outside", Base() / "39/39 1/out");
    // This link points back to an ancestor, so a walk that followed links would keep coming round
    // to the same folder.
    fs::create_directory_symlink(Base() / "39", Base() / "39/39 1/loop");
    engine->AddKind(dbiXML);
    engine->FindbyNumList(u"");
    engine->UpLoad(Row("39"), true);
    EXPECT_THAT(Exported(), UnorderedElementsAre("doc.xml"));
}

TEST_F(Export, MaskExportOfAFolderEntryCopiesNothing)
{
    engine->AddKind(dbiXML);
    engine->AddKind(dbiZIP);
    engine->FindByMaskList(u"");
    // Row 0 must exist here, since an index outside the list would raise an exception instead of
    // quietly copying nothing.
    engine->UpLoadMask(0, true);
    EXPECT_THAT(Exported(), IsEmpty());
}

TEST_F(Export, WholeListExportEmptiesTheKindsAtTheEnd)
{
    engine->AddKind(dbiXML);
    engine->FindByMaskList(u"36");
    engine->UpLoad(true);
    EXPECT_EQ(Exported().size(), 2u);
    EXPECT_TRUE(engine->GetKind().Empty());

    // The kinds have to be chosen again because the export above emptied them. The next search
    // finds nothing, which shows that they are emptied even when there is no entry to export.
    engine->AddKind(dbiXML);
    engine->FindbyNumList(u"99");
    engine->UpLoad(true);
    EXPECT_TRUE(engine->GetKind().Empty());
}

TEST_F(Export, IndexOutsideTheResultIsRefusedAndCopiesNothing)
{
    engine->AddKind(dbiXML);
    engine->FindbyNumList(u"36 20");
    const auto size = static_cast<int32_t>(engine->GetFinedItems().size());
    // The size is the first index past the end, -1 lies before the start and 1 << 30 is far
    // outside.
    for (const int32_t index : {size, -1, 1 << 30}) {
        EXPECT_THROW(engine->UpLoad(index, true), platform::Exception);
        EXPECT_THROW(engine->UpLoadMask(index, true), platform::Exception);
    }
    EXPECT_THAT(Exported(), IsEmpty());
}

// What an entry's export wrote, as the engine says: the target's files by full path, each once, in order.
struct ExportRecordCase
{
    const char* name;
    bool mask;            // found and exported as the search page does, else as the browse page does
    const char16_t* list; // what is searched
    const char* ending;   // the entry's path ends so
    TItemKinds kinds;
    // Compared in this order with the record, though without order against the folder.
    std::vector<std::string> copied;
};

class ExportRecords : public Export, public testing::WithParamInterface<ExportRecordCase>
{
};

TEST_P(ExportRecords, NameEveryFileWrittenOnce)
{
    const auto& c = GetParam();
    AddFile("37/37 1/same.xml", "first");
    AddFile("37/37 2/same.xml", "second");
    AddFile("38/38 1/38 1 7 01-01-2020.XML", "capitals");
    IExportRecordsPtr records;
    // The records interface is another face of the same engine, so the kinds, list and target set
    // through engine apply to it.
    ASSERT_EQ(engine->QueryInterface(IID_IExportRecords, reinterpret_cast<void**>(records.Put())), platform::S_OK);
    for (const auto kind : {dbiXML, dbiZIP})
        if (c.kinds.Contains(kind))
            engine->AddKind(kind);
    if (c.mask)
        engine->FindByMaskList(c.list);
    else
        engine->FindbyNumList(c.list);
    const auto record = records->ExportEntry(Row(c.ending), c.mask);
    EXPECT_EQ(record.Message, u"");
    std::vector<std::string> copied;
    for (const auto& path : record.Copied) {
        EXPECT_EQ(fs::path(path).parent_path(), Target());
        copied.push_back(fs::path(path).filename().string());
    }
    // This comparison minds order and duplicates, so a file written twice has to be named once.
    EXPECT_EQ(copied, c.copied);
    EXPECT_THAT(Exported(), testing::UnorderedElementsAreArray(c.copied)) << "no more, no fewer";
}

const TItemKinds XmlOnly{0b01};
const TItemKinds ZipOnly{0b10};
const TItemKinds Both{0b11};

// In FolderByKind two documents times two kinds give four names, and "36 20 0000000 12" comes
// before "36 20 0000000 20-" because 1 sorts before 2. MaskInCapitalsWithoutArchive asks for both
// kinds but has no archive stored, so it expects one name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExportRecords,
    testing::Values(
        ExportRecordCase{"FolderByKind",
                         false,
                         u"36 20",
                         "36 20 0000000",
                         Both,
                         {"36 20 0000000 12 20-03-2015.xml", "36 20 0000000 12 20-03-2015.zip",
                          "36 20 0000000 20-03-2015.xml", "36 20 0000000 20-03-2015.zip"}},
        ExportRecordCase{"FolderWithoutAKindWritesNothing", false, u"36 20", "36 20 0000000", {}, {}},
        ExportRecordCase{"SameNameInTwoSubFolders", false, u"", "37", XmlOnly, {"same.xml"}},
        ExportRecordCase{
            "FileWhateverItsKind", false, u"36:20:0000000", ".inf", ZipOnly, {"36 20 0000000 20-03-2015.inf"}},
        ExportRecordCase{"MaskDocumentAndArchive",
                         true,
                         u"36 20 0000000 12",
                         "12 20-03-2015.xml",
                         Both,
                         {"36 20 0000000 12 20-03-2015.xml", "36 20 0000000 12 20-03-2015.zip"}},
        ExportRecordCase{"MaskInCapitalsWithoutArchive", true, u"38", ".XML", Both, {"38 1 7 01-01-2020.xml"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(Export, ARecordCarriesTheFailureInsteadOfRaisingIt)
{
    IExportRecordsPtr records;
    ASSERT_EQ(engine->QueryInterface(IID_IExportRecords, reinterpret_cast<void**>(records.Put())), platform::S_OK);
    engine->AddKind(dbiXML);
    engine->FindbyNumList(u"36:20:0000000");
    const auto row = Row("20-03-2015.xml");
    EXPECT_EQ(records->ExportEntry(row, false).Message, u"");
    // The first call left its copy in the target, so the same row now fails; the error comes back
    // as message and category, with no copies listed.
    const auto again = records->ExportEntry(row, false);
    EXPECT_EQ(again.Message, u"The specified file already exists");
    EXPECT_EQ(again.Category, platform::ErrorCategory::AlreadyExists);
    EXPECT_THAT(again.Copied, IsEmpty());
    // Only a failed copy is put into the record; a bad index is still raised as an exception.
    EXPECT_THROW(records->ExportEntry(static_cast<int32_t>(Found().size()), false), platform::Exception)
        << "an index outside the result";
}

// Each entry's export as the stream hands it over: the entry, the file names it wrote, its message.
struct TStreamed final : IExportedItems
{
    void Exported(std::u16string&& Entry, TExportRecord&& Record) override
    {
        // RaiseAt counts the rows already taken: 1 accepts the first entry and refuses the second,
        // and SIZE_MAX is in effect no limit. The check comes before the push, so a refused entry
        // leaves no row.
        if (RaiseAt == Rows.size())
            throw platform::Exception(u"stopped by the receiver");
        std::string row = fs::path(Entry).filename().string() + " ->";
        for (const auto& copy : Record.Copied)
            row += " " + fs::path(copy).filename().string();
        auto message = platform::ToUtf8(Record.Message);
        // Two runs into different folders can then be compared as text. An empty Target has to be
        // ruled out because find would match it at position 0 and put TARGET in front of every
        // message.
        if (const auto at = message.find(Target); !Target.empty() && at != std::string::npos)
            message.replace(at, Target.size(), "TARGET");
        Rows.push_back(row + " | " + message);
    }
    std::string Target; // named so in the messages, which differ by it alone
    std::vector<std::string> Rows;
    size_t RaiseAt = SIZE_MAX;
};

class ExportStream : public Export, public testing::WithParamInterface<const char16_t*>
{
protected:
    IExportRecordsPtr Records() { return platform::QueryInterfaceOf<IExportRecords>(*engine, IID_IExportRecords); }
    IExportStreamPtr Stream() { return platform::QueryInterfaceOf<IExportStream>(*engine, IID_IExportStream); }

    // The list export of the same search, row by row, into the target.
    std::vector<std::string> ListExport(const std::u16string& masks)
    {
        engine->FindByMaskList(masks);
        const auto entries = engine->GetFinedItems();
        TStreamed rows;
        rows.Target = platform::ToUtf8(engine->GetDestDirectory().ToU16());
        // Rows go through the same formatter that the stream uses, so any difference between the
        // two lies in the export and not in the wording.
        for (size_t i = 0; i < entries.size(); ++i)
            rows.Exported(std::u16string(entries[i]), Records()->ExportEntry(static_cast<int32_t>(i), true));
        return rows.Rows;
    }

    void Retarget(const fs::path& folder)
    {
        // Leftovers of an earlier run would otherwise show up as copies of the next one, or be
        // found by its search when the target lies in the base.
        fs::remove_all(folder);
        fs::create_directories(folder);
        engine->SetDestDirectory(platform::WideString(folder.u16string()));
    }

    std::map<std::string, std::string> TargetFiles(const fs::path& folder) const
    {
        std::map<std::string, std::string> files;
        // Folders are recorded too, so the folder placed in the way of a copy has to survive both
        // exports in the same form.
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            files[fs::relative(entry.path(), folder).string()] =
                entry.is_regular_file() ? testsupport::ReadText(entry.path()) : "(folder)";
        return files;
    }
};

// The same files and the same records as the export of the result list, in its order; the list is left empty.
TEST_P(ExportStream, WritesWhatTheListExportWrites)
{
    // Both documents share one file name, so the later copy decides the content in the target;
    // comparing contents therefore also compares the order of the exports.
    AddFile("37/37 1/37 1 5 01-01-2020.xml", "first");
    AddFile("37/37 2/37 1 5 01-01-2020.xml", "second");
    AddFile("38/38 1/38 1 7 01-01-2020.XML", "capitals");
    AddFile("38/38 1/38 1 7 01-01-2020.zip", "zip of capitals");
    engine->AddKind(dbiXML);
    engine->AddKind(dbiZIP);
    // A name in the way: that entry fails in both, the entries after it still go out.
    fs::create_directories(Target() / "36 20 0000000 12 20-03-2015.xml");
    const auto listed = ListExport(GetParam());
    const auto listedFiles = TargetFiles(Target());
    // Fills the list with something unrelated, so that finding it empty at the end shows that the
    // stream cleared it.
    engine->FindbyNumList(u"36");
    const auto other = scratch / "streamed";
    Retarget(other);
    fs::create_directories(other / "36 20 0000000 12 20-03-2015.xml");
    TStreamed streamed;
    streamed.Target = other.string();
    Stream()->ExportByMaskList(GetParam(), streamed);
    EXPECT_EQ(streamed.Rows, listed);
    EXPECT_EQ(TargetFiles(other), listedFiles);
    EXPECT_THAT(engine->GetFinedItems(), IsEmpty());
}

// The lists cover several masks with and without a blank after the comma, masks that overlap (37*
// takes in what 37 1* matches), a mask without matches and an empty list.
INSTANTIATE_TEST_SUITE_P(Masks, ExportStream,
                         testing::Values(u"*", u"36 20 0000000 12", u"38, 36 20*", u"37*,37 1*", u"99*", u""));

TEST_F(ExportStream, AFailingEntryIsToldAndTheOthersGoOut)
{
    engine->AddKind(dbiXML);
    engine->AddKind(dbiZIP);
    // A folder bearing the document's name blocks the copy. The entry's row then names no copies
    // at all, so its archive is not exported either.
    fs::create_directories(Target() / "36 20 0000000 12 20-03-2015.xml");
    TStreamed streamed;
    Stream()->ExportByMaskList(u"*", streamed);
    ASSERT_EQ(streamed.Rows.size(), 2u);
    EXPECT_THAT(streamed.Rows[0], testing::StartsWith("36 20 0000000 12 20-03-2015.xml -> | "));
    // The prefix above would also match a row with an empty message; this demands that some text
    // follows it.
    EXPECT_NE(streamed.Rows[0], "36 20 0000000 12 20-03-2015.xml -> | ") << "the failure is told";
    EXPECT_EQ(streamed.Rows[1], "36 20 0000000 20-03-2015.xml -> 36 20 0000000 20-03-2015.xml "
                                "36 20 0000000 20-03-2015.zip | ");
}

// What the receiver raises ends the export: the copies made before stay, nothing more is copied.
TEST_F(ExportStream, TheReceiversErrorEndsItKeepingTheEarlierCopies)
{
    engine->AddKind(dbiXML);
    TStreamed streamed;
    // The first entry is accepted; the second call raises, after that entry's file has already
    // been copied.
    streamed.RaiseAt = 1;
    try {
        Stream()->ExportByMaskList(u"*", streamed);
        FAIL() << "the receiver's error was not raised again";
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), u"stopped by the receiver");
    }
    EXPECT_EQ(streamed.Rows, std::vector<std::string>{"36 20 0000000 12 20-03-2015.xml -> "
                                                      "36 20 0000000 12 20-03-2015.xml | "});
    EXPECT_THAT(Exported(), UnorderedElementsAre("36 20 0000000 12 20-03-2015.xml", "36 20 0000000 20-03-2015.xml"))
        << "the entry in hand was copied before the receiver refused it";
}

// A target the walk reaches after the first copies landed in it: they are not found and exported again.
TEST_F(ExportStream, ATargetInsideTheBaseIsNotExportedIntoItself)
{
    engine->AddKind(dbiXML);
    // The folder name matches the mask and sorts after 36 20 0000000, so copies made from there
    // already lie in it when the walk arrives.
    const auto inside = Base() / "36/36 20/36 20 zz";
    Retarget(inside);
    // The list is complete before the first copy is made, so it cannot contain any copies and
    // serves as the yardstick for the stream.
    const auto listed = ListExport(u"36 20*");
    Retarget(inside);
    TStreamed streamed;
    Stream()->ExportByMaskList(u"36 20*", streamed);
    EXPECT_EQ(streamed.Rows, listed);
    // Equal rows alone could hide the same mistake in both exports; two is the number of documents
    // the fixture stored.
    EXPECT_EQ(streamed.Rows.size(), 2u);
}

} // namespace
