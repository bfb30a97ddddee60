/*
 * Pins down how TMSStringParser splits text at any character of a delimiter set and what it does
 * at the edges. A table of cases runs Parse with and without skipping empty tokens and compares
 * both the returned count and the tokens. The other tests cover the state that a parser keeps
 * between calls: its tokens before the first Parse, access by index, search, joining, and a change
 * of the delimiters.
 */
#include "common/MSStringParser.h"

#include <gtest/gtest.h>
#include <ostream>

#include <vector>

namespace {

// Reads through the public count and index calls, so it shows the parser's current tokens,
// including changes made by SetToken.
std::vector<std::u16string> Tokens(const TMSStringParser& parser)
{
    std::vector<std::u16string> out;
    for (int i = 0; i < parser.GetCountToken(); ++i)
        out.push_back(parser.GetToken(i));
    return out;
}

struct ParseCase
{
    std::u16string delimiters;
    std::u16string text;
    bool skipEmpty;
    std::vector<std::u16string> tokens;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print a failing case.
// Characters outside ASCII become '?'.
void PrintTo(const ParseCase& c, std::ostream* out)
{
    for (const char16_t ch : c.text)
        *out << (ch < 0x80 ? static_cast<char>(ch) : '?');
    *out << (c.skipEmpty ? " (skip empty)" : "");
}

class ParseTable : public testing::TestWithParam<ParseCase>
{
};

TEST_P(ParseTable, GivesTheTokensOfTheContract)
{
    const auto& c = GetParam();
    TMSStringParser parser(c.delimiters);
    EXPECT_EQ(parser.Parse(c.text, c.skipEmpty), static_cast<int>(c.tokens.size()));
    EXPECT_EQ(Tokens(parser), c.tokens);
}

// Without skipping, one delimiter at the start and one at the end give no token of their own, but
// a second one does: ",a" gives just "a", while ",,a" gives "" and "a". Hence "," gives nothing
// and ",," one empty token. With an empty delimiter set the whole text is one token.
INSTANTIATE_TEST_SUITE_P(Examples, ParseTable,
                         testing::Values(
                             // The comma table, both ways of treating empty tokens.
                             ParseCase{u",", u"a,b", false, {u"a", u"b"}}, ParseCase{u",", u"a,b", true, {u"a", u"b"}},
                             ParseCase{u",", u"a,,b", false, {u"a", u"", u"b"}},
                             ParseCase{u",", u"a,,b", true, {u"a", u"b"}}, ParseCase{u",", u",a", false, {u"a"}},
                             ParseCase{u",", u",a", true, {u"a"}}, ParseCase{u",", u",,a", false, {u"", u"a"}},
                             ParseCase{u",", u",,a", true, {u"a"}}, ParseCase{u",", u"a,", false, {u"a"}},
                             ParseCase{u",", u"a,", true, {u"a"}}, ParseCase{u",", u"a,,", false, {u"a", u""}},
                             ParseCase{u",", u"a,,", true, {u"a"}}, ParseCase{u",", u",", false, {}},
                             ParseCase{u",", u",", true, {}}, ParseCase{u",", u",,", false, {u""}},
                             ParseCase{u",", u",,", true, {}},
                             ParseCase{u",", u"a,,,,b", false, {u"a", u"", u"", u"", u"b"}},
                             // Empty text, empty delimiter set.
                             ParseCase{u",", u"", false, {}}, ParseCase{u"", u"a,b c", true, {u"a,b c"}},
                             // Cadastral numbers.
                             ParseCase{u" ;:", u"36:20:0000000:12", true, {u"36", u"20", u"0000000", u"12"}},
                             ParseCase{u" ;:", u"  36: 20: 0000000: 12  ", true, {u"36", u"20", u"0000000", u"12"}},
                             ParseCase{u" ;:", u"36;20 0000000:ЗУ1", true, {u"36", u"20", u"0000000", u"ЗУ1"}},
                             // Lists: a blank after a comma stays with the entry.
                             ParseCase{u",\r\n", u"36:20\r\n36:21", true, {u"36:20", u"36:21"}},
                             ParseCase{u",\r\n", u"36:20, 36:21", true, {u"36:20", u" 36:21"}}));

// A new parser differs from one that has parsed an empty text, which holds no token at all. The
// default delimiter is a tab.
TEST(MSStringParser, NewParserHoldsOneEmptyToken)
{
    TMSStringParser plain;
    EXPECT_EQ(plain.GetCountToken(), 1);
    EXPECT_EQ(plain.GetToken(0), u"");
    EXPECT_EQ(plain.GetDelimiters(), u"\t");
    TMSStringParser withSet(u",");
    EXPECT_EQ(withSet.GetCountToken(), 1);
}

// With two tokens the valid indexes are 0 and 1. Outside them GetToken returns the text "ERROR"
// and SetToken changes nothing, so 2, the count itself, is already out of range.
TEST(MSStringParser, IndexOutsideTheTokensIsHarmless)
{
    TMSStringParser parser(u",");
    parser.Parse(u"a,b", true);
    EXPECT_EQ(parser.GetToken(2), u"ERROR");
    EXPECT_EQ(parser.GetToken(-1), u"ERROR");
    parser.SetToken(2, u"x");
    parser.SetToken(-1, u"x");
    parser.SetToken(1, u"c");
    EXPECT_EQ(Tokens(parser), (std::vector<std::u16string>{u"a", u"c"}));
}

// In "a B a b" the text "a" stands at 0 and 2, and the later index wins. Case matters: "b" is
// found at 3, not at 1, and "A" gives -1.
TEST(MSStringParser, FindTokenReturnsTheLastExactMatch)
{
    TMSStringParser parser(u" ");
    parser.Parse(u"a B a b", true);
    EXPECT_EQ(parser.FindToken(u"a"), 2);
    EXPECT_EQ(parser.FindToken(u"b"), 3);
    EXPECT_EQ(parser.FindToken(u"A"), -1);
}

// The result starts with the delimiter, unlike a usual join, and without tokens it is empty.
TEST(MSStringParser, GetStringPutsTheDelimiterBeforeEachToken)
{
    TMSStringParser parser(u" ");
    parser.Parse(u"a b", true);
    EXPECT_EQ(parser.GetString(u','), u",a,b");
    parser.Parse(u"", true);
    EXPECT_EQ(parser.GetString(u','), u"");
}

// SetDelimiters does not split the held text again: the tokens stay "a" and "b;c" until the next
// Parse. Both parses give two tokens, so the last check compares their contents.
TEST(MSStringParser, ChangedDelimitersAffectOnlyLaterParses)
{
    TMSStringParser parser(u",");
    parser.Parse(u"a,b;c", true);
    parser.SetDelimiters(u";");
    EXPECT_EQ(parser.GetCountToken(), 2);
    parser.Parse(u"a,b;c", true);
    EXPECT_EQ(Tokens(parser), (std::vector<std::u16string>{u"a,b", u"c"}));
}

} // namespace
