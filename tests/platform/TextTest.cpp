/*
 * Checks conversion between UTF-8 and UTF-16, simple text helpers, and WideString, a string that
 * stores its length and may contain zeros.
 */
#include "platform/Text.h"
#include "platform/WideString.h"

#include <gtest/gtest.h>

namespace {

TEST(Text, Utf8RoundTripKeepsEveryByte)
{
    // Malformed input must survive too: stray bytes, an overlong form, an encoded surrogate and a
    // cut sequence.
    for (const std::string bytes : {"", "plain", "Кадастр 36:20", "\xF0\x9F\x8F\xA0", "bad \xff\xfe tail", "\xC0\xAF",
                                    "\xED\xA0\x80", "cut \xE2\x82"}) {
        EXPECT_EQ(platform::ToUtf8(platform::FromUtf8(bytes)), bytes);
    }
    EXPECT_EQ(platform::FromUtf8("Кадастр"), u"Кадастр");
    EXPECT_EQ(platform::ToUtf8(u"\xD800"), "\xEF\xBF\xBD") << "a lone high surrogate becomes U+FFFD";
}

TEST(Text, AsciiLowerAndTrim)
{
    EXPECT_EQ(platform::AsciiLower(u"ABC xyz ЗУ"), u"abc xyz ЗУ");
    EXPECT_EQ(platform::Trim(u" \t a b \r\n"), u"a b");
    EXPECT_EQ(platform::Trim(u"   "), u"");
}

TEST(WideString, IsLengthPrefixedAndOwnsItsCopy)
{
    // The length is given because the constructor would otherwise stop at the embedded zero.
    const std::u16string text(u"a\0b", 3);
    platform::WideString wide(text);
    EXPECT_EQ(wide.Length(), 3u);
    EXPECT_EQ(wide.ToU16(), text);
    EXPECT_EQ(wide.c_bstr()[3], u'\0');
    EXPECT_EQ(platform::SysStringLen(wide.c_bstr()), 3u);
    platform::WideString copy = wide;
    // Different addresses mean that the copy has its own buffer.
    EXPECT_NE(copy.c_bstr(), wide.c_bstr());
    EXPECT_TRUE(copy == wide);
    platform::WideString empty;
    // An empty string has no buffer, and SysStringLen accepts the null pointer as length 0.
    EXPECT_EQ(empty.c_bstr(), nullptr);
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_EQ(platform::SysStringLen(nullptr), 0u);
    platform::WideString moved = std::move(copy);
    EXPECT_EQ(moved.ToU16(), text);
}

} // namespace
