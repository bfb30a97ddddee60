// A container an import hands to its caller: its archives listed and filed from the one opening, within the
// engine's extraction bound, its unpacked copies gone once it is released.
#include "FreeSpace.h"
#include "TextStylesheet.h"
#include "ZipFixture.h"
#include "platform/ZipReader.h"

#include <gmock/gmock.h>
#include <optional>
#include <random>

namespace {

namespace fs = std::filesystem;
using namespace testsupport;

// The block number ends up in the record's Number, so a test can tell which archive was imported:
// DocumentArchive(2) gives 36:20:2.
std::string DocumentArchive(int block)
{
    return ZipBytes({{"doc.xml", Doc("36:20:" + std::to_string(block))}});
}

class ImportContainer : public TextStylesheetEngine
{
protected:
    // A failed query only marks the test as failed, since an ASSERT cannot leave a function that
    // returns a value; the caller then gets the empty pointer.
    IImportRecordsPtr Records(IDataBase& of) const
    {
        auto records = platform::QueryInterfaceOf<IImportRecords>(of, IID_IImportRecords);
        EXPECT_TRUE(records);
        return records;
    }

    // The files below the user's temporary folder, where the engine unpacks.
    std::vector<fs::path> TempFiles() const
    {
        std::vector<fs::path> files;
        // Folders are skipped, so an empty working folder left behind does not count as a copy.
        // The walk throws if the tmp folder does not exist.
        for (const auto& entry : fs::recursive_directory_iterator(scratch / "tmp"))
            if (!entry.is_directory())
                files.push_back(entry.path());
        return files;
    }
};

TEST_F(ImportContainer, ListsItsArchivesAndFilesEachFromTheOneOpening)
{
    const auto box = scratch / "box.zip";
    // The entries are written out of order, with one extension in capitals, one entry that is no
    // archive and one in a subfolder, so that the list below shows both sorting and selection.
    WriteZip(box, {{"b.ZIP", DocumentArchive(2)},
                   {"notes.txt", "not an archive"},
                   {"inner/c.zip", ZipBytes({{"d.zip", DocumentArchive(3)}})},
                   {"a.zip", DocumentArchive(1)}});
    IImportContainerPtr container;
    const auto records = Records(*engine)->ImportNest(box.u16string(), container.Put());
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Outcome, TImportOutcome::NoDocumentItem);
    ASSERT_TRUE(container);
    // ImportMember takes an index into this list, not into the zip: 0 is a.zip although it was
    // written last, and notes.txt takes up no index.
    EXPECT_EQ(container->GetArchives(), (TStringDynArray{u"a.zip", u"b.ZIP", u"inner/c.zip"}));

    // Read from the opening, not from the name again.
    fs::remove(box);
    IImportContainerPtr nested;
    const auto first = container->ImportMember(0, nested.Put());
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Outcome, TImportOutcome::StoredNew);
    EXPECT_EQ(first[0].Number, u"36:20:1");
    // a.zip has a document of its own, so the import has no container to hand out and leaves the
    // pointer empty.
    EXPECT_FALSE(nested);

    const auto inner = container->ImportMember(2, nested.Put());
    ASSERT_EQ(inner.size(), 1u);
    EXPECT_EQ(inner[0].Outcome, TImportOutcome::NoDocumentItem);
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->GetArchives(), TStringDynArray{u"d.zip"});
    // A caller that wants no further container may pass null.
    EXPECT_EQ(nested->ImportMember(0, nullptr).at(0).Number, u"36:20:3");
    // Three members have been imported by now, yet only the copy of inner/c.zip may remain,
    // because nested still reads from it.
    EXPECT_EQ(TempFiles().size(), 1u) << "the unpacked container, held open";
    nested.Reset();
    EXPECT_EQ(TempFiles(), std::vector<fs::path>{});

    // Three archives make 0 to 2 the valid indexes; 3 and -1 are the nearest ones outside.
    EXPECT_ANY_THROW(container->ImportMember(3, nullptr));
    EXPECT_ANY_THROW(container->ImportMember(-1, nullptr));

    // The container keeps its engine: released before it, the engine still unpacks.
    engine.Reset();
    EXPECT_EQ(container->ImportMember(1, nested.Put()).at(0).Number, u"36:20:2");
    // With the test's own engine pointer already reset, releasing the container must still clear
    // the unpacked files.
    container.Reset();
    EXPECT_EQ(TempFiles(), std::vector<fs::path>{});
}

TEST_F(ImportContainer, IsHandedOutOnlyForAnArchiveWithoutADocument)
{
    const auto good = scratch / "good.zip";
    // DocumentArchive already returns the bytes of a zip, so they are written as they are.
    WriteText(good, DocumentArchive(1));
    const auto notZip = scratch / "not.zip";
    WriteText(notZip, "not an archive");
    for (const auto& archive : {good, notZip}) {
        // Declared inside the loop so that each archive starts with an empty pointer and cannot
        // pass or fail on the one before.
        IImportContainerPtr container;
        const auto records = Records(*engine)->ImportNest(archive.u16string(), container.Put());
        ASSERT_EQ(records.size(), 1u);
        EXPECT_NE(records[0].Outcome, TImportOutcome::NoDocumentItem);
        EXPECT_FALSE(container) << archive;
    }
}

struct BoundCase
{
    const char* name;
    uint64_t limit;     // the engine's bound on one item
    bool littleDisk;    // the disk keeps only 1 MiB above what an import leaves free
    const char* reason; // what the archive past the bound raises, before the engine's working folder
};

// Both cases import the same 2 MiB member. ItemLimit stops it at 1 << 20 bytes, which is 1 MiB;
// FreeDisk raises the limit to the platform's maximum, so that the lack of disk space is what
// stops it.
const BoundCase BoundCases[] = {
    {"ItemLimit", 1 << 20, false, "takes the extracted data past the limit of 1 MiB"},
    {"FreeDisk", platform::MaxExtractedBytes, true, "would leave less than 256 MiB free on the disk of '"},
};

class ImportContainerBound : public ImportContainer, public testing::WithParamInterface<BoundCase>
{
};

TEST_P(ImportContainerBound, UnpacksWithinTheEnginesBound)
{
    const auto& c = GetParam();
    IDataBasePtr limited(new TDataBase(ProgramFolder(), c.limit));
    // Random bytes hardly compress, so the member is large however it is packed, and the fixed
    // seed gives the same bytes on each run. They need not form an archive, as the bound has to
    // stop the unpacking first.
    std::string noise(2 << 20, '\0');
    std::mt19937 random(7);
    for (auto& byte : noise)
        byte = static_cast<char>(random());
    const auto box = scratch / "box.zip";
    WriteZip(box, {{"big.zip", noise}, {"small.zip", DocumentArchive(1)}});

    IImportContainerPtr container;
    Records(*limited)->ImportNest(box.u16string(), container.Put());
    ASSERT_TRUE(container);
    // Set up only after the container has been opened, and kept to the end of the test, so the
    // small archive is also imported with little disk. With 1 MiB above the margin, unpacking 2
    // MiB would leave 1 MiB less than the margin.
    std::optional<FreeSpace> disk;
    if (c.littleDisk)
        disk.emplace(platform::FreeSpaceMargin + (1 << 20));
    try {
        container->ImportMember(0, nullptr);
        ADD_FAILURE() << "an archive past the bound was unpacked";
    } catch (const std::exception& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr(c.reason));
        if (c.littleDisk) {
            EXPECT_THAT(error.what(), testing::HasSubstr(platform::ToUtf8(limited->GetTempDirecroty().ToU16())))
                << "the disk the engine unpacks to";
        }
    }
    // A member refused by the bound must not spoil the container: small.zip, at index 1, still
    // imports.
    EXPECT_EQ(container->ImportMember(1, nullptr).at(0).Outcome, TImportOutcome::StoredNew);
    container.Reset();
    // This also covers whatever part of big.zip was written before the bound stopped it.
    EXPECT_EQ(TempFiles(), std::vector<fs::path>{});
}

// The case's name becomes the end of the test's name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Bounds, ImportContainerBound, testing::ValuesIn(BoundCases),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
