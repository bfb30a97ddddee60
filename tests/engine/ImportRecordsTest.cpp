// The import records an engine hands out beside LoadZip: one per document with what became of it, and one
// about an archive that gives none; store failures forced through the system-call seam.
#include "SystemCallFaults.h"
#include "TextStylesheet.h"
#include "ZipFixture.h"

#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;
using platform::ErrorCategory;

// Where 36:20:1 is stored below the base, without its ending; a case's stored text is added to it,
// such as ".xml" or " (2).xml".
constexpr char Stem[] = "36/36 20/36 20 1/36 20 1 01-02-2003";

struct RecordCase
{
    const char* name;
    std::vector<std::string> earlier; // documents of 36:20:1 stored before, one archive each
    std::vector<ZipEntry> entries;    // the archive; none means a file that is no archive
    FailingCall fault;
    // Used twice: as the error the failing call reports and as the SystemError expected in the
    // record. It is 0 where no call fails.
    int error;
    TImportOutcome outcome;
    // Path of the item inside the archive; empty when the record is about the archive as a whole.
    const char* item;
    ErrorCategory category;
    const char* stored; // below the base; empty when nothing is stored
};

// The first three cases differ in what the base already holds. Nothing there gives StoredNew; the
// same text again gives ReplacedCopy at the same path, even from another item path; a different
// text with the same stem gives StoredBeside under " (2).xml". The others store nothing, and the
// last two of them fail only through the forced system call.
const RecordCase Cases[] = {
    {"Good",
     {},
     {{"doc.xml", Doc("36:20:1")}},
     FailingCall::None,
     0,
     TImportOutcome::StoredNew,
     "doc.xml",
     ErrorCategory::General,
     ".xml"},
    {"IdenticalAgain",
     {Doc("36:20:1")},
     {{"in/doc.xml", Doc("36:20:1")}},
     FailingCall::None,
     0,
     TImportOutcome::ReplacedCopy,
     "in/doc.xml",
     ErrorCategory::General,
     ".xml"},
    {"DifferentSameStem",
     {Doc("36:20:1", "first")},
     {{"doc.xml", Doc("36:20:1", "second")}},
     FailingCall::None,
     0,
     TImportOutcome::StoredBeside,
     "doc.xml",
     ErrorCategory::General,
     " (2).xml"},
    {"NoKind",
     {},
     {{"doc.xml", "<Doc kind=\"Other\" name=\"36:20:1\" date=\"2003-02-01\"/>"}},
     FailingCall::None,
     0,
     TImportOutcome::UnknownKind,
     "doc.xml",
     ErrorCategory::General,
     ""},
    {"BrokenXml",
     {},
     {{"doc.xml", "<Doc"}},
     FailingCall::None,
     0,
     TImportOutcome::BrokenXml,
     "doc.xml",
     ErrorCategory::BrokenXml,
     ""},
    {"UnreadableItem",
     {},
     {{"doc.xml", Doc("36:20:1"), ZipEntry::Kind::File, false, true}},
     FailingCall::None,
     0,
     TImportOutcome::UnreadableItem,
     "doc.xml",
     ErrorCategory::UnreadableItem,
     ""},
    {"Nested",
     {},
     {{"inner.zip", ZipBytes({{"doc.xml", Doc("36:20:1")}})}},
     FailingCall::None,
     0,
     TImportOutcome::NoDocumentItem,
     "",
     ErrorCategory::General,
     ""},
    {"NotAnArchive",
     {},
     {},
     FailingCall::None,
     0,
     TImportOutcome::UnreadableArchive,
     "",
     ErrorCategory::NotAnArchive,
     ""},
    {"FullDisk",
     {},
     {{"doc.xml", Doc("36:20:1")}},
     FailingCall::Write,
     ENOSPC,
     TImportOutcome::StoreFailed,
     "doc.xml",
     ErrorCategory::NoSpace,
     ""},
    {"RefusedRename",
     {},
     {{"doc.xml", Doc("36:20:1")}},
     FailingCall::Commit,
     EACCES,
     TImportOutcome::StoreFailed,
     "doc.xml",
     ErrorCategory::AccessDenied,
     ""},
};

class ImportRecords : public TextStylesheetEngine, public testing::WithParamInterface<RecordCase>
{
protected:
    TImportRecords Import(const fs::path& archive)
    {
        IImportRecordsPtr records;
        // The interface is queried by hand here, so the result code is checked as well as the
        // pointer being filled.
        EXPECT_EQ(engine->QueryInterface(IID_IImportRecords, reinterpret_cast<void**>(records.Put())), platform::S_OK);
        return records->ImportArchive(archive.u16string());
    }
};

TEST_P(ImportRecords, TellWhatBecameOfEachDocument)
{
    const auto& c = GetParam();
    int n = 0;
    for (const auto& earlier : c.earlier) {
        const auto zip = scratch / ("earlier" + std::to_string(++n) + ".zip");
        WriteZip(zip, {{"doc.xml", earlier}});
        // Only the first earlier document finds its place free, so a case listing several must
        // give each a different text; a repeated one would come back as ReplacedCopy and end the
        // test here.
        ASSERT_EQ(Import(zip).at(0).Outcome, n == 1 ? TImportOutcome::StoredNew : TImportOutcome::StoredBeside);
    }
    const auto archive = scratch / "in.zip";
    if (c.entries.empty())
        WriteText(archive, "not an archive");
    else
        WriteZip(archive, c.entries);

    // Declared outside the block so that the records outlive the faults: the earlier imports run
    // before the faults are set up, and the checks on the stored file after they are gone.
    TImportRecords records;
    {
        const SystemCallFaults faults(Base(), c.fault, c.error);
        records = Import(archive);
    }
    // Each case yields exactly one record, whether about a document or about the archive; the
    // checks below read only that one.
    ASSERT_EQ(records.size(), 1u);
    const auto& record = records[0];
    EXPECT_EQ(record.Archive, archive.u16string());
    EXPECT_EQ(platform::ToUtf8(record.Item), c.item);
    EXPECT_EQ(record.Outcome, c.outcome);
    EXPECT_EQ(record.Category, c.category);
    EXPECT_EQ(record.SystemError, c.error);
    // An empty stored text stands for an outcome that stores nothing, so this ties IsStored to the
    // table for each outcome listed.
    EXPECT_EQ(IsStored(record.Outcome), *c.stored != '\0');
    if (IsStored(record.Outcome)) {
        // For DifferentSameStem this is "36/36 20/36 20 1/36 20 1 01-02-2003 (2).xml" below the
        // base.
        EXPECT_EQ(record.StoredPath, (Base() / (std::string(Stem) + c.stored)).u16string());
        EXPECT_TRUE(fs::exists(record.StoredPath));
        EXPECT_EQ(record.Number, u"36:20:1");
        EXPECT_EQ(record.Date, u"01-02-2003");
        EXPECT_TRUE(record.Message.empty());
    } else {
        EXPECT_TRUE(record.StoredPath.empty());
        EXPECT_FALSE(record.Message.empty());
    }
    // Comparing the two truths checks both directions: Detail must be filled for broken XML and
    // empty for every other category.
    EXPECT_EQ(c.category == ErrorCategory::BrokenXml, !record.Detail.empty()) << "the parser's messages";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, ImportRecords, testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.name); });

// A plain TEST_F on the parameterised fixture runs once and has no parameter, so GetParam must not
// be called here.
TEST_F(ImportRecords, ComeInItemOrderAndLoadZipTellsTheSameInItsLog)
{
    const auto archive = scratch / "two.zip";
    WriteZip(archive, {{"a.xml", Doc("36:20:1")}, {"b.xml", "<Doc"}, {"c.xml", Doc("36:20:2")}});
    std::u16string log;
    // One broken document makes the whole call return false, although the two good ones are
    // stored.
    EXPECT_FALSE(engine->LoadZip(archive.u16string(), &log));
    const auto records = Import(archive);
    ASSERT_EQ(records.size(), 3u);
    // LoadZip has already stored this document, so the second import of the same archive finds an
    // identical copy.
    EXPECT_EQ(records[0].Outcome, TImportOutcome::ReplacedCopy);
    EXPECT_EQ(records[1].Outcome, TImportOutcome::BrokenXml);
    // The broken b.xml in between does not stop the import: c.xml is still handled.
    EXPECT_EQ(records[2].Outcome, TImportOutcome::ReplacedCopy);
    const auto text = platform::ToUtf8(log);
    // One line for each of the three items, the broken one included.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    // The path comes from the second import but is looked for in the log of the first; they agree
    // because replacing an identical copy keeps its path.
    EXPECT_THAT(text, testing::HasSubstr(platform::ToUtf8(records[2].StoredPath)));
}

} // namespace
