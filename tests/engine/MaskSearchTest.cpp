/*
 * Checks the search by masks, which looks through the folders below the base for .xml documents
 * whose names fit a pattern. One engine offers it in two forms: FindByMaskList gathers the paths
 * in the result list, while StreamByMaskList hands them one at a time to an IFoundItems receiver.
 * A streamed search leaves the list empty, so the listed result has to be copied before streaming.
 * Folders that could not be opened are reported separately through IPassedOverFolders, also
 * reached from the same engine.
 */
#include "EngineFixture.h"
#include "SystemCallFaults.h"

#include "platform/Exception.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAreArray;

namespace {

// These paths are relative to the base, the form in which Found returns them.
const std::string Block = "36/36 20/36 20 0000000/36 20 0000000 20-03-2015.xml";
const std::string Parcel = "36/36 20/36 20 0000000/36 20 0000000 12/36 20 0000000 12 20-03-2015.xml";
const std::string District15 = "36/36 15/36 15 0000001/36 15 0000001 01-02-2016.xml";
const std::string Other = "37/37 20/37 20 0000000/37 20 0000000 04-04-2014.xml";
const std::string Short = "3/3 20 0000000 05-05-2013.xml";

class MaskSearch : public EngineFixture
{
protected:
    void SetUp() override
    {
        EngineFixture::SetUp();
        for (const auto& doc : {Block, Parcel, District15, Other, Short}) {
            AddFile(doc);
            // Companions and leftovers that are never documents.
            AddFile(doc.substr(0, doc.size() - 4) + ".inf");
            AddFile(doc.substr(0, doc.size() - 4) + ".zip");
        }
        // Both the leading dot and the ending after .xml set this name apart from a document's.
        AddFile("36/36 20/.36 20 0000000 20-03-2015.xml.landex-tmp");
        // A folder whose name ends like a document's; it must not be reported as one.
        AddFolder("36/36 20/36 20 0000000/36 20 0000000 99.xml");
    }
};

struct MaskCase
{
    std::u16string mask;
    std::vector<std::string> found;
};

// GoogleTest finds this overload by argument type and uses it to show the mask in test output;
// otherwise it would print the bytes of the struct.
void PrintTo(const MaskCase& c, std::ostream* out)
{
    *out << '"' << platform::ToUtf8(c.mask) << '"';
}

// The streaming search's paths, in the order handed over.
class Collected final : public IFoundItems
{
public:
    // The path is passed as an rvalue reference, so the receiver may move it into its own array
    // without copying.
    void Found(std::u16string&& Path) override { paths.push_back(std::move(Path)); }
    TStringDynArray paths;
};

// The fixture does not derive from TestWithParam, so the parameter is added through
// WithParamInterface; the document tree is still built anew for each mask.
class MaskTable : public MaskSearch, public testing::WithParamInterface<MaskCase>
{
};

// The streaming search hands over what the result list holds, in its order, and leaves the list empty.
TEST_P(MaskTable, SearchesTheFolderOfTheMaskForMatchingDocuments)
{
    engine->FindByMaskList(GetParam().mask);
    EXPECT_THAT(Found(), UnorderedElementsAreArray(GetParam().found));
    // Taken before streaming, which empties the list. The expected paths are compared in any
    // order, but the streamed ones must match this copy in order as well.
    const auto listed = engine->GetFinedItems();
    IDataBaseStreamPtr stream;
    ASSERT_EQ(engine->QueryInterface(IID_IDataBaseStream, reinterpret_cast<void**>(stream.Put())), platform::S_OK);
    Collected streamed;
    stream->StreamByMaskList(GetParam().mask, streamed);
    EXPECT_EQ(streamed.paths, listed);
    EXPECT_THAT(Found(), IsEmpty());
}

// A mask fits the beginning of a name, so "36:20:0000000" also finds the parcel below the block. A
// star in the last part does not widen the folder: "3*" gives only the document in folder 3,
// although 36 and 37 begin with 3 too. With a further part, "3* 20" goes through all three. "36
// 2?" finds nothing, because the question mark stands for one character and the names go on after
// it.
INSTANTIATE_TEST_SUITE_P(
    Examples, MaskTable,
    testing::Values(MaskCase{u"36", {Block, Parcel, District15}}, MaskCase{u"36*", {Block, Parcel, District15}},
                    MaskCase{u"36 1*", {District15}}, MaskCase{u"36 20 00*", {Block, Parcel}},
                    MaskCase{u"36:20:0000000", {Block, Parcel}}, MaskCase{u"36:20:0000000:12", {Parcel}},
                    MaskCase{u"36 2* 0000000", {Block, Parcel}}, MaskCase{u"3* 20", {Block, Parcel, Other, Short}},
                    MaskCase{u"3*", {Short}}, MaskCase{u"3*6", {}}, MaskCase{u"4*", {}},
                    MaskCase{u"*", {Block, Parcel, District15, Other, Short}},
                    MaskCase{u"   ", {Block, Parcel, District15, Other, Short}},
                    // Separators may be mixed.
                    MaskCase{u"36:20:00*", {Block, Parcel}}, MaskCase{u"36;20 00*", {Block, Parcel}},
                    // Latin letters are compared without regard to case, the ".XML" ending included.
                    MaskCase{u"36 [12]*", {Block, Parcel, District15}}, MaskCase{u"36 2?", {}},
                    // Nothing outside the base is ever searched.
                    MaskCase{u"..", {}}, MaskCase{u".. *", {}}, MaskCase{u"36/..", {}}, MaskCase{u". 36*", {}}));

TEST_F(MaskSearch, SearchOfABlockDoesNotLookAboveIt)
{
    // By name this file fits the mask, but it lies in "36/36 20", above the block folder where the
    // search starts.
    AddFile("36/36 20/36 20 0000000 77 01-01-2000.xml"); // misfiled one level up
    engine->FindByMaskList(u"36 20 0000000");
    EXPECT_THAT(Found(), UnorderedElementsAreArray({Block, Parcel}));
}

TEST_F(MaskSearch, OverlappingMasksListADocumentOncePerMask)
{
    // The first two masks both cover the district 15 document, so it is listed twice; the third,
    // after a line break, adds the one from region 37.
    engine->FindByMaskList(u"36 1*, 36 15*\r\n37");
    EXPECT_THAT(Found(), ElementsAre(District15, District15, Other));
}

// An empty list is answered as in the search by number, with folders and no loose files.
TEST_F(MaskSearch, EmptyListGivesTheTopLevelFoldersNotDocuments)
{
    engine->FindByMaskList(u"");
    EXPECT_THAT(Found(), UnorderedElementsAreArray({"3", "36", "37"}));
}

TEST_F(MaskSearch, BadPatternRaisesAndKeepsWhatEarlierMasksFound)
{
    IDataBaseStreamPtr stream;
    ASSERT_EQ(engine->QueryInterface(IID_IDataBaseStream, reinterpret_cast<void**>(stream.Put())), platform::S_OK);
    // The second mask is invalid, by an unclosed bracket in one list and a slash in the other. The
    // first mask has already been searched by then, so its document stays in the list. On the
    // second round there is still just one entry, as each search starts a new list.
    for (const auto* list : {u"36 15*, 3* [1", u"36 15*, 3* 2/0"}) {
        EXPECT_THROW(engine->FindByMaskList(list), platform::Exception);
        EXPECT_THAT(Found(), ElementsAre(District15));
        // Streamed, what the earlier masks found has been handed over before the error.
        Collected streamed;
        EXPECT_THROW(stream->StreamByMaskList(list, streamed), platform::Exception);
        EXPECT_EQ(streamed.paths.size(), 1u);
    }
}

TEST_F(MaskSearch, StreamedListsOfMasksGiveEachMasksDocumentsInTurn)
{
    IDataBaseStreamPtr stream;
    ASSERT_EQ(engine->QueryInterface(IID_IDataBaseStream, reinterpret_cast<void**>(stream.Put())), platform::S_OK);
    // Covers overlapping masks, the empty list with its folders, and a mask that repeats part of
    // what "*" has found.
    for (const auto* list : {u"36 1*, 36 15*\r\n37", u"", u"*, 36 20"}) {
        engine->FindByMaskList(list);
        const auto listed = engine->GetFinedItems();
        Collected streamed;
        stream->StreamByMaskList(list, streamed);
        EXPECT_EQ(streamed.paths, listed) << platform::ToUtf8(list);
    }
}

// A folder that cannot be read (no permission, removed during the walk) is passed over and named, once however
// many masks cover it; the rest is found, listed or streamed alike.
TEST_F(MaskSearch, AnUnreadableFolderIsPassedOverAndNamed)
{
    IDataBaseStreamPtr stream;
    IPassedOverFoldersPtr passed;
    ASSERT_EQ(engine->QueryInterface(IID_IDataBaseStream, reinterpret_cast<void**>(stream.Put())), platform::S_OK);
    ASSERT_EQ(engine->QueryInterface(IID_IPassedOverFolders, reinterpret_cast<void**>(passed.Put())), platform::S_OK);
    // The full path in UTF-16, as GetPassedOver returns it.
    const auto folder = (Base() / "36/36 20").u16string();
    for (const auto* list : {u"*", u"36*, 36 2*"}) {
        SCOPED_TRACE(platform::ToUtf8(list));
        engine->FindByMaskList(list);
        EXPECT_THAT(passed->GetPassedOver(), IsEmpty());
        // What the search finds without the fault, but for the documents of that folder.
        std::vector<std::string> rest;
        for (const auto& path : Found())
            if (path != Block && path != Parcel)
                rest.push_back(path);
        // Makes sure the fault has something to hide: if no document of the folder had been found
        // before, the comparisons below would prove nothing.
        ASSERT_LT(rest.size(), Found().size());
        for (const int error : {EACCES, ENOENT}) {
            // The fault lasts until the end of this loop body, so it covers both the listed and
            // the streamed search. On the next round the search without a fault must again pass
            // over nothing.
            const testsupport::SystemCallFaults fault(Base() / "36/36 20", testsupport::FailingCall::OpenFolder, error);
            engine->FindByMaskList(list);
            EXPECT_EQ(Found(), rest) << error;
            // With "36*, 36 2*" both masks run into the folder, yet it is named once.
            EXPECT_EQ(passed->GetPassedOver(), TStringDynArray{folder}) << error;
            Collected streamed;
            stream->StreamByMaskList(list, streamed);
            EXPECT_EQ(streamed.paths.size(), rest.size()) << error;
            EXPECT_EQ(passed->GetPassedOver(), TStringDynArray{folder}) << error;
        }
    }
    // The last mask search left the folder in the passed-over list, so an empty list here shows
    // that a lookup clears it.
    engine->FindbyNumList(u"36:20");
    EXPECT_THAT(passed->GetPassedOver(), IsEmpty()) << "a lookup passes over nothing";
}

// The tree is removed after the engine was created. Both a mask and the empty list must then end
// with an empty result, without an exception.
TEST_F(MaskSearch, MissingBaseFindsNothing)
{
    std::filesystem::remove_all(Base());
    engine->FindByMaskList(u"*");
    EXPECT_THAT(Found(), IsEmpty());
    engine->FindByMaskList(u"");
    EXPECT_THAT(Found(), IsEmpty());
}

TEST_F(MaskSearch, LinksToFoldersOutsideAreNotWalked)
{
    testsupport::WriteText(scratch / "outside/36 99 01-01-2000.xml", "secret");
    // The link's name and the document behind it both fit "36*", so the document stays out of the
    // result only because links are not followed.
    std::filesystem::create_directory_symlink(scratch / "outside", Base() / "36/36 99");
    engine->FindByMaskList(u"36*");
    EXPECT_THAT(Found(), UnorderedElementsAreArray({Block, Parcel, District15}));
}

} // namespace
