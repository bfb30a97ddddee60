// Cadastral number parsing and document naming: folders and stored file names from a document-info entry.
#include "TestSupport.h"
#include "engine/Common.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

// Checks how the cadastral number in an entry's name becomes a folder path and a stored file name,
// and how the entry's date is turned round for that name. Set-up writes a bare root element to a
// scratch file and loads it; Entry then adds an item holding a name and a date. The tests pass
// such items to ItemFolder, ItemNumberText, ItemDateText and ItemFileName and compare the text or
// the exception. Items pile up under the one root during a test, so each check uses the item it
// was given, not the collection.
class NamingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::WriteText(scratch / "entry.inf", "<Landex/>");
        root = LoadLandex((scratch / "entry.inf").u16string());
    }

    IXMLTXmlItem Entry(const std::u16string& name, const std::u16string& date)
    {
        auto item = root->Get_KVdocs()->Add();
        item->Set_Name(name);
        item->Set_Date(date);
        return item;
    }

    // Declared before root, so the directory is destroyed after the document loaded from it.
    testsupport::ScratchDir scratch;
    IXMLLandex root;
};

std::string Show(const std::u16string& text)
{
    return platform::ToUtf8(text);
}

TEST(CadNumPatternTest, IsTheFixedExpressionWithItsNamedGroups)
{
    // The size counts UTF-16 units, so an edit that changes the pattern's length fails here even
    // when the groups stay the same.
    EXPECT_EQ(CadNumPattern.size(), 223u);
    const std::u16string_view expected[] = {u"district",   u"municipality", u"block",
                                            u"cadnum",     u"contour",      u"newnum",
                                            u"newcontour", u"subparcelnum", u"subparcelcontour"};
    ASSERT_EQ(CadNumGroupNames.size(), std::size(expected));
    size_t position = 0;
    for (size_t i = 0; i < CadNumGroupNames.size(); ++i) {
        EXPECT_EQ(CadNumGroupNames[i], expected[i]);
        // Declared in the pattern in the table's order.
        const auto found = CadNumPattern.find(u"(?<" + std::u16string(expected[i]) + u">");
        // Has to stop the test: npos is the largest size, so it would pass the greater-than check
        // below and then make each later group fail.
        ASSERT_NE(found, std::u16string_view::npos) << Show(std::u16string(expected[i]));
        EXPECT_GT(found, position);
        position = found;
    }
    EXPECT_EQ(CadNumFourPartPattern, u"\\d+:\\d+:\\d+:\\d+");
}

TEST_F(NamingTest, FolderAndFileNameOfAnEntry)
{
    const struct
    {
        // Each folder level repeats the numbers above it: 36:20:0000000:12 gives 36, then 36 20,
        // then 36 20 0000000, then 36 20 0000000 12. A suffix such as (3) or /чзу1 adds no level,
        // and ЗУ1 stops the path at the block.
        std::u16string name;
        // Ends with a slash, or is empty when the name yields no folder.
        std::u16string folder;
        // The name with its colons as spaces, then a space, the date as day-month-year and .xml.
        // An empty name leaves the space in front, and a slash in the name is kept.
        std::u16string fileName;
    } cases[] = {
        {u"36:20:0000000", u"36/36 20/36 20 0000000/", u"36 20 0000000 20-03-2015.xml"},
        {u"36:20:0000000:12", u"36/36 20/36 20 0000000/36 20 0000000 12/", u"36 20 0000000 12 20-03-2015.xml"},
        {u"36:20:0000000:12(3)", u"36/36 20/36 20 0000000/36 20 0000000 12/", u"36 20 0000000 12(3) 20-03-2015.xml"},
        {u"36:20:0000000:ЗУ1", u"36/36 20/36 20 0000000/", u"36 20 0000000 ЗУ1 20-03-2015.xml"},
        {u"36:20:0000000:12/чзу1", u"36/36 20/36 20 0000000/36 20 0000000 12/",
         u"36 20 0000000 12/чзу1 20-03-2015.xml"},
        {u"нет номера: вовсе", u"", u"нет номера  вовсе 20-03-2015.xml"},
        {u"", u"", u" 20-03-2015.xml"},
        // Leading zeros stay in every level and in the name.
        {u"01:02:0000007:0005", u"01/01 02/01 02 0000007/01 02 0000007 0005/", u"01 02 0000007 0005 20-03-2015.xml"},
        // Text around a number: ignored for the folder, kept in the name.
        {u"Участок 36:20:0000000:12 (КВ)", u"36/36 20/36 20 0000000/36 20 0000000 12/",
         u"Участок 36 20 0000000 12 (КВ) 20-03-2015.xml"},
        // Two colons fail the four-part test.
        {u"36:20:0000000::12", u"36/36 20/36 20 0000000/", u"36 20 0000000  12 20-03-2015.xml"},
        // A three-part number first, a four-part one later: the test passes but the first match has no parcel.
        {u"36:20:0000000 и 36:20:0000000:12", u"", u"36 20 0000000 и 36 20 0000000 12 20-03-2015.xml"},
        {u"36:20:0000000:ЗУ1, 36:20:1:2", u"", u"36 20 0000000 ЗУ1, 36 20 1 2 20-03-2015.xml"},
        // A four-part number first, anything later: the first match decides the parcel.
        {u"36:20:0000000:12 36:21:1:2", u"36/36 20/36 20 0000000/36 20 0000000 12/",
         u"36 20 0000000 12 36 21 1 2 20-03-2015.xml"},
        // The letters are matched as the pattern lists them; Latin look-alikes are no new parcel.
        {u"36:20:0000000:зу7(2)", u"36/36 20/36 20 0000000/", u"36 20 0000000 зу7(2) 20-03-2015.xml"},
        {u"36:20:0000000:ZU7", u"36/36 20/36 20 0000000/", u"36 20 0000000 ZU7 20-03-2015.xml"},
        {u"36:20:0000000(1)", u"36/36 20/36 20 0000000/", u"36 20 0000000(1) 20-03-2015.xml"},
        // Only ASCII digits are digits.
        {u"36:20:０１", u"", u"36 20 ０１ 20-03-2015.xml"},
        {u"36:20", u"", u"36 20 20-03-2015.xml"},
    };
    for (const auto& c : cases) {
        const auto item = Entry(c.name, u"2015-03-20");
        // Both sides go through UTF-8 so that a failure prints readable Cyrillic instead of code
        // units.
        EXPECT_EQ(Show(ItemFolder(item)), Show(c.folder)) << Show(c.name);
        EXPECT_EQ(Show(ItemFileName(item)), Show(c.fileName)) << Show(c.name);
    }
}

TEST_F(NamingTest, NumberTextReplacesEveryColon)
{
    // Neighbouring colons are not merged: the two in front give two spaces, and the last one
    // leaves a space at the end. The empty date does no harm because the number text does not use
    // it.
    EXPECT_EQ(ItemNumberText(Entry(u"::36:20(1:2)/чзу1:", u"")), u"  36 20(1 2)/чзу1 ");
}

TEST(CadNumToFolderTest, InvalidUtf16AroundANumberDoesNotHideIt)
{
    // A lone low surrogate stands before the number and a lone high one after it. The space after
    // the first escape also ends its hex digits.
    EXPECT_EQ(CadNumToFolder(std::u16string(u"\xDC80 36:20:0000000:12 \xD800")),
              u"36/36 20/36 20 0000000/36 20 0000000 12/");
}

TEST_F(NamingTest, DatesInYearMonthDayOrder)
{
    const struct
    {
        std::u16string date;
        std::u16string text;
    } valid[] = {
        {u"2015-03-20", u"20-03-2015"}, {u"2016-02-29", u"29-02-2016"}, {u"2000-02-29", u"29-02-2000"},
        {u"0001-01-01", u"01-01-0001"}, {u"9999-12-31", u"31-12-9999"},
    };
    // 2000 is a leap year because 400 divides it; 1900, in the list below, is not.
    for (const auto& c : valid)
        EXPECT_EQ(ItemDateText(Entry(u"1:2:3", c.date)), c.text) << Show(c.date);

    // Covers days and months out of range as well as wrong forms: missing zero padding, other
    // separators, a time of day, a leading space. Year 0000 is refused although 0001 is accepted
    // above.
    const std::u16string invalid[] = {
        u"2015-13-40",       u"2015-02-29",  u"1900-02-29", u"2015-04-31", u"2015-00-10",
        u"2015-01-00",       u"0000-01-01",  u"2015-3-20",  u"20-03-2015", u"2015/03/20",
        u"2015-03-20T00:00", u" 2015-03-20", u"abcd-ef-gh", u"дата",       u"",
    };
    for (const auto& date : invalid) {
        const auto item = Entry(u"36:20:0000000:12", date);
        // Both functions share one signature, which lets the braced list deduce a single pointer
        // type. The file name must pass on the date's error unchanged.
        for (const auto& routine : {ItemDateText, ItemFileName}) {
            try {
                routine(item);
                ADD_FAILURE() << "no error for '" << Show(date) << "'";
            } catch (const platform::Exception& error) {
                EXPECT_EQ(Show(error.Message()), "'" + Show(date) + "' is not a valid date");
            }
        }
    }
}

TEST_F(NamingTest, MissingAttributesReadEmpty)
{
    const auto item = root->Get_KPTdocs()->Add();
    EXPECT_EQ(ItemFolder(item), u"");
    EXPECT_EQ(ItemNumberText(item), u"");
    // Nothing was set on this item, and an empty date is not a valid one, so only the file name
    // throws.
    EXPECT_THROW(ItemFileName(item), platform::Exception);
}

} // namespace
