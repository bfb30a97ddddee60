#include "platform/IniFile.h"
#include "TestSupport.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

using testsupport::ReadText;
using testsupport::WriteText;

TEST(IniFile, AbsentKeysReadEmptyAndNamesIgnoreCase)
{
    testsupport::ScratchDir scratch;
    WriteText(scratch / "a.ini", "\xEF\xBB\xBF[Landex]\r\n Directory = /base \r\n[Other]\r\nX=1\r\n");
    platform::IniFile ini((scratch / "a.ini").u16string());
    EXPECT_EQ(ini.ReadString(u"landex", u"DIRECTORY"), u"/base");
    EXPECT_EQ(ini.ReadString(u"Landex", u"X"), u"");
    EXPECT_EQ(ini.ReadString(u"Missing", u"X", u"dflt"), u"dflt");
    platform::IniFile none((scratch / "none.ini").u16string());
    EXPECT_EQ(none.ReadString(u"Landex", u"Directory"), u"");
}

TEST(IniFile, WritesUpdateInPlaceAndKeepEverythingElse)
{
    testsupport::ScratchDir scratch;
    const auto path = scratch / "a.ini";
    WriteText(path, "; comment\n[Landex]\nA=1\n# note\nB=2\n\n[Other]\nA=9\n");
    platform::IniFile ini(path.u16string());
    ini.WriteString(u"Landex", u"B", u"3");
    ini.WriteString(u"Landex", u"C", u"Кадастр");
    ini.WriteString(u"New", u"D", u"4");
    EXPECT_EQ(ReadText(path), "; comment\n[Landex]\nA=1\n# note\nB=3\nC=Кадастр\n\n[Other]\nA=9\n[New]\nD=4\n");
    EXPECT_EQ(platform::IniFile(path.u16string()).ReadString(u"Landex", u"C"), u"Кадастр");
}

TEST(IniFile, FailedWriteRaisesWithThePath)
{
    testsupport::ScratchDir scratch;
    WriteText(scratch / "file", "");
    const auto path = (scratch / "file/a.ini").u16string();
    platform::IniFile ini(path);
    try {
        ini.WriteString(u"Landex", u"A", u"1");
        FAIL();
    } catch (const platform::Exception& e) {
        EXPECT_EQ(e.Message(), u"Unable to write to " + path);
    }
}

} // namespace
