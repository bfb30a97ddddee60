// landex stale: the numbers whose newest document is older than the age, counted up to a fixed day.
#include "CliFixture.h"

#include <gtest/gtest.h>

namespace clitest {
namespace {

class Stale : public FiledBaseTest
{
};

// The filed samples' newest documents: 40:27:000000:171 and 40:27:040101:253 of 2021-11-29, 77:01:0004044:3224 of
// 2021-04-01, 40:11:000000:19 of 2012-07-23 and the plan 21:02:010103 of 2018-02-08.
TEST_F(Stale, ListsTheNumbersPastTheAgeOnTheDayGiven)
{
    const auto result = program.Run({"stale", "--as-of", "2021-12-29", "--days", "30"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Lines(result.out), (std::vector<std::string>{"21:02:010103", "40:11:000000:19", "77:01:0004044:3224"}));

    // The day after the recent extracts' 30 days, they are listed too; a mask keeps to one district.
    EXPECT_EQ(Lines(program.Run({"stale", "--as-of", "2021-12-29", "--days", "30", "--mask", "40 27*"}).out),
              std::vector<std::string>{});
    EXPECT_EQ(Lines(program.Run({"stale", "--as-of", "2021-12-30", "--days", "30", "--mask", "40 27*"}).out),
              (std::vector<std::string>{"40:27:000000:171", "40:27:040101:253"}));
}

TEST_F(Stale, NothingStaleFailsAsGrepDoes)
{
    const auto result = program.Run({"stale", "--as-of", "2012-07-24", "--days", "30", "--mask", "40 11*"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
}

TEST_F(Stale, JsonGivesTheNewestDocumentItsDateAndAge)
{
    const auto result = program.Run({"stale", "--json", "--as-of", "2013-07-23", "--mask", "40 11*"});
    ASSERT_EQ(result.status, 0) << result.err;
    const auto path = program.Base() / "40/40 11/40 11 000000/40 11 000000 19/40 11 000000 19 23-07-2012.xml";
    EXPECT_EQ(result.out, "{\"number\":\"40:11:000000:19\",\"path\":\"" + path.string() +
                              "\",\"date\":\"2012-07-23\",\"age_days\":365}\n");
}

TEST_F(Stale, TheAgeComesFromTheSettingWrittenWithItsDefault)
{
    EXPECT_EQ(Lines(program.Run({"stale", "--as-of", "2021-12-29", "--mask", "40 27*"}).out),
              std::vector<std::string>{});
    EXPECT_NE(testsupport::ReadText(program.Folder() / "Landex.ini").find("StaleAfterDays=30"), std::string::npos);
}

TEST_F(Stale, ADateOfAnotherFormIsAUsageError)
{
    for (const char* date : {"2021-13-01", "30.12.2021", "yesterday"}) {
        const auto result = program.Run({"stale", "--as-of", date});
        EXPECT_EQ(result.status, 2) << date;
        EXPECT_NE(result.err.find(date), std::string::npos) << result.err;
    }
}

} // namespace
} // namespace clitest
