// The engine's import log read back, and its reasons put in a user's words.
#include "app/ImportLog.h"
#include "app/ImportReasons.h"
#include "app/Texts.h"
#include "engine/DataBase.Intf.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace apptest {
namespace {

using landex::app::LogEventKind;
using landex::app::ParseImportLog;
using landex::app::PlainReason;

// The expected event beside the log line it is read from. What detail holds depends on the kind:
// the bare path for a stored or replaced document, the whole reason for a failure.
struct LogCase
{
    const char16_t* line;
    LogEventKind kind;
    const char16_t* archive;
    const char16_t* detail;
};

class ImportLogLines : public testing::TestWithParam<LogCase>
{
};

TEST_P(ImportLogLines, AreReadBackIntoEvents)
{
    const auto& c = GetParam();
    // The line is closed with a newline here, as in a log with complete lines; a last line without
    // one is tried in LinesOfOtherShapesAreIgnored.
    const auto events = ParseImportLog(std::u16string(c.line) + u"\n");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, c.kind);
    EXPECT_EQ(events[0].archive, c.archive);
    EXPECT_EQ(events[0].detail, c.detail);
}

// For the stored kinds the quotes around the path are stripped, but a Failed detail keeps its own:
// everything after the archive's colon is the reason. In the fourth case the archive's name
// contains a quote, a colon and a space, the same sequence that closes a name, so cutting at the
// first such place would give a wrong archive.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ImportLogLines,
    testing::Values(LogCase{u"Архив \"/in/a.zip\": документ сохранён как \"/b/36/36 1/36 1 01-02-2020.xml\"",
                            LogEventKind::Stored, u"/in/a.zip", u"/b/36/36 1/36 1 01-02-2020.xml"},
                    LogCase{u"Архив \"/in/a.zip\": документ заменил прежнюю копию \"/b/x.xml\"", LogEventKind::Replaced,
                            u"/in/a.zip", u"/b/x.xml"},
                    LogCase{
                        u"Архив \"/in/a.zip\": документ сохранён рядом с другим документом того же номера и даты как "
                        u"\"/b/x (2).xml\"",
                        LogEventKind::StoredBeside, u"/in/a.zip", u"/b/x (2).xml"},
                    // Quotes and colons in a path do not cut it short.
                    LogCase{u"Архив \"/in/\"q\": a.zip\": документ сохранён как \"/b/y.xml\"", LogEventKind::Stored,
                            u"/in/\"q\": a.zip", u"/b/y.xml"},
                    LogCase{u"Архив \"/in/b.zip\": Ошибка в обработке файла \"/t/x.xml\"", LogEventKind::Failed,
                            u"/in/b.zip", u"Ошибка в обработке файла \"/t/x.xml\""}));

TEST(ImportLog, LinesOfOtherShapesAreIgnored)
{
    // Three lines that give no event: an empty one, a foreign one, and one that starts with the
    // right word but has no quoted archive.
    EXPECT_TRUE(ParseImportLog(u"\nsomething else\nАрхив без кавычек\n").empty());
    // The second line has no newline at its end and a reason of no known shape, and it still
    // counts as an event.
    EXPECT_EQ(ParseImportLog(u"Архив \"/a.zip\": документ сохранён как \"/x.xml\"\nАрхив \"/b.zip\": причина").size(),
              2u);
}

struct ReasonCase
{
    std::u16string engine;
    std::u16string plain;
};

class Reasons : public testing::TestWithParam<ReasonCase>
{
};

// This uses the overload that takes bare text, so the wording of the engine's message is all it
// has to choose by; the overloads for records and exceptions go by category.
TEST_P(Reasons, ArePutInAUsersWords)
{
    EXPECT_EQ(PlainReason(GetParam().engine), GetParam().plain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Reasons,
    testing::Values(ReasonCase{ImportNoEntryText, landex::app::UnknownKindText},
                    ReasonCase{ImportNothingFoundText, landex::app::NoDocumentText},
                    ReasonCase{u"", landex::app::NoDocumentText},
                    ReasonCase{std::u16string(ProcessingErrorText) + u"\"/tmp/w/x.xml\"\r\nStart tag expected\nline 1",
                               std::u16string(landex::app::DamagedDocumentText) + u"Start tag expected; line 1"},
                    ReasonCase{u"Cannot open '/in/b.zip' as a ZIP archive: Not a zip archive",
                               landex::app::NotAnArchiveText},
                    ReasonCase{platform::FormatText(ImportTooDeepText, {u"16"}),
                               platform::FormatText(landex::app::TooDeepText, {u"16"})},
                    ReasonCase{u"No space left on device: '/b/x.xml'",
                               std::u16string(landex::app::StoreFailedText) + u"No space left on device: '/b/x.xml'"},
                    ReasonCase{u"some\nother reason", u"some; other reason"}));

} // namespace
} // namespace apptest
