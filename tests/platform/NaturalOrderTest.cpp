/*
 * Checks the order in which names are sorted for people: numbers by value, letters without regard
 * to case, and a fixed order for names that would otherwise tie. Sorted runs names through
 * SortByName, Paths builds the expected list in the same form, and NaturalLess and NaturalKey are
 * also tested directly.
 */
#include "platform/NaturalOrder.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

using platform::FromUtf8;

std::vector<std::u16string> Sorted(std::vector<std::string> names)
{
    std::vector<std::u16string> paths;
    for (const auto& name : names)
        paths.push_back(u"/base/" + FromUtf8(name));
    platform::SortByName(paths);
    return paths;
}

std::vector<std::u16string> Paths(const std::vector<std::string>& names)
{
    std::vector<std::u16string> paths;
    for (const auto& name : names)
        paths.push_back(u"/base/" + FromUtf8(name));
    return paths;
}

TEST(NaturalOrder, SortsNamesAsPeopleReadThem)
{
    // The last row has 20 and 21 digits, more than 64 bits can hold, so numbers cannot be compared
    // by converting them to such an integer.
    const std::vector<std::vector<std::string>> orders = {
        {"4", "45", "86", "154", "289", "347"},
        {"11", "21", "72", "77"},
        {"36 20 0000001 4", "36 20 0000001 45", "36 20 0000001 154"},
        {"36 20 4 01-02-2003.xml", "36 20 4 02-01-2003.xml", "36 20 4 10-01-2003.xml"},
        {"a", "B", "c", "Д", "е", "Ж"},
        {"x2", "x10", "X11", "y"},
        // Names equal but for case or leading zeros keep an order of their own.
        {"007", "07", "7", "8"},
        {"A", "a"},
        {"", " ", "0", "1", "a"},
        {"file", "file (2).xml", "file 2.xml", "file.xml"}, // character by character: ' ' < '(' < digits < '.'

        {"99999999999999999999", "100000000000000000000"},
    };
    for (const auto& order : orders) {
        auto shuffled = order;
        // The fixed seed gives the same input on every run, so a failure can be repeated.
        std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(7));
        std::reverse(shuffled.begin(), shuffled.end());
        const auto sorted = Sorted(shuffled);
        for (size_t i = 0; i + 1 < sorted.size(); ++i) {
            // The prefix "/base/" has six characters, so substr(6) leaves the name. Testing
            // neighbours both ways shows that no two names tie.
            EXPECT_TRUE(platform::NaturalLess(sorted[i].substr(6), sorted[i + 1].substr(6)))
                << platform::ToUtf8(sorted[i]) << " before " << platform::ToUtf8(sorted[i + 1]);
            EXPECT_FALSE(platform::NaturalLess(sorted[i + 1].substr(6), sorted[i].substr(6)));
        }
        EXPECT_EQ(sorted, Paths(order));
    }
}

TEST(NaturalOrder, LeadingZerosAndCaseAreOnlyTieBreakers)
{
    // 007 and 7 count as equal at first, so b before c decides; the zeros would matter only if the
    // rest were the same.
    EXPECT_TRUE(platform::NaturalLess(u"007b", u"7c"));
    EXPECT_TRUE(platform::NaturalLess(u"b7", u"B8"));
    EXPECT_TRUE(platform::NaturalLess(u"B7", u"b8"));
    EXPECT_NE(platform::NaturalKey(u"A"), platform::NaturalKey(u"a"));
}

TEST(NaturalOrder, OneKeyInEitherEncoding)
{
    // Includes a character outside the 16-bit range and bytes that are not valid UTF-8.
    for (const std::string name : {"36 20 0000001 154", "Кадастр 12.xml", "\xF0\x9F\x93\x84 1", "bad \xFF\xFE 2"})
        EXPECT_EQ(platform::NaturalKey(name), platform::NaturalKey(FromUtf8(name))) << name;
}

} // namespace
