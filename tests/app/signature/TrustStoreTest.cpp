/*
 * Loads CA certificates into a TrustStore from files and folders, and reads the setting that lists
 * their paths. A path named directly must give a certificate or Add throws, while a folder is
 * searched and what cannot be used in it is passed over. The setting's tests cover splitting the
 * list and writing the key when it is absent.
 */
#include "app/signature/TrustStore.h"
#include "SignedDocument.h"
#include "app/Settings.h"
#include "app/signature/SignatureTexts.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace landex::signature;
namespace fs = std::filesystem;
using testsupport::MessageOf;
using testsupport::U16;

class TrustStoreTest : public testing::Test
{
protected:
    fs::path Fixture(const char* name) const { return testsupport::SignatureFixtures() / name; }

    testsupport::ScratchDir scratch;
    TrustStore trust;
};

TEST_F(TrustStoreTest, TakesFilesAndEveryCertificateOfAFolder)
{
    const auto folder = scratch / "roots";
    fs::create_directories(folder);
    // PEM text under a .cer name: the content, not the extension, has to decide how it is read.
    fs::copy_file(Fixture("gost-ca.pem"), folder / "gost.cer");
    fs::copy_file(Fixture("rsa-ca.pem"), folder / "rsa.pem");
    testsupport::WriteText(folder / "readme.txt", "the registry's roots");

    trust.Add(U16(folder));

    EXPECT_EQ(trust.Count(), 2u);
}

TEST_F(TrustStoreTest, TakesDer)
{
    trust.Add(U16(Fixture("rsa-ca.cer")));

    EXPECT_EQ(trust.Count(), 1u);
}

TEST_F(TrustStoreTest, NamesAPathItCannotUse)
{
    testsupport::WriteText(scratch / "notes.txt", "no certificate here");
    const auto missing = scratch / "missing.pem";

    // The whole message is compared, so the path must come last and nothing may follow it. A
    // missing file and one without a certificate have different texts.
    EXPECT_EQ(MessageOf([&] { trust.Add(U16(missing)); }),
              platform::ToUtf8(std::u16string(CaMissingText)) + missing.string());
    EXPECT_EQ(MessageOf([&] { trust.Add(U16(scratch / "notes.txt")); }),
              platform::ToUtf8(std::u16string(CaUnreadableText)) + (scratch / "notes.txt").string());
}

// Sparse: three gigabytes that take no disk, which a read would still bring into memory.
void MakeSparse(const fs::path& path)
{
    testsupport::WriteText(path, "");
    // The braces make the shift 64 bits wide; as an int, 3 << 30 (3,221,225,472) would overflow.
    // The file must exist before it can be resized.
    fs::resize_file(path, std::uintmax_t{3} << 30);
}

TEST_F(TrustStoreTest, ANamedFileThatGivesNoCertificateIsUnusable)
{
    MakeSparse(scratch / "huge.pem");
    // Opening a FIFO that has no writer blocks, so Add must look at the file's type before it
    // opens it, or this test would hang.
    ASSERT_EQ(::mkfifo((scratch / "fifo.pem").c_str(), 0600), 0);

    for (const auto& path : {scratch / "huge.pem", scratch / "fifo.pem", fs::path("/dev/null")}) {
        // Add runs twice for each path, once for the exception's type and once for its message,
        // and neither call may leave a certificate behind.
        EXPECT_THROW(trust.Add(U16(path)), UnusableCertificates) << path;
        EXPECT_NE(MessageOf([&] { trust.Add(U16(path)); }).find(path.string()), std::string::npos);
    }
    EXPECT_EQ(trust.Count(), 0u);
}

TEST_F(TrustStoreTest, AFolderPassesOverFilesItCannotReadWithANote)
{
    const auto folder = scratch / "roots";
    fs::create_directories(folder);
    fs::copy_file(Fixture("rsa-ca.pem"), folder / "rsa.pem");
    MakeSparse(folder / "huge.pem");
    ASSERT_EQ(::mkfifo((folder / "fifo.pem").c_str(), 0600), 0); // not a file of the folder's list at all
    testsupport::WriteText(folder / "readme.txt", "the registry's roots");

    trust.Add(U16(folder));

    EXPECT_EQ(trust.Count(), 1u);
    // Only huge.pem earns a note: the FIFO and the readme are passed over silently. ASSERT guards
    // the index below.
    ASSERT_EQ(trust.Skipped().size(), 1u);
    // rfind with position 0 tests for a prefix, so the note may go on to give a cause after the
    // path.
    EXPECT_EQ(trust.Skipped()[0].rfind(std::u16string(CaSkippedText) + U16(folder / "huge.pem"), 0), 0u)
        << platform::ToUtf8(trust.Skipped()[0]);
}

TEST(TrustSetting, SplitsPathsAndTakesRelativeOnesFromTheProgramFolder)
{
    // Blanks around a path are trimmed, the absolute path stays, the relative one is joined to the
    // program folder, and the empty pieces after the last semicolons are dropped.
    EXPECT_EQ(SettingPaths(u" /etc/roots ; certs/registry.cer;;", u"/opt/landex"),
              (std::vector<std::u16string>{u"/etc/roots", u"/opt/landex/certs/registry.cer"}));
    EXPECT_TRUE(SettingPaths(u"", u"/opt/landex").empty());
}

TEST(TrustSetting, AnAbsentKeyIsWrittenEmptyAndAnEmptyOneStays)
{
    testsupport::ScratchDir program;
    const auto ini = program / "Landex.ini";
    testsupport::WriteText(ini, "[Landex]\nDirectory=/base\n");

    // Reading has a side effect here: the absent key is added to the file with no value. The
    // second read finds it and must leave the file as it is, not add it again.
    EXPECT_EQ(landex::app::ReadOptionalSetting(program.u16(), CaCertificatesKey), u"");
    EXPECT_EQ(testsupport::ReadText(ini), "[Landex]\nDirectory=/base\nCACertificates=\n");
    EXPECT_EQ(landex::app::ReadOptionalSetting(program.u16(), CaCertificatesKey), u"");
    EXPECT_EQ(testsupport::ReadText(ini), "[Landex]\nDirectory=/base\nCACertificates=\n");

    platform::IniFile(U16(ini)).WriteString(u"Landex", CaCertificatesKey, u"/etc/roots");
    EXPECT_EQ(landex::app::ReadOptionalSetting(program.u16(), CaCertificatesKey), u"/etc/roots");
}

} // namespace
