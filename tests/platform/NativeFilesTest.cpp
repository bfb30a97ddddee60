// The file services through each system's own calls: names in Cyrillic, copies that never replace, the
// temporary folder and the store lock. The same cases hold on Linux and on Windows.
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/StoreLock.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <atomic>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace {

using platform::FromUtf8;

// Gives each test a new private folder and removes it afterwards, so counts of entries start from
// zero.
class NativeFiles : public testing::Test
{
protected:
    void SetUp() override { folder = platform::MakePrivateFolder(u"native-files-"); }
    void TearDown() override { platform::RemoveFolderQuietly(folder); }

    std::u16string Path(std::u16string_view name) const { return folder + u"/" + std::u16string(name); }
    // Every entry of the folder as the system lists it, the file services' temporaries included.
    size_t EntriesOnDisk() const
    {
        // Goes past the platform listing on purpose and counts the direct entries only; a
        // subfolder counts as one.
        const std::filesystem::path path(folder);
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(path), {}));
    }

    // Kept without a trailing separator; Path adds the slash.
    std::u16string folder;
};

// NativeFiles already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class CyrillicNames : public NativeFiles, public testing::WithParamInterface<const char*>
{
};

TEST_P(CyrillicNames, RoundTripThroughEveryService)
{
    const auto name = FromUtf8(GetParam());
    const auto sub = Path(name);
    // The parent does not exist yet, so this one call has to create both levels.
    platform::CreateFolder(sub + u"/Выписки");
    ASSERT_TRUE(platform::FolderExists(sub + u"/Выписки"));
    const auto file = sub + u"/Выписки/" + name + u".xml";
    platform::WriteFileAtomic(file, "<Выписка/>");
    EXPECT_TRUE(platform::RegularFileExists(file));
    EXPECT_EQ(platform::ReadFile(file), "<Выписка/>");
    // The size is in bytes, not characters: seven Cyrillic letters of two bytes each and three
    // ASCII signs make 17.
    EXPECT_EQ(platform::FileSize(file), std::string("<Выписка/>").size());

    // Listed under the very name it was made with.
    EXPECT_EQ(platform::ListFiles(sub, u"*.xml", platform::Depth::AllLevels), std::vector<std::u16string>{file});
    // Lists direct subfolders, so the folder inside this one does not appear.
    EXPECT_EQ(platform::ListFolders(folder), std::vector<std::u16string>{sub});

    const auto copy = sub + u"/копия " + name + u".xml";
    platform::CopyFile(file, copy, false);
    EXPECT_TRUE(platform::SameContent(file, copy));
    platform::DeleteFile(copy);
    EXPECT_FALSE(platform::FileExists(copy));
    // The tree still holds the first file, so this must delete a folder that is not empty.
    platform::DeleteFolderTree(sub);
    EXPECT_FALSE(platform::FolderExists(sub));
}

INSTANTIATE_TEST_SUITE_P(Names, CyrillicNames,
                         testing::Values("Кадастр", "Выписка № 77-01 (ЕГРН)", "ёЁ йЙ ъ", "mixed Латиница 36 20"));

TEST_F(NativeFiles, CopyWithoutReplaceKeepsTheTargetAndLeavesNothing)
{
    platform::WriteFile(Path(u"источник.xml"), "new");
    platform::WriteFile(Path(u"цель.xml"), "old");
    try {
        platform::CopyFile(Path(u"источник.xml"), Path(u"цель.xml"), false);
        FAIL() << "an existing target was replaced";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), platform::FileExistsText);
    }
    EXPECT_EQ(platform::ReadFile(Path(u"цель.xml")), "old");
    // Source and target make two; a third entry would be a temporary left by the refused copy.
    EXPECT_EQ(EntriesOnDisk(), 2u) << "no temporary left behind";

    platform::CopyFile(Path(u"источник.xml"), Path(u"цель.xml"), true);
    EXPECT_EQ(platform::ReadFile(Path(u"цель.xml")), "new");
    EXPECT_EQ(EntriesOnDisk(), 2u);
}

TEST_F(NativeFiles, OfTwoNewFilesOfOneNameOnlyTheFirstIsKept)
{
    const platform::Folder opened(folder);
    platform::NewFile first(opened, u"документ.xml");
    platform::NewFile second(opened, u"документ.xml");
    // Both files are written in full before either is committed, so the contest for the name is
    // settled in Commit and not when the objects are made.
    first.Write("first", 5);
    second.Write("second", 6);
    EXPECT_TRUE(first.Commit(platform::Existing::Keep));
    // With Existing::Keep a taken name is reported by the return value, not by an exception as in
    // CopyFile.
    EXPECT_FALSE(second.Commit(platform::Existing::Keep));
    EXPECT_EQ(platform::ReadFile(Path(u"документ.xml")), "first");
}

TEST_F(NativeFiles, StoreOfAGroupKeepsAClaimedFirstFile)
{
    platform::WriteFile(Path(u"a.xml"), "a");
    platform::WriteFile(Path(u"a.sig"), "sig");
    platform::CreateFolder(Path(u"база"));
    // The document comes first and its signature second. On the second store the document's name
    // is already taken, and the whole group is refused.
    const std::vector<platform::FileCopy> group{{Path(u"a.xml"), Path(u"база/док.xml")},
                                                {Path(u"a.sig"), Path(u"база/док.xml.sig")}};
    EXPECT_TRUE(platform::StoreFiles(group, platform::Existing::Keep));
    EXPECT_FALSE(platform::StoreFiles(group, platform::Existing::Keep));
    EXPECT_EQ(platform::ReadFile(Path(u"база/док.xml.sig")), "sig");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(std::filesystem::path(Path(u"база"))), {}), 2)
        << "neither temporaries nor the lock are left behind";
}

TEST_F(NativeFiles, StoreLockLetsOneHolderInAtATime)
{
    const platform::Folder opened(folder);
    std::atomic<int> holders = 0;
    std::atomic<int> most = 0;
    // Each pass takes the lock anew. The count goes down before the lock is released at the end of
    // the loop body, so the next holder finds zero; lowering it after the release could show two
    // holders where there was one.
    auto hold = [&] {
        for (int i = 0; i < 20; ++i) {
            const platform::StoreLock lock(opened, u"Документ");
            most = std::max(most.load(), ++holders);
            // Holding the lock for a moment widens the window in which a second holder would be
            // noticed.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            --holders;
        }
    };
    std::thread other(hold);
    // The main thread competes with the other one, so the lock is taken 40 times in all.
    hold();
    other.join();
    EXPECT_EQ(most, 1);
    // The lock must leave no entry of its own in the folder.
    EXPECT_EQ(EntriesOnDisk(), 0u);
}

TEST(NativeFolders, TemporaryFoldersAreTheUsersOwnAndNew)
{
    const auto temp = platform::UserTempFolder();
    ASSERT_FALSE(temp.empty());
    EXPECT_EQ(temp.back(), platform::PathDelim);
    EXPECT_TRUE(platform::FolderExists(temp));
    const auto first = platform::MakePrivateFolder(u"проба-");
    const auto second = platform::MakePrivateFolder(u"проба-");
    EXPECT_NE(first, second);
    // The temporary folder ends in the delimiter, as checked above, so the prefix is joined
    // without another. rfind with position 0 gives 0 only if the text starts with the prefix.
    EXPECT_EQ(first.rfind(temp + u"проба-", 0), 0u) << platform::ToUtf8(first);
    EXPECT_TRUE(platform::IsPrivateFolder(first));
    platform::RemoveFolderQuietly(first);
    platform::RemoveFolderQuietly(second);
    EXPECT_FALSE(platform::FolderExists(first));
}

TEST(NativeFolders, ProgramFolderHoldsTheRunningProgram)
{
    const auto folder = platform::ProgramFolder();
    EXPECT_TRUE(platform::FolderExists(folder)) << platform::ToUtf8(folder);
    // The test program itself lies in this folder, so the list cannot be empty.
    EXPECT_FALSE(platform::ListFiles(folder).empty());
}

} // namespace
