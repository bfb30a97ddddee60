// A stored document read for the index: its content, filed by the number of the engine's record beside it.
#include "TestSupport.h"
#include "app/content/ContentReader.h"
#include "app/index/BaseIndex.h"

#include <gtest/gtest.h>

namespace landex::app::index::test {
namespace {

namespace fs = std::filesystem;

const fs::path Samples = fs::path(LANDEX_TEST_DATA_DIR) / "samples";
const std::u16string Stylesheet = content::ContentStylesheet(platform::FromUtf8(LANDEX_PROGRAM_DIR));

std::string Info(const std::string& kind, const std::string& number)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Landex Version=\"1.0\"><" + kind + "docs><" + kind + " Name=\"" +
           number + "\" Date=\"2018-02-08\"><SubItems><SubItem Name=\"" + number +
           ":5\" Code=\"Parcel\"/></SubItems></" + kind + "></" + kind + "docs></Landex>";
}

class StoredContentTest : public testing::Test
{
protected:
    fs::path Store(const std::string& sample, const std::string& info = {})
    {
        const fs::path xml = scratch_ / "doc.xml";
        fs::copy_file(Samples / sample, xml);
        if (!info.empty())
            testsupport::WriteText(scratch_ / "doc.inf", info);
        return xml;
    }

    testsupport::ScratchDir scratch_;
};

TEST_F(StoredContentTest, IsFiledByTheNumberOfTheEnginesRecord)
{
    const auto stored = ReadStoredContent(
        Store("kpt_v10_Niakr1s-21-02-010103.xml", Info("KPT", "21:02:010103")).u16string(), Stylesheet);
    EXPECT_EQ(stored.number, "21:02:010103");
    EXPECT_EQ(stored.document.number, "99/2018/78206043");
    EXPECT_EQ(stored.document.kind, content::DocumentKind::Plan);
    // The content's objects: the plan's block, then its parcels.
    ASSERT_GE(stored.document.objects.size(), 2u);
    EXPECT_EQ(stored.document.objects[0].kind, content::ObjectKind::Block);
    EXPECT_EQ(stored.document.objects[1].number, "21:02:010103:1");
}

// Put in the tree by hand, with no record: the number its content gives.
TEST_F(StoredContentTest, WithoutARecordIsFiledByItsContent)
{
    for (const auto& [sample, number] : {std::pair{"kvzu_v07_MikePodshivalov-zu.xml", "77:01:0004044:3224"},
                                         std::pair{"kpt_v10_Niakr1s-21-02-010103.xml", "21:02:010103"}}) {
        const fs::path xml = Store(sample);
        EXPECT_EQ(ReadStoredContent(xml.u16string(), Stylesheet).number, number) << sample;
        fs::remove(xml);
    }
}

TEST_F(StoredContentTest, UnreadableContentIsTheRecordAlone)
{
    testsupport::WriteText(scratch_ / "doc.xml", "<broken");
    testsupport::WriteText(scratch_ / "doc.inf", Info("KV", "1:2:3:4"));
    const auto stored = ReadStoredContent((scratch_ / "doc.xml").u16string(), Stylesheet);
    EXPECT_EQ(stored.number, "1:2:3:4");
    EXPECT_EQ(stored.document.kind, content::DocumentKind::Extract);
    ASSERT_EQ(stored.document.objects.size(), 1u);
    EXPECT_EQ(stored.document.objects.front().innerNumbers, std::vector<std::string>{"1:2:3:4:5"});
    fs::remove(scratch_ / "doc.inf");
    EXPECT_THROW(ReadStoredContent((scratch_ / "doc.xml").u16string(), Stylesheet), std::exception);
}

// The window reads the index's settings on threads of its own, beside its own writes of the settings file:
// there they are read as they stand, and a missing key is not written.
TEST_F(StoredContentTest, SettingsReadAsTheyStandAreNotWritten)
{
    const fs::path ini = scratch_ / "Landex.ini";
    const std::string settings = "[Landex]\nDirectory=/base\n";
    testsupport::WriteText(ini, settings);
    const auto program = scratch_.u16();
    EXPECT_TRUE(IndexPersons(program, Defaults::Leave));
    StoredDocumentReader(program, Defaults::Leave);
    EXPECT_EQ(testsupport::ReadText(ini), settings);
    testsupport::WriteText(ini, settings + "IndexPersons=0\n");
    EXPECT_FALSE(IndexPersons(program, Defaults::Leave));
    // The programs' commands write the default, as before.
    testsupport::WriteText(ini, settings);
    EXPECT_TRUE(IndexPersons(program));
    EXPECT_NE(testsupport::ReadText(ini).find("IndexPersons=1"), std::string::npos);
}

} // namespace
} // namespace landex::app::index::test
