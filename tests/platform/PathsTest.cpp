/*
 * Checks that an extension is expanded into its upper and lower case spellings, up to a limit on
 * its length.
 */
#include "platform/Paths.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

TEST(Paths, ExtensionCasesGiveEverySpellingTheGivenOneFirst)
{
    const auto xml = platform::ExtensionCases(u".XmL");
    // Three letters with two cases each give 2 * 2 * 2 = 8.
    ASSERT_EQ(xml.size(), 8u);
    EXPECT_EQ(xml.front(), u".XmL");
    EXPECT_THAT(xml, UnorderedElementsAre(u".xml", u".xmL", u".xMl", u".xML", u".Xml", u".XmL", u".XMl", u".XML"));
    EXPECT_THAT(platform::ExtensionCases(u".7z"), UnorderedElementsAre(u".7z", u".7Z")) << "only letters vary";
    EXPECT_THAT(platform::ExtensionCases(u""), ElementsAre(u""));
    // Nine letters would give 512 spellings.
    EXPECT_THAT(platform::ExtensionCases(u".abcdefghi"), ElementsAre(u".abcdefghi")) << "too long to spell out";
}

} // namespace
