#include "platform/Wildcard.h"
#include "platform/Exception.h"

#include "platform/Text.h"
#include <gtest/gtest.h>

namespace {

struct MatchCase
{
    std::u16string pattern;
    std::u16string name;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* out)
{
    *out << platform::ToUtf8(c.pattern) << " vs " << platform::ToUtf8(c.name);
}

class WildcardTable : public testing::TestWithParam<MatchCase>
{
};

TEST_P(WildcardTable, ComparesTheWholeName)
{
    const auto& c = GetParam();
    EXPECT_EQ(platform::Wildcard(c.pattern).Matches(c.name), c.matches);
}

INSTANTIATE_TEST_SUITE_P(Rules, WildcardTable,
                         testing::Values(
                             // A star is any run, the empty one included; several stars act as one.
                             MatchCase{u"36*.xml", u"36 20 01-01-2015.xml", true},
                             MatchCase{u"36*.xml", u"36.xml", true}, MatchCase{u"36**.xml", u"36.xml", true},
                             MatchCase{u"36*.xml", u"36 20.inf", false}, MatchCase{u"36*.xml", u"x36.xml", false},
                             MatchCase{u"*", u"", true}, MatchCase{u"a*b*c", u"aXbYc", true},
                             MatchCase{u"a*b*c", u"aXbY", false},
                             // A question mark is one character, none right after a star.
                             MatchCase{u"3?.xml", u"36.xml", true}, MatchCase{u"3?.xml", u"3.xml", false},
                             MatchCase{u"3*?.xml", u"3.xml", true}, MatchCase{u"3*??.xml", u"3.xml", true},
                             // Bracket sets and ranges, negated sets.
                             MatchCase{u"[a-c]1", u"b1", true}, MatchCase{u"[a-c]1", u"d1", false},
                             MatchCase{u"[abc]1", u"C1", true}, MatchCase{u"[!a-c]1", u"d1", true},
                             MatchCase{u"[!a-c]1", u"a1", false}, MatchCase{u"[0-9]*", u"7x", true},
                             // Latin letters ignore case, Cyrillic letters do not.
                             MatchCase{u"*.XML", u"a.xml", true}, MatchCase{u"*.xml", u"A.XML", true},
                             MatchCase{u"зу*", u"ЗУ1", false}, MatchCase{u"ЗУ*", u"ЗУ1", true},
                             // "*.*" takes every name, even one without a dot.
                             MatchCase{u"*.*", u"noext", true}));

TEST(Wildcard, BadPatternsRaise)
{
    for (const auto* pattern : {u"36 [1*.xml", u"[", u"[!", u"a/b*", u"36 20*.x[ml"})
        EXPECT_THROW(platform::Wildcard{pattern}, platform::Exception);
    EXPECT_THROW(platform::Wildcard(std::u16string(u"a\0b", 3)), platform::Exception);
}

TEST(Wildcard, ManyStarsStayFast)
{
    // Backtracking is bounded: this pattern would take ages with naive recursion.
    const std::u16string name(2000, u'a');
    EXPECT_FALSE(platform::Wildcard(u"*a*a*a*a*a*a*a*a*a*a*a*b").Matches(name));
}

} // namespace
