/*
 * Checks dates held as one yyyymmdd number: read from ISO text, written back, and counted in days
 * from 1970-01-01.
 */
#include "app/history/Dates.h"

#include <gtest/gtest.h>

namespace {

namespace history = landex::app::history;

TEST(Dates, IsoTextReadsOnlyAsAWholeDate)
{
    // 0 stands for text that is no date. The year 1 loses its leading zeros as a number: 1 × 10000
    // + 1 × 100 + 31 = 10131.
    const std::pair<const char*, int> cases[] = {
        {"2021-11-29", 20211129}, {"0001-01-31", 10131}, {"2021-13-01", 0}, {"2021-00-10", 0},
        {"2021-01-32", 0},        {"2021-01-00", 0},     {"20x1-01-01", 0}, {"2021-1-011", 0},
        {"2021/11/29", 0},        {"2021-11-29 ", 0},    {"-021-11-29", 0}, {"", 0},
    };
    for (const auto& [text, date] : cases)
        EXPECT_EQ(history::IsoDateNumber(text), date) << text;
}

TEST(Dates, NumbersAreWrittenAndCountedAsDays)
{
    EXPECT_EQ(history::IsoDate(20211129), "2021-11-29");
    EXPECT_EQ(history::IsoDate(10131), "0001-01-31");
    // Read once and kept, so midnight passing between calls cannot fail the round trip.
    const int today = history::Today();
    EXPECT_EQ(history::IsoDateNumber(history::IsoDate(today)), today);
    EXPECT_EQ(history::DaysOf(19700101), 0);
    EXPECT_EQ(history::DaysOf(20000301) - history::DaysOf(20000228), 2) << "2000 is a leap year";
    EXPECT_EQ(history::DaysOf(19000301) - history::DaysOf(19000228), 1) << "1900 is not";
    EXPECT_EQ(history::DaysOf(20211230) - history::DaysOf(20211129), 31);
}

} // namespace
