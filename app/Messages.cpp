/*
 * Gives errors, multi-line texts and import counts the form a user reads, leaving message lookup,
 * line folding and number formatting to the platform layer and joining the summary's fixed texts
 * here.
 */
#include "app/Messages.h"

#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace landex::app {

std::u16string MessageOf(const std::exception& error)
{
    return platform::MessageOf(error);
}

std::u16string OneLine(std::u16string_view text)
{
    return platform::FoldLines(text, u"; ");
}

std::u16string ImportSummaryText(std::size_t added, std::size_t failed)
{
    return SummaryAddedText + platform::NumberText(static_cast<long long>(added)) + SummaryFailedText +
           platform::NumberText(static_cast<long long>(failed)) + u".";
}

} // namespace landex::app
