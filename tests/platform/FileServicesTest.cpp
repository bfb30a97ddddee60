/*
 * Exercises the platform file functions on real files: listing, copying, comparing, deleting,
 * atomic writing and storing groups. Each test builds its tree in a scratch folder of its own,
 * calls the function with UTF-16 paths from at(), and checks the result through std::filesystem or
 * ReadText as well as through the functions themselves. Errors are compared by their message text,
 * so a test tells a missing file from a missing folder or an existing target. Several tests also
 * check what must stay untouched after a refusal: earlier targets, files behind links, and the
 * folder's list of names.
 */
#include "platform/FileServices.h"
#include "TestSupport.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <gmock/gmock.h>
#include <sys/stat.h>

using testing::UnorderedElementsAre;

namespace {

namespace fs = std::filesystem;
using testsupport::MessageOf;
using testsupport::WriteText;

// Cuts the root and its slash off each path and keeps the order: with root "/s", "/s/a/1.xml"
// becomes "a/1.xml". Each path must begin with the root, as the prefix is removed by length
// without being compared.
std::vector<std::string> Names(const std::vector<std::u16string>& paths, const fs::path& root)
{
    std::vector<std::string> out;
    const auto prefix = root.string() + "/";
    for (const auto& p : paths)
        out.push_back(platform::ToUtf8(p).substr(prefix.size()));
    return out;
}

// GoogleTest constructs the fixture anew for each test, so no test sees another's files.
class FileServices : public testing::Test
{
protected:
    fs::path root() const { return scratch.path(); }
    std::u16string at(const std::string& relative) const { return (scratch / relative).u16string(); }
    testsupport::ScratchDir scratch;
};

TEST_F(FileServices, ListingFiltersByPatternAtTopLevel)
{
    for (const auto* name : {"a.xml", "B.XML", "c.inf", "noext", "ЗУ.xml", "зу.xml", "x1.zip"})
        WriteText(scratch / name, "");
    // Its name fits *.xml, so only its being a folder keeps it out of the file listings, including
    // the count of seven below.
    fs::create_directories(scratch / "folder.xml");
    EXPECT_THAT(Names(platform::ListFiles(scratch.u16(), u"*.xml"), root()),
                UnorderedElementsAre("a.xml", "B.XML", "ЗУ.xml", "зу.xml"));
    // Letter case counts for the Cyrillic letters, so "зу.xml" is left out, while the ASCII range
    // [a-c] below takes "B.XML" and *.xml above takes both spellings of the extension.
    EXPECT_THAT(Names(platform::ListFiles(scratch.u16(), u"ЗУ*"), root()), UnorderedElementsAre("ЗУ.xml"));
    EXPECT_THAT(Names(platform::ListFiles(scratch.u16(), u"[a-c]*"), root()),
                UnorderedElementsAre("a.xml", "B.XML", "c.inf"));
    EXPECT_EQ(platform::ListFiles(scratch.u16()).size(), 7u) << "*.* takes every name";
    EXPECT_THAT(Names(platform::ListFolders(scratch.u16()), root()), UnorderedElementsAre("folder.xml"));
}

TEST_F(FileServices, AllLevelsListsEachSubFolderWhereItIsMet)
{
    for (const auto* name : {"a/1.xml", "a/b/2.xml", "a/b/c/3.xml", "a/4.xml", "d/5.xml", "6.xml"})
        WriteText(scratch / name, "");
    const auto files = Names(platform::ListFiles(scratch.u16(), u"*.xml", platform::Depth::AllLevels), root());
    ASSERT_EQ(files.size(), 6u);
    // The files of every sub-tree form one contiguous run.
    for (const std::string tree : {"a/", "a/b/", "a/b/c/", "d/"}) {
        // Collects where the tree's files stand in the listing. Positions 2, 3, 4 give 4 - 2 + 1 =
        // 3, the number of files, so the run has no gap; positions 2 and 4 would give 3 against 2
        // and fail.
        std::vector<size_t> positions;
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].rfind(tree, 0) == 0)
                positions.push_back(i);
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.back() - positions.front() + 1, positions.size()) << tree;
    }
    // These names have no dot, yet *.* must take them, as it does for files.
    const auto folders = Names(platform::ListFolders(scratch.u16(), u"*.*", platform::Depth::AllLevels), root());
    EXPECT_THAT(folders, UnorderedElementsAre("a", "a/b", "a/b/c", "d"));
}

TEST_F(FileServices, ListingMissingFolderRaisesPathNotFound)
{
    EXPECT_EQ(MessageOf([&] { platform::ListFiles(at("missing")); }), platform::ToUtf8(platform::PathNotFoundText));
    WriteText(scratch / "file", "");
    // A path that exists but is a file gets the same error as a missing one.
    EXPECT_EQ(MessageOf([&] { platform::ListFolders(at("file")); }), platform::ToUtf8(platform::PathNotFoundText));
    EXPECT_EQ(MessageOf([&] { platform::ListFolderEntries(at("file")); }),
              platform::ToUtf8(platform::PathNotFoundText));
}

// The one-pass listing must give exactly the two separate listings, in their order: links to folders
// count as folders, links to files and dangling links as files.
TEST_F(FileServices, ListingsTakeOnlyRegularFilesAndRealFolders)
{
    for (const auto* name : {"a.xml", "b.zip", "c", "sub/inner.xml", "sub2/x", ".landex-abcdefghijkl.tmp",
                             ".landex-0123456789abcdef.lock", ".a.xml.landex-tmp"})
        WriteText(scratch / name, "");
    // Named like a document, so that only its type can rule it out.
    ASSERT_EQ(::mkfifo((scratch / "fifo.xml").c_str(), 0644), 0);
    fs::create_directory_symlink(scratch / "sub", scratch / "link-to-folder");
    fs::create_symlink(scratch / "a.xml", scratch / "link-to-file");
    fs::create_symlink(scratch / "gone", scratch / "dangling");
    // The folder is given with and without a closing slash; the combined listing has to return the
    // same path spelling and order as the separate ones, since whole vectors are compared.
    for (const auto& folder : {scratch.u16(), scratch.u16() + u"/"}) {
        const auto entries = platform::ListFolderEntries(folder);
        EXPECT_EQ(entries.folders, platform::ListFolders(folder));
        EXPECT_EQ(entries.files, platform::ListFiles(folder));
    }
    // Neither the three links nor the FIFO appear in the expected names, nor do the three .landex
    // names written above: the listings pass them over.
    EXPECT_THAT(Names(platform::ListFolderEntries(scratch.u16()).folders, root()), UnorderedElementsAre("sub", "sub2"));
    EXPECT_THAT(Names(platform::ListFolderEntries(scratch.u16()).files, root()),
                UnorderedElementsAre("a.xml", "b.zip", "c"));
}

TEST_F(FileServices, CopyReportsEachFailureWithItsText)
{
    WriteText(scratch / "src.xml", "content");
    fs::create_directories(scratch / "dst");
    // A missing source is reported as a missing file, while a missing target folder, next, is
    // reported as a missing path.
    EXPECT_EQ(MessageOf([&] { platform::CopyFile(at("none.xml"), at("dst/a.xml"), true); }),
              platform::ToUtf8(platform::FileNotFoundText));
    EXPECT_EQ(MessageOf([&] { platform::CopyFile(at("src.xml"), at("nodir/a.xml"), true); }),
              platform::ToUtf8(platform::PathNotFoundText));
    platform::CopyFile(at("src.xml"), at("dst/a.xml"), false);
    EXPECT_EQ(MessageOf([&] { platform::CopyFile(at("src.xml"), at("dst/a.xml"), false); }),
              platform::ToUtf8(platform::FileExistsText));
    // Different content, so that the replacing copy can be told from the one before it.
    WriteText(scratch / "src.xml", "newer");
    platform::CopyFile(at("src.xml"), at("dst/a.xml"), true);
    EXPECT_EQ(testsupport::ReadText(scratch / "dst/a.xml"), "newer");
    EXPECT_THAT(Names(platform::ListFiles(at("dst")), root() / "dst"), UnorderedElementsAre("a.xml"))
        << "no temporary file is left behind";
    fs::create_directories(scratch / "dst/folder");
    // MessageOf gives this text when nothing is raised, so the check demands some error without
    // fixing its wording.
    EXPECT_NE(MessageOf([&] { platform::CopyFile(at("src.xml"), at("dst/folder"), true); }), "(nothing raised)");
}

TEST_F(FileServices, ExistsTellsFilesFromFolders)
{
    WriteText(scratch / "f", "");
    EXPECT_TRUE(platform::FileExists(at("f")));
    EXPECT_FALSE(platform::FolderExists(at("f")));
    EXPECT_TRUE(platform::FolderExists(scratch.u16()));
    EXPECT_FALSE(platform::FileExists(scratch.u16()));
    EXPECT_FALSE(platform::FileExists(at("none")));
    // The explicit length keeps the NUL and the x in the string; without it the string would end
    // after the f.
    EXPECT_FALSE(platform::FileExists(std::u16string(u"f\0x", 3)));
}

TEST_F(FileServices, SameContentComparesEveryByte)
{
    const std::string big(200000, 'a');
    auto bigChangedAtTheEnd = big;
    bigChangedAtTheEnd.back() = 'b';
    WriteText(scratch / "a", big);
    fs::create_directories(scratch / "folder");
    const struct
    {
        const char* what;
        std::string other; // empty: the path itself names something else
        const char* path;
        bool same;
    } cases[] = {
        {"the same bytes over several reads", big, "b", true},
        {"the last byte differs", bigChangedAtTheEnd, "b", false},
        {"one byte shorter", big.substr(1), "b", false},
        {"a missing file", "", "none", false},
        {"a folder", "", "folder", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.other.empty())
            WriteText(scratch / c.path, c.other);
        EXPECT_EQ(platform::SameContent(at("a"), at(c.path)), c.same);
        // Asked in both orders, because the shorter, missing or folder path may be handled
        // differently as the first argument.
        EXPECT_EQ(platform::SameContent(at(c.path), at("a")), c.same);
    }
    // Empty files need their own check: in the table an empty string means that no file is
    // written.
    WriteText(scratch / "empty1", "");
    WriteText(scratch / "empty2", "");
    EXPECT_TRUE(platform::SameContent(at("empty1"), at("empty2")));
}

TEST_F(FileServices, CreateFolderMakesParentsAndFailsUnderAFile)
{
    platform::CreateFolder(at("a/b/c/"));
    EXPECT_TRUE(fs::is_directory(scratch / "a/b/c"));
    // Creating a folder that already exists is not an error, with or without the closing slash.
    platform::CreateFolder(at("a/b/c"));
    WriteText(scratch / "file", "");
    EXPECT_THROW(platform::CreateFolder(at("file/sub")), platform::Exception);
}

TEST_F(FileServices, DeleteTreeRemovesEverythingButNeverFollowsLinks)
{
    // The folder is then made read-only, which for an ordinary user bars removing its entries, so
    // the deletion has to deal with the folder's mode and not just unlink the file.
    WriteText(scratch / "tree/a/readonly.xml", "");
    ::chmod((scratch / "tree/a/readonly.xml").c_str(), 0444);
    ::chmod((scratch / "tree/a").c_str(), 0555);
    WriteText(scratch / "keep/precious.xml", "");
    // One link to a folder and one to a file: following either while deleting would destroy
    // precious.xml, which must survive although both links go.
    fs::create_directory_symlink(scratch / "keep", scratch / "tree/link");
    fs::create_symlink(scratch / "keep/precious.xml", scratch / "tree/filelink");
    platform::DeleteFolderTree(at("tree"));
    EXPECT_FALSE(fs::exists(scratch / "tree"));
    EXPECT_TRUE(fs::exists(scratch / "keep/precious.xml"));
    // Deleting a tree that is already gone is an error, not a silent success.
    EXPECT_EQ(MessageOf([&] { platform::DeleteFolderTree(at("tree")); }), platform::ToUtf8(platform::PathNotFoundText));
}

TEST_F(FileServices, NamesThatAreNotUtf8SurviveListingAndCopy)
{
    // The byte 0xff cannot occur in UTF-8, so the UTF-16 path has to carry it in a form that
    // converts back to the same byte.
    const std::string raw = "odd \xff.xml";
    WriteText(scratch / raw, "bytes");
    const auto files = platform::ListFiles(scratch.u16(), u"*.xml");
    ASSERT_EQ(files.size(), 1u);
    fs::create_directories(scratch / "dst");
    // The name is taken from the listed path, not from raw, so it goes through the conversion in
    // both directions before the copy is looked up by its original bytes.
    platform::CopyFile(files[0], at("dst") + u"/" + files[0].substr(files[0].rfind(u'/') + 1), false);
    EXPECT_EQ(testsupport::ReadText(scratch / "dst" / raw), "bytes");
}

TEST_F(FileServices, StoredFilesReplaceTheirTargetsOnlyAllTogether)
{
    WriteText(scratch / "a.xml", "new a");
    WriteText(scratch / "a.inf", "new inf");
    WriteText(scratch / "base/doc.xml", "old a");
    WriteText(scratch / "base/doc.inf", "old inf");
    // Lists the folder afresh at each call, so it can be used after every store.
    const auto listed = [&] { return Names(platform::ListFiles(at("base")), root() / "base"); };

    // A copy that cannot be made stops them all before any target is replaced.
    EXPECT_EQ(MessageOf([&] {
                  platform::StoreFiles({{at("a.xml"), at("base/doc.xml")}, {at("missing.zip"), at("base/doc.zip")}});
              }),
              platform::ToUtf8(platform::FileNotFoundText));
    EXPECT_EQ(testsupport::ReadText(scratch / "base/doc.xml"), "old a");
    EXPECT_THAT(listed(), UnorderedElementsAre("doc.xml", "doc.inf")) << "no temporary is left";

    platform::StoreFiles({{at("a.xml"), at("base/doc.xml")}, {at("a.inf"), at("base/doc.inf")}});
    EXPECT_EQ(testsupport::ReadText(scratch / "base/doc.xml"), "new a");
    EXPECT_EQ(testsupport::ReadText(scratch / "base/doc.inf"), "new inf");
    EXPECT_THAT(listed(), UnorderedElementsAre("doc.xml", "doc.inf"));
}

// The claim looks at the group's first target, doc.xml. A stored doc.XML or doc.xMl takes that
// name, since the extension is compared without letter case. DOC.XML does not, because the part
// before the extension is compared exactly, and neither does doc.inf or doc2.xml.
TEST_F(FileServices, AClaimedGroupIsRefusedWhenItsFirstNameIsTakenInAnyLetterCaseOfItsExtension)
{
    WriteText(scratch / "src", "new");
    const struct
    {
        const char* stored;
        bool claimed;
    } cases[] = {
        {"doc.XML", false}, {"doc.xml", false}, {"doc.xMl", false},
        {"doc.inf", true},  {"doc2.xml", true}, {"DOC.XML", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Starts each case with one stored file only; otherwise a doc.xml or doc.zip from the case
        // before would decide the outcome.
        fs::remove_all(scratch / "base");
        WriteText(scratch / "base" / c.stored, "stored");
        EXPECT_EQ(platform::StoreFiles({{at("src"), at("base/doc.xml")}, {at("src"), at("base/doc.zip")}},
                                       platform::Existing::Keep),
                  c.claimed);
        EXPECT_EQ(fs::exists(scratch / "base/doc.zip"), c.claimed) << "nothing of a refused group is put in place";
        // Holds for granted claims too: the new files are placed beside the stored one.
        EXPECT_EQ(testsupport::ReadText(scratch / "base" / c.stored), "stored");
    }
}

TEST_F(FileServices, PlantedLinksAreNeverWrittenThrough)
{
    WriteText(scratch / "victim", "untouched");
    WriteText(scratch / "src", "new content");
    fs::create_directories(scratch / "base");
    // The link sits on a temporary-style name for doc.zip. A copy that opened this name and
    // followed the link would overwrite the victim.
    fs::create_symlink(scratch / "victim", scratch / "base/.doc.zip.landex-tmp");
    platform::CopyFile(at("src"), at("base/doc.zip"), true);
    EXPECT_EQ(testsupport::ReadText(scratch / "victim"), "untouched");
    EXPECT_EQ(testsupport::ReadText(scratch / "base/doc.zip"), "new content");
    EXPECT_FALSE(fs::is_symlink(scratch / "base/doc.zip"));
    fs::create_symlink(scratch / "victim", scratch / "base/in-place.inf");
    // WriteFile is given the link itself as its target and has to refuse it, whereas the copy
    // above puts a regular file at its target name.
    EXPECT_THROW(platform::WriteFile(at("base/in-place.inf"), "x"), platform::Exception);
    EXPECT_EQ(testsupport::ReadText(scratch / "victim"), "untouched");
}

TEST_F(FileServices, AtomicWriteReplacesWholeFiles)
{
    platform::WriteFileAtomic(at("a.txt"), "one");
    platform::WriteFileAtomic(at("a.txt"), "two");
    EXPECT_EQ(platform::ReadFile(at("a.txt")), "two");
    // Still one file after two writes: the second took the place of the first.
    EXPECT_EQ(platform::ListFiles(scratch.u16()).size(), 1u);
    EXPECT_EQ(MessageOf([&] { platform::ReadFile(at("none")); }), platform::ToUtf8(platform::FileNotFoundText));
}

} // namespace
