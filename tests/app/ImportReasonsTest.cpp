// What a user is told about a document or an archive that was not filed: chosen from the record's outcome and
// its error's category, whatever the message says.
#include "app/ImportReasons.h"
#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace apptest {
namespace {

using landex::app::PlainReason;
using platform::ErrorCategory;

// One import record in short form with the sentence expected for it. The name becomes part of the
// test's name, so it must be unique and made of letters, digits and underscores.
struct ReasonCase
{
    const char* name;
    TImportOutcome outcome;
    ErrorCategory category;
    std::u16string message;
    std::u16string detail;
    std::u16string plain;
};

// Sets just the fields that the cases vary; the rest of the record keeps its defaults.
TImportRecord RecordOf(const ReasonCase& c)
{
    TImportRecord record;
    record.Outcome = c.outcome;
    record.Category = c.category;
    record.Message = c.message;
    record.Detail = c.detail;
    return record;
}

// A std::u16string, so that + works with the literals in the table. It must stay above Cases: both
// are built at start-up in the order they are defined in the file, and the table reads this one.
const std::u16string StoreFailed = landex::app::StoreFailedText;

// Messages are chosen to mislead or to say nothing, so that a sentence taken from them would show.
// TooDeep has the message "anything" and must still name the limit of 16. BrokenXml takes its text
// from detail, with the line break turned into "; ", and not from the message with the temporary
// path. LinkInBase puts its detail, the folder, in brackets. The System, General and
// UnreadableItem categories have no sentence of their own in these cases, so there the message
// itself is shown.
const ReasonCase Cases[] = {
    {"UnknownKind",
     TImportOutcome::UnknownKind,
     ErrorCategory::General,
     ImportNoEntryText,
     {},
     landex::app::UnknownKindText},
    {"NoDocumentItem", TImportOutcome::NoDocumentItem, ErrorCategory::General, {}, {}, landex::app::NoDocumentText},
    {"NothingFound",
     TImportOutcome::NothingFound,
     ErrorCategory::General,
     ImportNothingFoundText,
     {},
     landex::app::NoDocumentText},
    {"TooDeep",
     TImportOutcome::TooDeep,
     ErrorCategory::General,
     u"anything",
     {},
     platform::FormatText(landex::app::TooDeepText, {u"16"})},
    {"BrokenXml", TImportOutcome::BrokenXml, ErrorCategory::BrokenXml,
     std::u16string(ProcessingErrorText) + u"\"/tmp/w/x.xml\"\r\nStart tag expected", u"Start tag expected\nline 1",
     std::u16string(landex::app::DamagedDocumentText) + u"Start tag expected; line 1"},
    {"NotAnArchive",
     TImportOutcome::UnreadableArchive,
     ErrorCategory::NotAnArchive,
     u"Не удаётся открыть архив",
     {},
     landex::app::NotAnArchiveText},
    // A system's message in the user's language, or in none known, still gives the category's sentence.
    {"FullDiskInRussian",
     TImportOutcome::StoreFailed,
     ErrorCategory::NoSpace,
     u"На устройстве не осталось свободного места: '/b/x.xml'",
     {},
     StoreFailed + u"на диске нет места."},
    {"RefusedInGerman",
     TImportOutcome::StoreFailed,
     ErrorCategory::AccessDenied,
     u"Keine Berechtigung: '/b'",
     {},
     StoreFailed + u"нет доступа."},
    {"ReadOnly",
     TImportOutcome::StoreFailed,
     ErrorCategory::ReadOnly,
     u"",
     {},
     StoreFailed + u"диск доступен только для чтения."},
    {"InputOutput",
     TImportOutcome::StoreFailed,
     ErrorCategory::InputOutput,
     u"E/S",
     {},
     StoreFailed + u"ошибка ввода-вывода на диске."},
    {"OtherSystemError",
     TImportOutcome::StoreFailed,
     ErrorCategory::System,
     u"Invalid cross-device link\n'/b'",
     {},
     StoreFailed + u"Invalid cross-device link; '/b'"},
    // Words of a system message in a general failure choose nothing.
    {"GeneralSpeaksOfSpace",
     TImportOutcome::Failed,
     ErrorCategory::General,
     u"No space left on device",
     {},
     u"No space left on device"},
    {"GeneralOnTwoLines",
     TImportOutcome::Failed,
     ErrorCategory::General,
     u"some\nother reason",
     {},
     u"some; other reason"},
    {"LinkInBase", TImportOutcome::StoreFailed, ErrorCategory::LinkInBase,
     u"A link where a folder of the base belongs is not followed: '/base/36'", u"/base/36",
     StoreFailed + u"папка базы оказалась ссылкой или была подменена (/base/36)."},
    {"UnreadableItem",
     TImportOutcome::UnreadableItem,
     ErrorCategory::UnreadableItem,
     u"Item 'a.xml' of archive '/in/a.zip' is encrypted",
     {},
     u"Item 'a.xml' of archive '/in/a.zip' is encrypted"},
};

class Reasons : public testing::TestWithParam<ReasonCase>
{
};

TEST_P(Reasons, AreChosenFromTheOutcomeAndTheCategory)
{
    // Both sides are turned into UTF-8 so that a failing case prints as readable text.
    EXPECT_EQ(platform::ToUtf8(PlainReason(RecordOf(GetParam()))), platform::ToUtf8(GetParam().plain));
}

// The last argument names each test after its case, so a failure ends in, say, /ReadOnly instead
// of an index.
INSTANTIATE_TEST_SUITE_P(Cases, Reasons, testing::ValuesIn(Cases),
                         [](const auto& test) { return std::string(test.param.name); });

// An exception with a category of its own gives the category's sentence behind the store-failed
// heading, and its message is dropped.
TEST(Reasons, OfAnErrorComeFromItsCategory)
{
    EXPECT_EQ(PlainReason(platform::Exception(u"Нет места", ErrorCategory::NoSpace, ENOSPC)),
              StoreFailed + u"на диске нет места.");
    // No category is given here, so the message comes back unchanged. The text overload, tried in
    // ImportLogTest.cpp, turns this same wording into the not-an-archive sentence; the two must
    // not be mixed up.
    EXPECT_EQ(PlainReason(platform::Exception(u"Cannot open 'x' as a ZIP archive: Not a zip archive")),
              u"Cannot open 'x' as a ZIP archive: Not a zip archive")
        << "the message's words are no category";
    // An exception from outside the platform library has no category at all and is shown by its
    // what() text.
    EXPECT_EQ(PlainReason(std::runtime_error("plain")), u"plain");
}

TEST(Reasons, EveryCategoryHasASentenceInBothLanguages)
{
    // The loop casts each number from 0 to LinkInBase, so it relies on the enumerators being
    // consecutive. A category added after LinkInBase is reached only if this bound is moved with
    // it.
    for (int c = 0; c <= static_cast<int>(ErrorCategory::LinkInBase); ++c) {
        const auto category = static_cast<ErrorCategory>(c);
        EXPECT_NE(std::u16string(platform::CategorySentence(category, platform::Language::Russian)), u"");
        EXPECT_NE(std::u16string(platform::CategorySentence(category, platform::Language::English)), u"");
    }
    // An exhausted quota (EDQUOT) reads the same to a user as a full disk. EXDEV stands for the
    // codes without a sentence of their own: they fall to System, where the message is shown, as
    // in the OtherSystemError case.
    EXPECT_EQ(platform::CategoryOfSystemError(ENOSPC), ErrorCategory::NoSpace);
    EXPECT_EQ(platform::CategoryOfSystemError(EDQUOT), ErrorCategory::NoSpace);
    EXPECT_EQ(platform::CategoryOfSystemError(EPERM), ErrorCategory::AccessDenied);
    EXPECT_EQ(platform::CategoryOfSystemError(EXDEV), ErrorCategory::System);
}

} // namespace
} // namespace apptest
