#include "app/Messages.h"

#include "app/Texts.h"
#include "platform/Exception.h"
#include "platform/Text.h"

namespace landex::app {

std::u16string MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const platform::Exception*>(&error))
        return own->Message();
    return platform::FromUtf8(error.what());
}

std::u16string OneLine(std::u16string_view text)
{
    std::u16string line;
    bool inBreak = false;
    for (const char16_t c : text) {
        if (c == u'\r' || c == u'\n') {
            inBreak = true;
            continue;
        }
        if (inBreak && !line.empty())
            line += u"; ";
        inBreak = false;
        line += c;
    }
    return line;
}

std::u16string ImportSummaryText(std::size_t added, std::size_t failed)
{
    return SummaryAddedText + platform::NumberText(static_cast<long long>(added)) + SummaryFailedText +
           platform::NumberText(static_cast<long long>(failed)) + u".";
}

} // namespace landex::app
