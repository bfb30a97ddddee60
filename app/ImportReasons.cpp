/*
 * Turns a failure into one sentence for the user, by two routes that meet in ReasonOfCategory. An
 * import record is judged by its outcome first, since some outcomes are a reason in themselves,
 * and otherwise by its error category. An exception has only a category to go by, and only when it
 * is a platform::Exception.
 */
#include "app/ImportReasons.h"

#include "app/Messages.h"
#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace landex::app {

namespace {

std::u16string ReasonOfCategory(platform::ErrorCategory category, std::u16string_view message,
                                std::u16string_view detail)
{
    using platform::ErrorCategory;
    switch (category) {
    case ErrorCategory::BrokenXml:
        return DamagedDocumentText + OneLine(platform::Trim(detail));
    case ErrorCategory::NotAnArchive:
        return NotAnArchiveText;
    case ErrorCategory::NotFound:
    case ErrorCategory::AlreadyExists:
    case ErrorCategory::NoSpace:
    case ErrorCategory::AccessDenied:
    case ErrorCategory::ReadOnly:
    case ErrorCategory::InputOutput:
        // Message and detail are both dropped for these categories; the category's own sentence
        // stands in for them.
        return StoreFailedText + (platform::CategorySentence(category, TextLanguage()) + std::u16string(u"."));
    case ErrorCategory::LinkInBase:
        // The detail goes in brackets before the full stop, and an empty one leaves no brackets
        // behind.
        return StoreFailedText + (platform::CategorySentence(category, TextLanguage()) +
                                  (detail.empty() ? std::u16string() : u" (" + std::u16string(detail) + u")") + u".");
    case ErrorCategory::System:
        // No sentence of ours says more than the system's own message.
        return StoreFailedText + OneLine(platform::Trim(message));
    case ErrorCategory::General:
    case ErrorCategory::UnreadableItem:
        break;
    }
    const auto text = OneLine(platform::Trim(message));
    // A message that is empty after trimming still has to give the user a reason, so
    // NoDocumentText takes its place.
    return text.empty() ? std::u16string(NoDocumentText) : text;
}

} // namespace

std::u16string PlainReason(const TImportRecord& record)
{
    switch (record.Outcome) {
    case TImportOutcome::UnknownKind:
        return UnknownKindText;
    case TImportOutcome::NoDocumentItem:
    case TImportOutcome::NothingFound:
        return NoDocumentText;
    case TImportOutcome::TooDeep:
        return platform::FormatText(TooDeepText, {platform::NumberText(MaxArchiveNesting)});
    default:
        return ReasonOfCategory(record.Category, record.Message, record.Detail);
    }
}

std::u16string PlainReason(const std::exception& error)
{
    // Any other exception type counts as General, which shows its own message.
    const auto* own = dynamic_cast<const platform::Exception*>(&error);
    return ReasonOfCategory(own ? own->Category() : platform::ErrorCategory::General, platform::MessageOf(error), {});
}

} // namespace landex::app
