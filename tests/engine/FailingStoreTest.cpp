// A full disk, an I/O error or a refused rename while an import stores a document or an export copies one,
// forced through the system-call seam: a clear error, the earlier document kept whole, nothing torn left.
#include "SystemCallFaults.h"
#include "TextStylesheet.h"
#include "ZipFixture.h"
#include "platform/Exception.h"

#include <cstring>
#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using testing::HasSubstr;

// The columns are the test name's ending, the call that fails, the errno it fails with and whether
// unnamed files are available. Write and commit failures run both ways.
const FaultCase ImportFaults[] = {
    {"FullDisk", FailingCall::Write, ENOSPC, true},
    {"FullDiskWithoutUnnamedFiles", FailingCall::Write, ENOSPC, false},
    {"IoErrorOnFlush", FailingCall::Flush, EIO, true},
    {"IoErrorOnTheFolderFlush", FailingCall::FlushFolder, EIO, true},
    {"RenameAndLinkRefused", FailingCall::Commit, EACCES, true},
    {"RenameAndLinkRefusedWithoutUnnamedFiles", FailingCall::Commit, EPERM, false},
};

// Exported copies are not flushed one by one, and one made without replacing is put in place by a link.
const FaultCase ExportFaults[] = {
    {"FullDisk", FailingCall::Write, ENOSPC, true},
    {"FullDiskWithoutUnnamedFiles", FailingCall::Write, ENOSPC, false},
    {"RenameAndLinkRefused", FailingCall::Commit, EACCES, true},
    {"RenameAndLinkRefusedWithoutUnnamedFiles", FailingCall::Commit, EPERM, false},
};

// Every file below the folder with its content, temporaries included.
std::map<std::string, std::string> Contents(const fs::path& folder)
{
    // The map is ordered by relative path, so two snapshots compare equal whatever order the
    // folder is iterated in. Folders are not entries, so one created by a failed import makes no
    // difference.
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            out[fs::relative(entry.path(), folder).string()] = ReadText(entry.path());
    return out;
}

class FailingStore : public TextStylesheetEngine, public testing::WithParamInterface<FaultCase>
{
protected:
    void SetUp() override
    {
        TextStylesheetEngine::SetUp();
        WriteZip(scratch / "earlier.zip", {{"doc.xml", Doc("36:20:1", "earlier")}});
        // Same number as the earlier document but other text, 200000 characters long, so its
        // import has something new to write for a number that is already filed.
        WriteZip(scratch / "later.zip", {{"doc.xml", Doc("36:20:1", std::string(200000, 'l'))}});
        ASSERT_TRUE(engine->LoadZip((scratch / "earlier.zip").u16string(), nullptr));
        fs::create_directories(scratch / "target");
        engine->SetDestDirectory(platform::WideString((scratch / "target").u16string()));
        // With both kinds added, a mask export copies two files for a document, which is the count
        // the export test expects in the target.
        engine->AddKind(dbiXML);
        engine->AddKind(dbiZIP);
    }
    // The fault lasts as long as the returned object, so a caller sets its extent by where it
    // declares that object.
    SystemCallFaults Faults(const fs::path& below) const
    {
        return {below, GetParam().call, GetParam().error, GetParam().unnamedFiles};
    }
    std::string ErrorText() const { return std::strerror(GetParam().error); }
};

using FailingImport = FailingStore;
using FailingExport = FailingStore;

// FailingImport and FailingExport name one class, but the macro registers each name as its own
// suite, so each can be given its own table of faults.
TEST_P(FailingImport, AnImportReportsTheErrorAndKeepsTheEarlierDocument)
{
    const auto before = Contents(Base());
    std::u16string log;
    {
        // The inner block ends the fault before the checks, so the last import, which must
        // succeed, runs on working calls.
        const auto faults = Faults(Base());
        EXPECT_FALSE(engine->LoadZip((scratch / "later.zip").u16string(), &log));
    }
    EXPECT_THAT(platform::ToUtf8(log), HasSubstr(ErrorText()));
    EXPECT_EQ(Contents(Base()), before);
    EXPECT_TRUE(engine->LoadZip((scratch / "later.zip").u16string(), nullptr)) << "the next import stores it";
}

TEST_P(FailingExport, AnExportReportsTheErrorAndKeepsTheEarlierCopies)
{
    engine->FindbyNumList(u"36:20:1");
    ASSERT_EQ(engine->GetFinedItems().size(), 3u);
    // A good export before the fault fills the target, so the failing mask exports below meet
    // existing copies.
    engine->UpLoadMask(0, true);
    const auto before = Contents(scratch / "target");
    ASSERT_EQ(before.size(), 2u);
    engine->FindbyNumList(u"36:20");
    const auto faults = Faults(scratch / "target");
    EXPECT_THROW(engine->UpLoad(0, true), platform::Exception) << "a folder entry";
    engine->FindbyNumList(u"36:20:1");
    for (int row = 0; row < 3; ++row) {
        // A try block instead of EXPECT_THROW, because the text is checked as well as the type;
        // ADD_FAILURE is reached only when nothing was raised.
        try {
            engine->UpLoadMask(row, true);
            ADD_FAILURE() << "the export did not fail";
        } catch (const platform::Exception& error) {
            EXPECT_THAT(error.what(), HasSubstr(ErrorText()));
        }
    }
    // A copy is named after the number, with spaces for colons, and the date, day first: 36:20:1
    // gives "36 20 1 01-02-2003". With the copy gone, the export has no file of that name to
    // replace.
    fs::remove(scratch / "target" / "36 20 1 01-02-2003.zip");
    EXPECT_THROW(engine->UpLoad(2, true), platform::Exception) << "a file entry, not replacing";
    fs::remove(scratch / "target" / "36 20 1 01-02-2003.xml");
    EXPECT_THROW(engine->UpLoad(0, true), platform::Exception) << "a file entry into an empty target";
    // Both good copies have been removed by now, so a file found here would come from a failed
    // export.
    EXPECT_TRUE(fs::is_empty(scratch / "target")) << "nothing half-written is left";
}

TEST_P(FailingExport, ARecordKeepsTheCauseOfTheFailure)
{
    IExportRecordsPtr records;
    ASSERT_EQ(engine->QueryInterface(IID_IExportRecords, reinterpret_cast<void**>(records.Put())), platform::S_OK);
    const auto faults = Faults(scratch / "target");
    engine->FindbyNumList(u"36:20");
    const auto folder = records->ExportEntry(0, false);
    // The message of a folder entry is a general one; its cause shows only in Category and
    // SystemError, which the loop below checks for all three records.
    EXPECT_EQ(folder.Message, u"ошибка выгрузки") << "a folder entry";
    engine->FindbyNumList(u"36:20:1");
    const auto document = records->ExportEntry(0, true);
    EXPECT_THAT(platform::ToUtf8(document.Message), HasSubstr(ErrorText())) << "a mask entry";
    struct LastRecord final : IExportedItems
    {
        // Each call overwrites the record before it, so after the export the sink holds the last
        // one.
        void Exported(std::u16string&&, TExportRecord&& Record) override { Last = std::move(Record); }
        TExportRecord Last;
    } streamed;
    // The temporary interface pointer lives to the end of the statement, so the interface is held
    // for the whole export.
    platform::QueryInterfaceOf<IExportStream>(*engine, IID_IExportStream)->ExportByMaskList(u"36 20 1", streamed);
    EXPECT_THAT(platform::ToUtf8(streamed.Last.Message), HasSubstr(ErrorText())) << "a mask entry as it is found";
    for (const auto& record : {folder, document, streamed.Last}) {
        EXPECT_EQ(record.Category, platform::CategoryOfSystemError(GetParam().error));
        EXPECT_EQ(record.SystemError, GetParam().error);
        EXPECT_THAT(record.Copied, testing::IsEmpty());
    }
}

// The generated name ends the full test name, so GoogleTest needs it to be unique within the table
// and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Faults, FailingImport, testing::ValuesIn(ImportFaults),
                         [](const auto& test) { return std::string(test.param.name); });
INSTANTIATE_TEST_SUITE_P(Faults, FailingExport, testing::ValuesIn(ExportFaults),
                         [](const auto& test) { return std::string(test.param.name); });

// A disk that fails in the middle of a folder's listing: lookup, search and export raise an error naming the
// folder, or a search passes over a sub-folder and names it; never a silently shorter result.
class FailingListing : public TextStylesheetEngine
{
protected:
    void SetUp() override
    {
        TextStylesheetEngine::SetUp();
        WriteZip(scratch / "doc.zip", {{"doc.xml", Doc("36:20:1", "text")}});
        ASSERT_TRUE(engine->LoadZip((scratch / "doc.zip").u16string(), nullptr));
        fs::create_directories(scratch / "target");
        engine->SetDestDirectory(platform::WideString((scratch / "target").u16string()));
    }

    // The message of what call raised; empty when it raised nothing.
    template <class Call> static std::string Raised(Call call)
    {
        // Only platform::Exception is turned into text; an exception of another type passes
        // through and fails the test.
        try {
            call();
        } catch (const platform::Exception& error) {
            return error.what();
        }
        return {};
    }
};

TEST_F(FailingListing, LookupSearchAndExportFailNamingTheFolder)
{
    // Each level of a number has a folder named with all the parts so far: 36:20:1 lies in "36",
    // then "36 20", then "36 20 1".
    const auto number = (Base() / "36" / "36 20" / "36 20 1").string();
    const auto io = std::string(std::strerror(EIO));
    engine->AddKind(dbiXML);
    // This search runs before the fault is set up, because the export needs a found row and a
    // search under the fault raises.
    engine->FindbyNumList(u"36:20");
    ASSERT_EQ(engine->GetFinedItems().size(), 1u);
    const SystemCallFaults faults(Base(), FailingCall::List, EIO);

    const auto exported = Raised([&] { engine->UpLoad(true); });
    EXPECT_THAT(exported, HasSubstr(io));
    EXPECT_THAT(exported, HasSubstr(Base().string()));
    EXPECT_TRUE(fs::is_empty(scratch / "target"));

    const auto lookup = Raised([&] { engine->FindbyNumList(u"36:20:1"); });
    EXPECT_THAT(lookup, HasSubstr(io));
    // The quotes make the match exact: a message about a folder such as "36 20 12" would not pass.
    EXPECT_THAT(lookup, HasSubstr("'" + number + "'"));
    const auto search = Raised([&] { engine->FindByMaskList(u"36 20 1*"); });
    EXPECT_THAT(search, HasSubstr(io));
    EXPECT_THAT(search, HasSubstr(Base().string()));
    // The search before the fault had found one row, so an empty list also shows that old results
    // do not stay behind.
    EXPECT_TRUE(engine->GetFinedItems().empty()) << "no partial result";
}

// A sub-folder below the searched one is passed over and named, never silently: the rest is still found.
TEST_F(FailingListing, ASearchPassesOverASubFolderThatCannotBeReadAndNamesIt)
{
    WriteZip(scratch / "other.zip", {{"doc.xml", Doc("36:20:2", "text")}});
    ASSERT_TRUE(engine->LoadZip((scratch / "other.zip").u16string(), nullptr));
    const auto number = (Base() / "36" / "36 20" / "36 20 1").string();
    IPassedOverFoldersPtr passed;
    ASSERT_EQ(engine->QueryInterface(IID_IPassedOverFolders, reinterpret_cast<void**>(passed.Put())), platform::S_OK);
    // EIO strikes while the folder is being listed, EACCES when it is opened; the search must
    // treat both alike.
    for (const int error : {EIO, EACCES}) {
        const SystemCallFaults faults(number, error == EIO ? FailingCall::List : FailingCall::OpenFolder, error);
        EXPECT_EQ(Raised([&] { engine->FindByMaskList(u"36 20 *"); }), "") << error;
        ASSERT_EQ(engine->GetFinedItems().size(), 1u) << error;
        EXPECT_THAT(platform::ToUtf8(engine->GetFinedItems()[0]), HasSubstr("36 20 2 ")) << error;
        // Equality with a one-element list in both rounds also shows that folders passed over by
        // the previous search are not carried into the next.
        EXPECT_EQ(passed->GetPassedOver(), TStringDynArray{fs::path(number).u16string()}) << error;
    }
}

} // namespace
