/*
 * Builds the one-line note that a stored document is outdated, from the dates and numbers taken
 * from stored paths: a newer document in the same folder is reported first, and age is looked at
 * only when there is none.
 */
#include "app/history/Freshness.h"

#include "app/StoredName.h"
#include "app/history/ChangeText.h"
#include "app/history/Dates.h"
#include "app/history/Stale.h"
#include "app/signature/StoredDocuments.h"
#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace landex::app::history {

namespace {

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
    // Another document of the same day does not count as newer.
    if (const int newer = NewestBeside(document); newer > date)
        return platform::FormatText(NewerDocumentText,
                                    {platform::FromUtf8(DateText(IsoDate(newer), Language::Russian))});
    // Day counts are needed here: 20220301 minus 20220131 is 170, while the real age is 29 days.
    const int age = DaysOf(today) - DaysOf(date);
    // With a limit of 30, an age of 30 gives no line and 31 does.
    if (age <= staleAfterDays)
        return {};
    return platform::FormatText(PastAgeText, {platform::NumberText(age), platform::NumberText(staleAfterDays)});
}

} // namespace landex::app::history
