// Writes that fail midway (a full disk, an I/O error, a refused create or rename), forced through the system-call
// seam: a clear error, the earlier file whole, and nothing half-written left where a reader lists.
#include "SystemCallFaults.h"
#include "TestSupport.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

#include <cstring>
#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testsupport::FailingCall;
using testsupport::FaultCase;
using testsupport::ReadText;
using testsupport::SystemCallFaults;
using testsupport::WriteText;

// Every name in the folder, temporaries included.
std::vector<std::string> AllNames(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class FailingWrite : public testing::TestWithParam<FaultCase>
{
protected:
    void SetUp() override
    {
        WriteText(scratch / "source/new.xml", std::string(300000, 'n'));
        WriteText(scratch / "target/doc.xml", "earlier");
    }
    std::u16string at(const std::string& relative) const { return (scratch / relative).u16string(); }

    // The write fails with its error; the target folder holds just what it held before.
    void ExpectRefused(const std::function<void()>& write)
    {
        const auto before = AllNames(scratch / "target");
        {
            const auto& fault = GetParam();
            SystemCallFaults faults(scratch / "target", fault.call, fault.error, fault.unnamedFiles);
            try {
                write();
                ADD_FAILURE() << "the write did not fail";
            } catch (const platform::Exception& error) {
                EXPECT_THAT(error.what(), HasSubstr(std::strerror(fault.error)));
            }
        }
        EXPECT_EQ(AllNames(scratch / "target"), before);
        EXPECT_EQ(ReadText(scratch / "target/doc.xml"), "earlier");
    }

    testsupport::ScratchDir scratch;
};

TEST_P(FailingWrite, AReplacingCopyKeepsTheEarlierFile)
{
    ExpectRefused([&] { platform::CopyFile(at("source/new.xml"), at("target/doc.xml"), true); });
}

TEST_P(FailingWrite, ACopyWithoutReplacingLeavesNothing)
{
    ExpectRefused([&] { platform::CopyFile(at("source/new.xml"), at("target/other.xml"), false); });
}

TEST_P(FailingWrite, AStoredGroupKeepsTheEarlierFiles)
{
    WriteText(scratch / "source/new.inf", "info");
    ExpectRefused([&] {
        platform::StoreFiles(
            {{at("source/new.xml"), at("target/doc.xml")}, {at("source/new.inf"), at("target/doc.inf")}});
    });
}

TEST_P(FailingWrite, AnAtomicWriteKeepsTheEarlierFile)
{
    ExpectRefused([&] { platform::WriteFileAtomic(at("target/doc.xml"), std::string(100000, 'w')); });
}

// A copy without replacing commits by a link (or a rename that refuses), so a refused link counts as well.
const FaultCase Faults[] = {
    {"FullDisk", FailingCall::Write, ENOSPC, true},
    {"FullDiskWithoutUnnamedFiles", FailingCall::Write, ENOSPC, false},
    {"IoErrorOnFlush", FailingCall::Flush, EIO, true},
    {"IoErrorOnFlushWithoutUnnamedFiles", FailingCall::Flush, EIO, false},
    {"CreateRefused", FailingCall::Create, EACCES, true},
    {"CreateRefusedWithoutUnnamedFiles", FailingCall::Create, EACCES, false},
    {"IoErrorOnClose", FailingCall::Close, EIO, false},
};

INSTANTIATE_TEST_SUITE_P(Faults, FailingWrite, testing::ValuesIn(Faults),
                         [](const auto& test) { return std::string(test.param.name); });

// A refused rename: replacing needs one, so the replacing writes fail; a copy without replacing claims its name
// by a link instead.
class FailingRename : public FailingWrite
{
};

TEST_P(FailingRename, AReplacingCopyKeepsTheEarlierFile)
{
    ExpectRefused([&] { platform::CopyFile(at("source/new.xml"), at("target/doc.xml"), true); });
}

TEST_P(FailingRename, AStoredGroupKeepsTheEarlierFiles)
{
    ExpectRefused([&] { platform::StoreFiles({{at("source/new.xml"), at("target/doc.xml")}}); });
}

const FaultCase Renames[] = {
    {"RenameRefused", FailingCall::Rename, EACCES, true},
    {"RenameRefusedWithoutUnnamedFiles", FailingCall::Rename, EACCES, false},
    {"CrossDevice", FailingCall::Rename, EXDEV, false},
};

INSTANTIATE_TEST_SUITE_P(Faults, FailingRename, testing::ValuesIn(Renames),
                         [](const auto& test) { return std::string(test.param.name); });

class WithoutUnnamedFiles : public testing::TestWithParam<bool>
{
protected:
    std::u16string at(const std::string& relative) const { return (scratch / relative).u16string(); }
    testsupport::ScratchDir scratch;
};

// "Without replacing" refuses in one step, also for a name of the longest length a file system allows.
TEST_P(WithoutUnnamedFiles, ACopyWithoutReplacingNeverReplacesAndTakesTheLongestNames)
{
    SystemCallFaults faults(scratch.path(), FailingCall::None, 0, GetParam());
    const std::string longest(251, 'a');
    WriteText(scratch / "src", "new");
    WriteText(scratch / (longest + ".xml"), "kept");
    EXPECT_THROW(platform::CopyFile(at("src"), at(longest + ".xml"), false), platform::Exception);
    EXPECT_EQ(ReadText(scratch / (longest + ".xml")), "kept");
    platform::CopyFile(at("src"), at(longest + ".zip"), false);
    platform::CopyFile(at("src"), at(longest + ".xml"), true);
    EXPECT_EQ(ReadText(scratch / (longest + ".xml")), "new");
    EXPECT_EQ(ReadText(scratch / (longest + ".zip")), "new");
    EXPECT_TRUE(platform::StoreFiles({{at("src"), at(longest + ".inf")}}, platform::Existing::Keep));
    EXPECT_FALSE(platform::StoreFiles({{at("src"), at(longest + ".inf")}}, platform::Existing::Keep));
    EXPECT_EQ(AllNames(scratch.path()).size(), 4u) << "no temporary or lock is left";
}

INSTANTIATE_TEST_SUITE_P(FileSystems, WithoutUnnamedFiles, testing::Bool());

// A stored group's folder is flushed once its names are in place: when that flush fails the store fails, and a
// claim without replacing is given up whole. The earlier files a replacing store has replaced stay replaced.
TEST(FailingFolderFlush, AStoreReportsTheFailureAndGivesUpAClaim)
{
    testsupport::ScratchDir scratch;
    const auto at = [&](const std::string& relative) { return (scratch / relative).u16string(); };
    WriteText(scratch / "source/new.xml", "new");
    WriteText(scratch / "source/new.inf", "info");
    fs::create_directories(scratch / "target");
    const std::vector<platform::FileCopy> group{{at("source/new.xml"), at("target/doc.xml")},
                                                {at("source/new.inf"), at("target/doc.inf")}};
    const auto store = [&](platform::Existing first) {
        const SystemCallFaults faults(scratch / "target", FailingCall::FlushFolder, EIO);
        try {
            platform::StoreFiles(group, first);
        } catch (const platform::Exception& error) {
            return std::string(error.what());
        }
        return std::string("stored");
    };
    const auto failure = std::string(std::strerror(EIO)) + ": '" + (scratch / "target").string() + "'";
    EXPECT_EQ(store(platform::Existing::Keep), failure);
    EXPECT_TRUE(fs::is_empty(scratch / "target")) << "the claim is given up";
    EXPECT_EQ(store(platform::Existing::Replace), failure);
    EXPECT_EQ(ReadText(scratch / "target/doc.xml"), "new");
    EXPECT_TRUE(platform::StoreFiles(group, platform::Existing::Replace)) << "a folder that flushes stores";
}

// On a file system without hard links and RENAME_NOREPLACE storing still works and still never replaces,
// whichever errno it says "not here" with.
class WithoutLinksOrNoReplace : public testing::TestWithParam<int>
{
protected:
    std::u16string at(const std::string& relative) const { return (scratch / relative).u16string(); }
    testsupport::ScratchDir scratch;
};

TEST_P(WithoutLinksOrNoReplace, StoresWithoutEverReplacing)
{
    SystemCallFaults faults(scratch.path(), FailingCall::NoReplace, GetParam(), false);
    WriteText(scratch / "src", "new");
    WriteText(scratch / "kept.xml", "kept");

    EXPECT_TRUE(platform::StoreFiles({{at("src"), at("doc.xml")}}, platform::Existing::Keep));
    EXPECT_FALSE(platform::StoreFiles({{at("src"), at("kept.xml")}}, platform::Existing::Keep));
    EXPECT_THROW(platform::CopyFile(at("src"), at("kept.xml"), false), platform::Exception);
    platform::CopyFile(at("src"), at("copy.xml"), false);

    EXPECT_EQ(ReadText(scratch / "doc.xml"), "new");
    EXPECT_EQ(ReadText(scratch / "copy.xml"), "new");
    EXPECT_EQ(ReadText(scratch / "kept.xml"), "kept");
    EXPECT_EQ(AllNames(scratch.path()).size(), 4u) << "no temporary or claim is left";
}

INSTANTIATE_TEST_SUITE_P(Errors, WithoutLinksOrNoReplace, testing::Values(EPERM, EINVAL, EOPNOTSUPP, ENOSYS, EXDEV),
                         [](const testing::TestParamInfo<int>& param) {
                             return std::string(strerrorname_np(param.param));
                         });

} // namespace
