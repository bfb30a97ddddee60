/*
 * Checks reading and writing of INI files on real files in a scratch folder. Reads go through
 * ReadString, which falls back to a default; WriteString changes the file at once, and the tests
 * then compare the whole text, so that comments and other sections are covered too. The failure
 * tests expect an exception that names the path. One of them replaces the openat call through
 * ScopedSystemCalls to refuse writing.
 */
#include "platform/IniFile.h"
#include "TestSupport.h"
#include "platform/Exception.h"
#include "platform/SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

TEST(IniFile, AbsentKeysReadEmptyAndNamesIgnoreCase)
{
    testsupport::ScratchDir scratch;
    // The text starts with a UTF-8 byte order mark; if it were taken as part of the first line,
    // the section header would not be recognized.
    WriteText(scratch / "a.ini", "\xEF\xBB\xBF[Landex]\r\n Directory = /base \r\n[Other]\r\nX=1\r\n");
    platform::IniFile ini((scratch / "a.ini").u16string());
    EXPECT_EQ(ini.ReadString(u"landex", u"DIRECTORY"), u"/base");
    // X exists, but in another section, so the lookup must not cross over.
    EXPECT_EQ(ini.ReadString(u"Landex", u"X"), u"");
    EXPECT_EQ(ini.ReadString(u"Missing", u"X", u"dflt"), u"dflt");
    platform::IniFile none((scratch / "none.ini").u16string());
    EXPECT_EQ(none.ReadString(u"Landex", u"Directory"), u"");
}

TEST(IniFile, WritesUpdateInPlaceAndKeepEverythingElse)
{
    testsupport::ScratchDir scratch;
    const auto path = scratch / "a.ini";
    WriteText(path, "; comment\n[Landex]\nA=1\n# note\nB=2\n\n[Other]\nA=9\n");
    platform::IniFile ini(path.u16string());
    ini.WriteString(u"Landex", u"B", u"3");
    ini.WriteString(u"Landex", u"C", u"Кадастр");
    ini.WriteString(u"New", u"D", u"4");
    // C goes after the last entry of its section and before the blank line that ends it. The
    // missing section is added at the end of the file.
    EXPECT_EQ(ReadText(path), "; comment\n[Landex]\nA=1\n# note\nB=3\nC=Кадастр\n\n[Other]\nA=9\n[New]\nD=4\n");
    // A new object reads from disk, which shows that no separate save call is needed.
    EXPECT_EQ(platform::IniFile(path.u16string()).ReadString(u"Landex", u"C"), u"Кадастр");
}

TEST(IniFile, FailedWriteRaisesWithThePath)
{
    testsupport::ScratchDir scratch;
    WriteText(scratch / "file", "");
    // The parent is a regular file, so the file cannot be created, not even by root.
    const auto path = (scratch / "file/a.ini").u16string();
    platform::IniFile ini(path);
    try {
        ini.WriteString(u"Landex", u"A", u"1");
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"Unable to write to " + path);
    }
}

// Write-protected, made so through the system-call seam (the tests may run as root, whom permissions do not stop).
TEST(IniFile, AWriteProtectedFileIsLeftUntouched)
{
    testsupport::ScratchDir scratch;
    const auto path = scratch / "Landex.ini";
    WriteText(path, "[Landex]\nXSLTFile=Landex.xsl\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    const auto before = std::filesystem::status(path).permissions();
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // A lambda without captures can still read a static local. It is assigned in a separate
    // statement because a static initializer runs once, while a repeated test gets a new path.
    static std::string protectedFile;
    protectedFile = path.string();
    auto calls = platform::RealSystemCalls();
    calls.openat = [](int folder, const char* name, int flags, mode_t mode) {
        // Masking with O_ACCMODE catches both O_WRONLY and O_RDWR; reads go on to the real call.
        // The name must equal the full path, so a file opened under another name is not refused
        // here, which is why the inode is compared below.
        if ((flags & O_ACCMODE) != O_RDONLY && protectedFile == name) {
            errno = EACCES;
            return -1;
        }
        return platform::RealSystemCalls().openat(folder, name, flags, mode);
    };
    const platform::ScopedSystemCalls seam(calls);
    platform::IniFile ini(path.u16string());
    try {
        ini.WriteString(u"Landex", u"Directory", u"/base");
        FAIL() << "the write went through";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"Unable to write to " + path.u16string());
    }
    EXPECT_EQ(ReadText(path), "[Landex]\nXSLTFile=Landex.xsl\n");
    struct stat after;
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, st.st_ino) << "the same file, not a new one in its place";
    EXPECT_EQ(std::filesystem::status(path).permissions(), before);
    // Asked of the same object, so this covers its state in memory, not just the file.
    EXPECT_EQ(ini.ReadString(u"Landex", u"Directory"), u"") << "the failed write is not kept";
}

TEST(IniFile, AWriteKeepsTheFilesMode)
{
    testsupport::ScratchDir scratch;
    const auto path = scratch / "Landex.ini";
    WriteText(path, "[Landex]\n");
    // Owner-only access differs from what a newly created file gets under the common umask 022
    // (0644), so a rewrite that lost the mode would show.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    platform::IniFile(path.u16string()).WriteString(u"Landex", u"A", u"1");
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

} // namespace
