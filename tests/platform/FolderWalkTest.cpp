/*
 * Checks the sorted listing of a folder tree on real files in a scratch folder: order, which
 * entries count, errors, thread counts and folders that cannot be opened. The tests build a tree,
 * call ListSorted, FindFilesSorted or WalkFilesSorted on it, and compare the paths after Relative
 * has cut off the scratch root. The list made with one thread is the reference for the parallel
 * walks. The parameterized suite at the end makes the opening of one folder fail through
 * SystemCallFaults.
 */
#include "platform/FolderWalk.h"
#include "SystemCallFaults.h"
#include "TestSupport.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testsupport::WriteText;

// Cuts the root and the slash after it by length alone, without checking that the path starts with
// the root. With root /t/s, /t/s/11/f.xml becomes 11/f.xml. A path equal to the root would make
// substr throw, as the start lies past its end.
std::vector<std::string> Relative(const std::vector<std::u16string>& paths, const fs::path& root)
{
    std::vector<std::string> out;
    for (const auto& path : paths)
        out.push_back(platform::ToUtf8(path).substr(root.string().size() + 1));
    return out;
}

class FolderWalk : public testing::Test
{
protected:
    void File(const std::string& relative) { WriteText(scratch / relative, "x"); }
    testsupport::ScratchDir scratch;
};

TEST_F(FolderWalk, ListsInNaturalOrderFoldersBeforeFilesAtEachLevel)
{
    // Names that ext4's hash order puts in another order.
    for (const char* name : {"77/a.xml", "21/b.xml", "11/4/c.xml", "11/154/d.xml", "11/45/e.xml", "11/f.xml",
                             "11/F 2.xml", "11/g.txt", "72/x.xml", "top.xml", "4.xml"})
        File(name);
    const auto top = platform::ListSorted(scratch.u16());
    EXPECT_EQ(Relative(top.folders, scratch.path()), (std::vector<std::string>{"11", "21", "72", "77"}));
    EXPECT_EQ(Relative(top.files, scratch.path()), (std::vector<std::string>{"4.xml", "top.xml"}));
    // Folders come first within a level, so 4.xml at the top follows the files under 77. Numbers
    // compare by value (4, 45, 154), "F 2.xml" precedes "f.xml" because a space sorts before a
    // dot, and g.txt fails the pattern.
    EXPECT_EQ(Relative(platform::FindFilesSorted(scratch.u16(), u"*.xml"), scratch.path()),
              (std::vector<std::string>{"11/4/c.xml", "11/45/e.xml", "11/154/d.xml", "11/F 2.xml", "11/f.xml",
                                        "21/b.xml", "72/x.xml", "77/a.xml", "4.xml", "top.xml"}));
}

TEST_F(FolderWalk, ListsOnlyRealFoldersAndRegularFiles)
{
    File("in/doc.xml");
    File("outside/secret.xml");
    fs::create_symlink(scratch / "outside", scratch / "in/link-to-folder");
    fs::create_symlink(scratch / "outside/secret.xml", scratch / "in/link.xml");
    // ASSERT, because without the FIFO the checks below would pass and prove nothing about it.
    ASSERT_EQ(::mkfifo((scratch / "in/fifo.xml").c_str(), 0600), 0);
    const auto entries = platform::ListSorted((scratch / "in").u16string());
    EXPECT_TRUE(entries.folders.empty());
    EXPECT_EQ(Relative(entries.files, scratch.path()), std::vector<std::string>{"in/doc.xml"});
    // The pattern takes any name, so the links and the FIFO can be absent only because of what
    // they are, not what they are called.
    EXPECT_EQ(Relative(platform::FindFilesSorted((scratch / "in").u16string(), u"*"), scratch.path()),
              std::vector<std::string>{"in/doc.xml"});
}

TEST_F(FolderWalk, MissingFolderRaisesPathNotFound)
{
    // The second path runs through a regular file, so the lookup fails on a parent that is not a
    // folder rather than on a missing entry. Both are expected to give the same text.
    for (const auto& path : {(scratch / "missing").u16string(), (scratch / "file/below").u16string()}) {
        File("file");
        EXPECT_THROW(platform::ListSorted(path), platform::Exception);
        try {
            platform::FindFilesSorted(path, u"*");
        } catch (const platform::Exception& error) {
            EXPECT_EQ(error.Message(), platform::PathNotFoundText);
        }
    }
}

// Thousands of folders over four levels, one block of many parcels shared out in runs: every thread count gives
// the list of one thread, in one order.
TEST_F(FolderWalk, ParallelWalkGivesTheListOfOneThread)
{
    // Per district, eleven blocks of 60 parcels and block 5 with 600 make 1260 folders. Every
    // third parcel holds a file, which gives 11 * 20 + 200 = 420 files per district and 1260 in
    // all.
    for (int district = 1; district <= 3; ++district)
        for (int block = 1; block <= 12; ++block)
            for (int parcel = 1; parcel <= (block == 5 ? 600 : 60); ++parcel) {
                const auto folder = std::to_string(district) + "/" + std::to_string(district) + " " +
                                    std::to_string(block) + "/" + std::to_string(parcel);
                // Made for parcels without a file too, so two of three parcel folders are empty
                // and must add nothing to the list.
                fs::create_directories(scratch / folder);
                if (parcel % 3 == 0)
                    File(folder + "/" + std::to_string(parcel) + ".xml");
            }
    const auto one = platform::FindFilesSorted(scratch.u16(), u"*.xml", 1);
    // ASSERT, because the visitor below indexes this list up to 499.
    ASSERT_EQ(one.size(), 3u * (11 * 20 + 200));
    // Repeated because thread timing can differ from run to run, and an ordering mistake may not
    // show the first time.
    for (const unsigned threads : {2u, 3u, 8u, 0u})
        for (int run = 0; run < 3; ++run)
            EXPECT_EQ(platform::FindFilesSorted(scratch.u16(), u"*.xml", threads), one) << threads << " threads";
    // A visitor that raises ends the walk on every thread count; its error comes back and nothing follows it.
    for (const unsigned threads : {1u, 2u, 8u}) {
        size_t seen = 0;
        // The counter is a plain size_t and picks the expected path, so visits must come one at a
        // time and in list order. It is raised before the throw: the 500th visit leaves it at 500,
        // and any later visit would push it to 501.
        const auto visit = [&](std::u16string&& path) {
            EXPECT_EQ(path, one[seen]);
            if (++seen == 500)
                throw std::runtime_error("reader gone");
        };
        EXPECT_THROW(platform::WalkFilesSorted(scratch.u16(), u"*.xml", visit, threads), std::runtime_error);
        EXPECT_EQ(seen, 500u) << threads << " threads";
    }
}

struct PassedOverCase
{
    // Also becomes part of the test's name, where GoogleTest accepts letters, digits and
    // underscores but no spaces.
    const char* name;
    const char* folder; // the one that cannot be opened, below the start
    int error;          // EACCES: no permission; ENOENT: removed during the walk
    unsigned threads;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would be shown as
// raw bytes.
void PrintTo(const PassedOverCase& c, std::ostream* out)
{
    *out << c.name;
}

class UnreadableFolder : public testing::TestWithParam<PassedOverCase>
{
protected:
    testsupport::ScratchDir scratch;
};

// One folder that cannot be opened is named and passed over; everything else is still listed.
TEST_P(UnreadableFolder, IsPassedOverAndNamed)
{
    for (const auto* folder : {"21/21 01/1", "21/21 01/2", "21/21 02/1/1/1", "21/21 02/1/1/2", "lost+found/1"})
        WriteText(scratch / folder / "doc.xml", "x");
    const auto& c = GetParam();
    // Set up after the tree is written and held in a named variable, so that it lasts through the
    // walk; a temporary would be gone at the semicolon.
    const testsupport::SystemCallFaults fault(scratch / c.folder, testsupport::FailingCall::OpenFolder, c.error);
    std::vector<std::u16string> passedOver;

    const auto found = platform::FindFilesSorted(scratch.u16(), u"*.xml", c.threads, &passedOver);

    // The files below stand in natural order, as the comparison is by position. A file is left out
    // if its path starts with the failing folder plus a slash: "21/21 01" drops two files and
    // leaves three.
    std::vector<std::string> expected;
    for (const auto* file : {"21/21 01/1/doc.xml", "21/21 01/2/doc.xml", "21/21 02/1/1/1/doc.xml",
                             "21/21 02/1/1/2/doc.xml", "lost+found/1/doc.xml"})
        if (std::string(file).rfind(std::string(c.folder) + "/", 0) != 0)
            expected.push_back(file);
    EXPECT_EQ(Relative(found, scratch.path()), expected);
    // Only the folder that failed is named, not the ones below it: a locked "21/21 01" does not
    // bring "21/21 01/1" with it.
    EXPECT_EQ(Relative(passedOver, scratch.path()), std::vector<std::string>{c.folder});
}

INSTANTIATE_TEST_SUITE_P(Walks, UnreadableFolder,
                         testing::Values(PassedOverCase{"RootOwnedAtTheTop", "lost+found", EACCES, 1},
                                         PassedOverCase{"RootOwnedAtTheTopParallel", "lost+found", EACCES, 4},
                                         PassedOverCase{"LockedBlock", "21/21 01", EACCES, 4},
                                         PassedOverCase{"LockedDeepFolder", "21/21 02/1/1/1", EACCES, 4},
                                         PassedOverCase{"RemovedDeepFolder", "21/21 02/1/1/2", ENOENT, 1},
                                         PassedOverCase{"RemovedBlock", "21/21 01", ENOENT, 4}),
                         [](const testing::TestParamInfo<PassedOverCase>& param) {
                             return std::string(param.param.name);
                         });

} // namespace
