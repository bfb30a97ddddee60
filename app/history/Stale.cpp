/*
 * Reduces a list of stored documents to the newest one per number, then keeps those whose age
 * passes a limit, which StaleAfterDays reads from the settings.
 */
#include "app/history/Stale.h"

#include "app/Settings.h"
#include "app/StoredName.h"
#include "app/history/Dates.h"
#include "platform/Text.h"

#include <map>

namespace landex::app::history {

std::vector<StaleNumber> StaleNumbers(const std::vector<std::u16string>& documents, int today, int days)
{
    std::vector<StaleNumber> newest;
    std::map<std::u16string, size_t> positions;
    for (const auto& path : documents) {
        const int date = StoredDate(path);
        const auto number = DocumentNumber(path);
        if (date == 0 || number.empty())
            continue;
        // For a known number emplace changes nothing and returns its position, so the list keeps
        // first-seen order while a later date replaces the entry in place.
        const auto [found, added] = positions.emplace(number, newest.size());
        if (added)
            newest.push_back({number, path, date, 0});
        else if (auto& known = newest[found->second]; date > known.date)
            known = {number, path, date, 0};
    }
    std::vector<StaleNumber> stale;
    for (auto& entry : newest) {
        entry.ageDays = DaysOf(today) - DaysOf(entry.date);
        if (entry.ageDays > days)
            stale.push_back(std::move(entry));
    }
    return stale;
}

int StaleAfterDays(const std::u16string& programFolder)
{
    const auto text =
        platform::ToUtf8(ReadSetting(programFolder, StaleAfterDaysKey, platform::NumberText(StaleAfterDaysDefault)));
    // Six digits at most keep stoi within int, and a minus sign or a blank fails the digit test.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return StaleAfterDaysDefault;
    return std::stoi(text);
}

} // namespace landex::app::history
