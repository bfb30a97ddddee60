#include "app/history/Freshness.h"

#include "app/StoredName.h"
#include "app/history/ChangeText.h"
#include "app/history/Stale.h"
#include "app/signature/StoredDocuments.h"
#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <cstdio>

namespace landex::app::history {

namespace {

std::string IsoDate(int date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

// The latest date of the other documents of the same number beside the document; 0 when there is none.
int NewestBeside(const std::u16string& document)
{
    const auto folder = platform::ExtractFileDir(document);
    if (!platform::FolderExists(folder))
        return 0;
    const auto number = DocumentNumber(document);
    int newest = 0;
    for (const auto& other : signature::DocumentsOf(platform::ListSorted(folder).files))
        if (other != document && DocumentNumber(other) == number)
            newest = std::max(newest, StoredDate(other));
    return newest;
}

} // namespace

std::u16string FreshnessLine(const std::u16string& document, int today, int staleAfterDays)
{
    const int date = StoredDate(document);
    if (date == 0)
        return {};
    if (const int newer = NewestBeside(document); newer > date)
        return platform::FormatText(NewerDocumentText,
                                    {platform::FromUtf8(DateText(IsoDate(newer), Language::Russian))});
    const int age = DaysOf(today) - DaysOf(date);
    if (age <= staleAfterDays)
        return {};
    return platform::FormatText(PastAgeText, {platform::NumberText(age), platform::NumberText(staleAfterDays)});
}

} // namespace landex::app::history
