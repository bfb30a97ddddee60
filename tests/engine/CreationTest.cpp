/*
 * Constructs TDataBase engines on a scratch program folder and checks what that does on disk:
 * which Landex.ini is read, completed or created, and how the working folder is made, renewed and
 * deleted. A test lays out its files, permissions and environment first and builds the engine
 * last, because the constructor reads and writes the settings. After that it compares the ini text
 * byte for byte and asks the engine for its directory, stylesheet or result list. Those lists and
 * folders belong to one engine and are not shared between two.
 */
#include "TestSupport.h"
#include "engine/DataBase.Classes.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/SystemFolders.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ReadText;
using testsupport::WriteText;

class Creation : public testing::Test
{
protected:
    void SetUp() override
    {
        fs::create_directories(program());
        fs::create_directories(scratch / "tmp");
        ::setenv("HOME", (scratch / "home").c_str(), 1);
        ::setenv("TMPDIR", (scratch / "tmp").c_str(), 1);
    }

    fs::path program() const { return scratch / "program"; }
    fs::path ini() const { return program() / "Landex.ini"; }
    IDataBasePtr Create() const { return IDataBasePtr(new TDataBase(program().u16string())); }
    static const std::u16string& StylesheetOf(const IDataBasePtr& engine)
    {
        // The downcast holds because Create makes nothing but TDataBase; the stylesheet path is
        // read from that class, not through the interface.
        return static_cast<const TDataBase*>(engine.Get())->Stylesheet();
    }

    testsupport::ScratchDir scratch;
};

TEST_F(Creation, MissingIniIsWrittenWithTheDefaultsInOrder)
{
    const auto engine = Create();
    const auto home = (scratch / "home").string();
    EXPECT_EQ(ReadText(ini()), "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + home + "/Landex\n");
    EXPECT_EQ(engine->GetDirectory().ToU16(), fs::path(home + "/Landex").u16string());
    EXPECT_EQ(StylesheetOf(engine), (program() / "Landex.xsl").u16string());
}

TEST_F(Creation, EmptyKeyGetsTheDefaultAndOtherLinesStay)
{
    // Directory is present but empty, so it is filled where it stands. XSDFile is absent, so it is
    // added after the section's last key and before the blank line that precedes [Last].
    WriteText(ini(), "; our settings\n[Other]\nKey=1\n\n[Landex]\nXSLTFile=my.xsl\nDirectory=\n\n[Last]\nA=b\n");
    const auto engine = Create();
    const auto home = (scratch / "home").string();
    EXPECT_EQ(ReadText(ini()), "; our settings\n[Other]\nKey=1\n\n[Landex]\nXSLTFile=my.xsl\nDirectory=" + home +
                                   "/Landex\nXSDFile=Landex.xsd\n\n[Last]\nA=b\n");
    EXPECT_EQ(StylesheetOf(engine), (program() / "my.xsl").u16string());
}

TEST_F(Creation, CompleteIniIsLeftUntouched)
{
    // The CRLF ends, the blanks around the first equals sign and the backslashes would all be
    // likely to change if the file were parsed and written out again.
    const std::string text = "[Landex]\r\nXSLTFile = a.xsl\r\nXSDFile=b.xsd\r\nDirectory=T:\\Landex\r\n";
    WriteText(ini(), text);
    // An hour in the past makes a rewrite visible even when it produces the same bytes.
    fs::last_write_time(ini(), fs::file_time_type::clock::now() - std::chrono::hours(1));
    // Read back instead of reusing the computed time, since a file system may store it with less
    // precision.
    const auto before = fs::last_write_time(ini());
    ::chmod(program().c_str(), 0555);
    const auto engine = Create();
    ::chmod(program().c_str(), 0755);
    EXPECT_EQ(ReadText(ini()), text);
    EXPECT_EQ(fs::last_write_time(ini()), before);
    EXPECT_EQ(engine->GetDirectory().ToU16(), u"T:\\Landex") << "used exactly as written";
    EXPECT_EQ(StylesheetOf(engine), (program() / "a.xsl").u16string());
}

TEST_F(Creation, UnwritableIniRaisesAndHandsOutNoEngine)
{
    // A plain file stands where a parent folder would be needed, so the write fails for root too,
    // whatever the permission bits say.
    WriteText(scratch / "plain-file", "");
    const auto folder = (scratch / "plain-file/program").u16string();
    try {
        IDataBasePtr engine(new TDataBase(folder));
        FAIL() << "creation must fail";
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"Unable to write to " + folder + u"/Landex.ini");
    }
}

TEST_F(Creation, UserConfigurationCountsOnlyForAWriteProtectedProgramFolder)
{
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    // This file lacks two keys while the shared one is complete with other names, so the results
    // show which file was used and that the two are not mixed.
    WriteText(scratch / "config/landex/Landex.ini", "[Landex]\nDirectory=/mine\n");
    WriteText(ini(), "[Landex]\nXSLTFile=a.xsl\nXSDFile=b.xsd\nDirectory=/shared\n");
    EXPECT_EQ(Create()->GetDirectory().ToU16(), u"/shared") << "a writable program folder keeps its own ini";

    ::chmod(program().c_str(), 0555);
    // Mode 0555 does not stop root, for example; the folder is then still writable and the rest of
    // the test would prove nothing.
    if (!platform::RefusesWrites(program().u16string())) {
        ::chmod(program().c_str(), 0755);
        ::unsetenv("XDG_CONFIG_HOME");
        GTEST_SKIP() << "permission bits do not stop this user's writes";
    }
    const auto engine = Create();
    ::chmod(program().c_str(), 0755);
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(engine->GetDirectory().ToU16(), u"/mine");
    // The missing keys are appended with their defaults, not with a.xsl and b.xsd from the shared
    // ini.
    EXPECT_EQ(ReadText(scratch / "config/landex/Landex.ini"),
              "[Landex]\nDirectory=/mine\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\n");
    EXPECT_EQ(StylesheetOf(engine), (program() / "Landex.xsl").u16string())
        << "the stylesheet stays beside the program";
}

// An installed program folder is shared by every user: a first start, root's too, writes the defaults to the
// user's own file and leaves the folder alone.
TEST_F(Creation, AnInstalledProgramFolderNeverHoldsSettings)
{
    ::setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    fs::remove(ini());
    // The folder stays writable here, so it is this marker alone that sends the settings to the
    // user's file.
    WriteText(program() / "Landex.installed", "installed\n");
    const auto engine = Create();
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_FALSE(fs::exists(ini()));
    EXPECT_EQ(ReadText(scratch / "config/landex/Landex.ini"),
              "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" +
                  platform::ToUtf8(platform::HomeFolder()) + "/Landex\n");
    EXPECT_EQ(engine->GetDirectory().ToU16(), platform::HomeFolder() + u"/Landex");
}

TEST_F(Creation, NewEngineStartsEmptyWithItsWorkingFolder)
{
    const auto engine = Create();
    EXPECT_TRUE(engine->GetFinedItems().empty());
    EXPECT_TRUE(engine->GetKind().Empty());
    EXPECT_TRUE(engine->GetDestDirectory().IsEmpty());
}

// Uses lstat so that a link to a private folder does not count as one. The mode must be exactly
// 0700 once the type and special bits are masked off: 0755 fails, and so does 0500.
bool IsPrivate(const fs::path& folder)
{
    struct stat st;
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 0777) == 0700;
}

// Two engines (two programs, or two users sharing $TMPDIR) never share a working folder, and none deletes
// what it did not make.
TEST_F(Creation, EachEngineWorksInAPrivateFolderOfItsOwn)
{
    // A folder with the plain name temp already exists and belongs to someone else; the engines
    // have to work beside it and leave it alone.
    WriteText(scratch / "tmp/temp/users-own.txt", "kept");
    auto first = Create();
    auto second = Create();
    const fs::path one(first->GetTempDirecroty().ToU16());
    const fs::path two(second->GetTempDirecroty().ToU16());
    EXPECT_NE(one, two);
    for (const auto& folder : {one, two}) {
        EXPECT_EQ(folder.parent_path(), scratch / "tmp");
        EXPECT_EQ(folder.filename().string().rfind("temp-", 0), 0u) << folder;
        EXPECT_TRUE(IsPrivate(folder)) << folder;
    }
    EXPECT_EQ(fs::path(first->GetTempDirecroty().ToU16()), one) << "the same folder while it lasts";
    EXPECT_EQ(std::distance(fs::directory_iterator(scratch / "tmp"), {}), 3) << "the engines' two and the user's";

    // Emptying it before a batch keeps the folder itself, so no one can slip another in its place.
    WriteText(one / "left.xml", "");
    platform::RecreateFolder(one.u16string());
    EXPECT_TRUE(IsPrivate(one));
    EXPECT_TRUE(fs::is_empty(one));

    // Gone, or replaced by a folder open to others: a new one is made, never the old name again.
    fs::remove_all(one);
    // The test recreates the old name itself and opens it to everyone, so the engine finds a
    // folder there that it did not make.
    fs::create_directory(one);
    fs::permissions(one, fs::perms::all);
    const fs::path renewed(first->GetTempDirecroty().ToU16());
    EXPECT_NE(renewed, one);
    EXPECT_TRUE(IsPrivate(renewed));

    // Drops the only reference, which ends the engine while the second one keeps running.
    first.Reset();
    EXPECT_FALSE(fs::exists(renewed)) << "the engine deletes its own folder";
    EXPECT_TRUE(fs::exists(one)) << "and nothing it did not make";
    EXPECT_TRUE(fs::exists(two));
    EXPECT_EQ(ReadText(scratch / "tmp/temp/users-own.txt"), "kept");
}

TEST_F(Creation, WithoutTmpdirTheWorkingFolderIsPrivateToTheUser)
{
    ::unsetenv("TMPDIR");
    const auto engine = Create();
    // For user 1000 the parent is /tmp/landex-1000. It must be private as well, because /tmp
    // itself is open to everybody.
    const auto expected = "/tmp/landex-" + std::to_string(::getuid());
    EXPECT_EQ(fs::path(engine->GetTempDirecroty().ToU16()).parent_path(), fs::path(expected));
    EXPECT_TRUE(IsPrivate(expected));
}

TEST_F(Creation, EnginesAreIndependent)
{
    WriteText(scratch / "base/36/36 20/x.xml", "");
    WriteText(ini(),
              "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" + (scratch / "base").string() + "\n");
    const auto first = Create();
    const auto second = Create();
    first->FindbyNumList(u"36");
    EXPECT_EQ(first->GetFinedItems().size(), 1u);
    EXPECT_TRUE(second->GetFinedItems().empty());
}

TEST_F(Creation, QueryInterfaceKnowsOnlyItsInterfaces)
{
    const auto engine = Create();
    void* object = nullptr;
    ASSERT_EQ(engine->QueryInterface(IID_IDataBase, &object), platform::S_OK);
    EXPECT_EQ(object, engine.Get());
    // A successful QueryInterface adds a reference; without this Release the engine would outlive
    // its last smart pointer.
    static_cast<IDataBase*>(object)->Release();
    const platform::Guid other = {0x12345678, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
    EXPECT_EQ(engine->QueryInterface(other, &object), platform::E_NOINTERFACE);
    // The variable still held the engine's address from the first call, so null proves that the
    // refusal cleared it.
    EXPECT_EQ(object, nullptr);
}

} // namespace
