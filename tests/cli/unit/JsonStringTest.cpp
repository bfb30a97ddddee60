// JsonString alone: what must be escaped is, and the result is JSON that a parser reads back to the text.
#include "cli/Json.h"
#include "platform/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

struct JsonCase
{
    const char* name;
    std::u16string text;
    std::string literal;
    bool readsBack = true; // false for a lone surrogate, which has no UTF-8
};

class JsonStringTest : public testing::TestWithParam<JsonCase>
{
};

TEST_P(JsonStringTest, EscapesWhatJsonRequires)
{
    const auto& c = GetParam();
    EXPECT_EQ(cli::JsonString(c.text), c.literal);
    // A lone surrogate is checked only by its literal, since there is no UTF-8 text to compare a
    // parsed value with.
    if (!c.readsBack)
        return;
    const auto parsed = nlohmann::json::parse(cli::JsonString(c.text));
    ASSERT_TRUE(parsed.is_string());
    EXPECT_EQ(parsed.get<std::string>(), platform::ToUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonStringTest,
    testing::Values(JsonCase{"plain", u"36 20 1.xml", "\"36 20 1.xml\""}, JsonCase{"quote", u"a\"b", R"("a\"b")"},
                    JsonCase{"backslash", u"T:\\Landex\\36", R"("T:\\Landex\\36")"},
                    JsonCase{"backslash before quote", u"\\\"", R"("\\\"")"},
                    JsonCase{"trailing backslash", u"a\\", R"("a\\")"},
                    JsonCase{"newline and tab", u"a\nb\tc", R"("a\u000ab\u0009c")"},
                    JsonCase{"nul and unit separator", std::u16string(u"\0\x1f", 2), R"("\u0000\u001f")"},
                    JsonCase{"del and c1 stay raw", u"\x7f\x85", "\"\x7f\xc2\x85\""},
                    JsonCase{"cyrillic", u"Ёж", "\"Ёж\""}, JsonCase{"pair", u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
                    JsonCase{"lone high", u"a\xD800z", R"("a\ud800z")", false},
                    JsonCase{"lone low", u"\xDC80", R"("\udc80")", false},
                    JsonCase{"high at the end", u"\xDBFF", R"("\udbff")", false},
                    JsonCase{"two highs then low", u"\xD800\xD83D\xDE00", "\"\\ud800\xF0\x9F\x98\x80\"", false},
                    JsonCase{"empty", u"", "\"\""}),
    [](const testing::TestParamInfo<JsonCase>& row) {
        std::string name = row.param.name;
        // GoogleTest accepts only letters, digits and underscores here, so "lone high" becomes
        // "lone_high". Names must still differ after this replacement.
        for (auto& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(JsonObjectTest, JoinsMembersAndWritesNull)
{
    cli::JsonObject object;
    // Add returns the object, so calls chain, and members keep the order they were added in.
    object.Add("path", u"C:\\a\"b").Add("reason", std::nullopt);
    EXPECT_EQ(object.Text(), R"({"path":"C:\\a\"b","reason":null})");
    EXPECT_EQ(cli::JsonObject().Text(), "{}");
}

} // namespace
