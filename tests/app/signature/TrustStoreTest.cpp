#include "app/signature/TrustStore.h"
#include "SignedDocument.h"
#include "app/Settings.h"
#include "app/signature/SignatureTexts.h"
#include "platform/IniFile.h"

#include <gtest/gtest.h>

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

    EXPECT_EQ(MessageOf([&] { trust.Add(U16(missing)); }),
              platform::ToUtf8(std::u16string(CaMissingText)) + missing.string());
    EXPECT_EQ(MessageOf([&] { trust.Add(U16(scratch / "notes.txt")); }),
              platform::ToUtf8(std::u16string(CaUnreadableText)) + (scratch / "notes.txt").string());
}

TEST(TrustSetting, SplitsPathsAndTakesRelativeOnesFromTheProgramFolder)
{
    EXPECT_EQ(SettingPaths(u" /etc/roots ; certs/registry.cer;;", u"/opt/landex"),
              (std::vector<std::u16string>{u"/etc/roots", u"/opt/landex/certs/registry.cer"}));
    EXPECT_TRUE(SettingPaths(u"", u"/opt/landex").empty());
}

TEST(TrustSetting, AnAbsentKeyIsWrittenEmptyAndAnEmptyOneStays)
{
    testsupport::ScratchDir program;
    const auto ini = program / "Landex.ini";
    testsupport::WriteText(ini, "[Landex]\nDirectory=/base\n");

    EXPECT_EQ(landex::app::ReadOptionalSetting(program.u16(), CaCertificatesKey), u"");
    EXPECT_EQ(testsupport::ReadText(ini), "[Landex]\nDirectory=/base\nCACertificates=\n");
    EXPECT_EQ(landex::app::ReadOptionalSetting(program.u16(), CaCertificatesKey), u"");
    EXPECT_EQ(testsupport::ReadText(ini), "[Landex]\nDirectory=/base\nCACertificates=\n");

    platform::IniFile(U16(ini)).WriteString(u"Landex", CaCertificatesKey, u"/etc/roots");
    EXPECT_EQ(landex::app::ReadOptionalSetting(program.u16(), CaCertificatesKey), u"/etc/roots");
}

} // namespace
