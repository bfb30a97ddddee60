// What a stored document's name says, as every reader of the base takes it.
#include "app/StoredName.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

// Reads number and date out of stored file names and checks them against a table. The date is held
// as year, month and day in one integer, so 08-02-2018 becomes 20180208, and 0 stands for a name
// without a date.
struct NameCase
{
    const char16_t* path;
    const char16_t* number;
    int date;
};

class StoredName : public testing::TestWithParam<NameCase>
{
};

TEST_P(StoredName, GivesItsNumberAndDate)
{
    const auto& c = GetParam();
    EXPECT_EQ(landex::app::DocumentNumber(c.path), c.number);
    EXPECT_EQ(landex::app::StoredDate(c.path), c.date);
    const auto text = landex::app::StoredDateText(c.path);
    // The text and the integer must agree on whether there is a date.
    EXPECT_EQ(text.empty(), c.date == 0) << platform::ToUtf8(text);
}

// A counter such as (2) after the date belongs to neither number nor date. With (x), or a date
// written in another form, nothing is cut off and the whole tail stays in the number.
INSTANTIATE_TEST_SUITE_P(
    Names, StoredName,
    testing::Values(NameCase{u"/b/21/21 02/21 02 010103/21 02 010103 08-02-2018.xml", u"21:02:010103", 20180208},
                    NameCase{u"/b/21 02 010103 12 08-02-2018 (2).xml", u"21:02:010103:12", 20180208},
                    NameCase{u"/b/36 20 0000000 ЗУ1 20-03-2015.XML", u"36:20:0000000:ЗУ1", 20150320},
                    NameCase{u"/b/36 20 1 20-03-2015 (x).xml", u"36:20:1:20-03-2015:(x)", 0},
                    NameCase{u"/b/36 20 1 2015-03-20.xml", u"36:20:1:2015-03-20", 0},
                    NameCase{u"/b/36 20 1 20-3-2015.xml", u"36:20:1:20-3-2015", 0},
                    NameCase{u"/b/odd name.xml", u"odd:name", 0}));

TEST(StoredName, DateTextIsAsTheNameWritesIt)
{
    // The day comes first, as in the name, and the counter is left out.
    EXPECT_EQ(landex::app::StoredDateText(u"/b/40 27 040101 253 29-11-2021 (3).xml"), u"29-11-2021");
}

} // namespace
