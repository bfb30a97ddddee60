/*
 * Checks the search by number, in which a text is cut into numbers at commas and line breaks and
 * the parts of a number name one folder level after another. What lies directly in the folder
 * reached becomes the result, sub-folders first. FindbyNumList replaces the result list, which the
 * tests then read through Found as paths relative to the base, or through GetFinedItems as the
 * engine holds it.
 */
#include "EngineFixture.h"

#include "platform/FileServices.h"
#include "platform/Paths.h"

#include <algorithm>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class Lookup : public EngineFixture
{
protected:
    // Folder names repeat those of their parents: "36 20 0000000 12" lies in "36 20 0000000",
    // which lies in "36 20". Parcel 13, district 21 and region 37 stay empty, and one document
    // lies loose in the base.
    void SetUp() override
    {
        EngineFixture::SetUp();
        AddFile("36/36 20/36 20 0000000/36 20 0000000 20-03-2015.xml");
        AddFile("36/36 20/36 20 0000000/36 20 0000000 20-03-2015.zip");
        AddFile("36/36 20/36 20 0000000/36 20 0000000 12/36 20 0000000 12 20-03-2015.xml");
        AddFolder("36/36 20/36 20 0000000/36 20 0000000 13");
        AddFolder("36/36 21");
        AddFolder("37");
        AddFile("loose 20-03-2015.xml");
    }

    // Sub-folders come before files; inside each group the file system's order is kept, so only the
    // grouping and the members are compared.
    void ExpectFoldersThenFiles(const std::vector<std::string>& folders, const std::vector<std::string>& files)
    {
        const auto found = Found();
        // Must stop the check on a mismatch: with fewer items than folders, the iterators below
        // would run past the end.
        ASSERT_EQ(found.size(), folders.size() + files.size());
        const std::vector<std::string> head(found.begin(), found.begin() + static_cast<std::ptrdiff_t>(folders.size()));
        const std::vector<std::string> tail(found.begin() + static_cast<std::ptrdiff_t>(folders.size()), found.end());
        EXPECT_THAT(head, testing::UnorderedElementsAreArray(folders));
        EXPECT_THAT(tail, testing::UnorderedElementsAreArray(files));
    }
};

TEST_F(Lookup, EmptyTextListsOnlyTheTopLevelFolders)
{
    engine->FindbyNumList(u"");
    EXPECT_THAT(Found(), UnorderedElementsAre("36", "37"));
}

// Unlike the empty text, a text of blanks or separators also lists the loose file. The last sample
// spans several lines, yet the listing comes once and not once per line.
TEST_F(Lookup, BlanksAndSeparatorsOnlyListTheBaseFolderWithItsFiles)
{
    for (const auto* text : {u" ", u" ;: ", u"\r\n:\r\n"}) {
        engine->FindbyNumList(text);
        ExpectFoldersThenFiles({"36", "37"}, {"loose 20-03-2015.xml"});
    }
}

TEST_F(Lookup, TextAfterATrailingCommaListsTheBaseFolderToo)
{
    // The piece after the comma is a single blank, which counts as a number without parts and adds
    // the base listing behind the parcel's document.
    engine->FindbyNumList(u"36:20:0000000:12, ");
    const auto found = Found();
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], "36/36 20/36 20 0000000/36 20 0000000 12/36 20 0000000 12 20-03-2015.xml");
    EXPECT_THAT(std::vector<std::string>(found.begin() + 1, found.begin() + 3), UnorderedElementsAre("36", "37"));
    EXPECT_EQ(found[3], "loose 20-03-2015.xml");
}

TEST_F(Lookup, SeparatorsOfANumberAreInterchangeable)
{
    for (const auto* number :
         {u"36:20:0000000:12", u"36 20 0000000 12", u"36;20;0000000;12", u"  36: 20 :0000000;12 "}) {
        engine->FindbyNumList(number);
        EXPECT_THAT(Found(), ElementsAre("36/36 20/36 20 0000000/36 20 0000000 12/36 20 0000000 12 20-03-2015.xml"));
    }
}

// The empty parcel folder 13 and the .zip are listed too: a lookup shows whatever the folder
// contains, not only documents.
TEST_F(Lookup, BlockListsParcelFoldersBeforeItsOwnDocuments)
{
    engine->FindbyNumList(u"36:20:0000000");
    ExpectFoldersThenFiles(
        {"36/36 20/36 20 0000000/36 20 0000000 12", "36/36 20/36 20 0000000/36 20 0000000 13"},
        {"36/36 20/36 20 0000000/36 20 0000000 20-03-2015.xml", "36/36 20/36 20 0000000/36 20 0000000 20-03-2015.zip"});
}

TEST_F(Lookup, ListedFolderNameOpensThatFolderButAFileNameDoesNot)
{
    engine->FindbyNumList(u"36 20");
    EXPECT_THAT(Found(), ElementsAre("36/36 20/36 20 0000000"));
    // The last part would name a fourth level below the block. An entry of exactly that name
    // exists there, but it is a file and cannot be opened as a folder.
    engine->FindbyNumList(u"36 20 0000000 20-03-2015.xml");
    EXPECT_THAT(Found(), IsEmpty());
}

// Both kinds of line break separate numbers. Item 0 comes from the first "36 20", items 1 and 2
// from "36", and item 3 from the repeated number.
TEST_F(Lookup, NumbersOfAListKeepInputOrderAndRepeats)
{
    engine->FindbyNumList(u"36 20\r\n36\n36 20");
    const auto found = Found();
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], "36/36 20/36 20 0000000");
    EXPECT_THAT(std::vector<std::string>(found.begin() + 1, found.begin() + 3),
                UnorderedElementsAre("36/36 20", "36/36 21"));
    EXPECT_EQ(found[3], "36/36 20/36 20 0000000");
}

// Parcel 12 exists, but "12(3)" is not shortened to it, and the question mark is an ordinary
// character here, not a wildcard.
TEST_F(Lookup, NumbersWithoutAFolderFindNothing)
{
    for (const auto* number :
         {u"36:20:0000000:12(3)", u"99", u"36:20:0000000:ЗУ1", u"36 2?", u"36 20 0000000 12/чзу1"}) {
        engine->FindbyNumList(number);
        EXPECT_THAT(Found(), IsEmpty()) << std::filesystem::path(number).string();
    }
}

TEST_F(Lookup, ANewSearchReplacesTheResult)
{
    engine->FindbyNumList(u"36");
    EXPECT_FALSE(engine->GetFinedItems().empty());
    engine->FindbyNumList(u"99");
    EXPECT_THAT(engine->GetFinedItems(), IsEmpty());
}

TEST_F(Lookup, NumbersNeverLeadOutOfTheBase)
{
    // The file lies beside the base, where a step upwards would reach it. The folder made next
    // gives "36/36 20" something to list, so an empty result for that text is not due to an empty
    // folder.
    testsupport::WriteText(scratch / "outside.xml", "secret");
    std::filesystem::create_directories(scratch / "base/36/36 20/x");
    for (const auto* number : {u"..", u".", u"36 ..", u"36/36 20", u"../base", u"./36", u"36/.."}) {
        engine->FindbyNumList(number);
        EXPECT_THAT(Found(), IsEmpty()) << std::filesystem::path(number).string();
    }
}

TEST_F(Lookup, HostileInputGivesNothingAndChangesNothing)
{
    // Far longer than a file name may be, so the system refuses the path; that has to end as
    // "nothing found" and not as an exception.
    engine->FindbyNumList(std::u16string(100000, u'7'));
    EXPECT_THAT(Found(), IsEmpty());
    // The length keeps the zero character inside the text. Without it the string would end after
    // "36", which is an existing folder.
    engine->FindbyNumList(std::u16string(u"36\0 20", 6));
    EXPECT_THAT(Found(), IsEmpty());
    engine->FindbyNumList(std::u16string(50000, u' ') + u"36 20");
    EXPECT_THAT(Found(), ElementsAre("36/36 20/36 20 0000000"));
}

TEST_F(Lookup, NamesThatAreNotUtf8AreListedAndUsable)
{
    // The bytes FF and FE never occur in valid UTF-8, but a Linux file name may contain them.
    const std::string raw = "36 \xff\xfe";
    testsupport::WriteText(Base() / "36" / raw / "doc.xml", "x");
    engine->FindbyNumList(u"36");
    const auto items = engine->GetFinedItems();
    ASSERT_EQ(items.size(), 3u);
    // Such a byte appears in the listed name as a code unit from 0xDC80 up. The other two folders
    // end in digits, so the last unit is enough to find the odd one.
    const auto odd = std::find_if(items.begin(), items.end(), [](const auto& item) { return item.back() >= 0xDC80; });
    ASSERT_NE(odd, items.end());
    // The listed name leads back to the same folder.
    EXPECT_TRUE(platform::FolderExists(*odd));
    engine->FindbyNumList(platform::ExtractFileName(*odd));
    EXPECT_THAT(Found(), ElementsAre("36/" + raw + "/doc.xml"));
}

// Adds nothing to the base, so the folder does not exist when the test begins.
class MissingBase : public EngineFixture
{
};

TEST_F(MissingBase, MissingOrFileBaseFindsNothing)
{
    engine->FindbyNumList(u"");
    EXPECT_THAT(Found(), IsEmpty());
    engine->FindbyNumList(u" ");
    EXPECT_THAT(Found(), IsEmpty());
    // The same path now names a plain file. The searches must neither fail on it nor alter it,
    // which the last line checks.
    testsupport::WriteText(Base(), "not a folder");
    engine->FindbyNumList(u"");
    EXPECT_THAT(Found(), IsEmpty());
    engine->FindbyNumList(u"36");
    EXPECT_THAT(Found(), IsEmpty());
    EXPECT_EQ(testsupport::ReadText(Base()), "not a folder");
}

} // namespace
