#include "app/ImportReasons.h"

#include "app/Messages.h"
#include "app/Texts.h"
#include "engine/DataBase.Intf.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

namespace landex::app {

namespace {

bool Contains(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != std::u16string_view::npos;
}

// The parser's own reasons follow the first line, which only names the working copy of the document.
std::u16string ParserReason(std::u16string_view reason)
{
    const auto lineEnd = reason.find_first_of(u"\r\n");
    auto rest = lineEnd == std::u16string_view::npos ? std::u16string_view{} : reason.substr(lineEnd);
    return OneLine(platform::Trim(rest));
}

} // namespace

std::u16string PlainReason(std::u16string_view reason)
{
    const auto trimmed = platform::Trim(reason);
    const std::u16string_view text = trimmed;
    if (text == ImportNoEntryText)
        return UnknownKindText;
    if (text.empty() || text == ImportNothingFoundText)
        return NoDocumentText;
    if (text.starts_with(ProcessingErrorText))
        return DamagedDocumentText + ParserReason(text);
    if (text.starts_with(u"Cannot open ") && Contains(text, u" as a ZIP archive"))
        return NotAnArchiveText;
    if (text == platform::FormatText(ImportTooDeepText, {platform::NumberText(MaxArchiveNesting)}))
        return platform::FormatText(TooDeepText, {platform::NumberText(MaxArchiveNesting)});
    if (text == platform::PathNotFoundText || text == platform::FileExistsText || Contains(text, u"No space left") ||
        Contains(text, u"Input/output error") || Contains(text, u"Permission denied") ||
        Contains(text, u"Read-only file system"))
        return StoreFailedText + OneLine(text);
    return OneLine(text);
}

} // namespace landex::app
