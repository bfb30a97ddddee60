#include "app/history/Stale.h"

#include "app/Settings.h"
#include "app/StoredName.h"
#include "platform/Text.h"

#include <ctime>
#include <map>

namespace landex::app::history {

int DaysOf(int date)
{
    // Howard Hinnant's days_from_civil.
    int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

int Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

std::vector<StaleNumber> StaleNumbers(const std::vector<std::u16string>& documents, int today, int days)
{
    std::vector<StaleNumber> newest;
    std::map<std::u16string, size_t> positions;
    for (const auto& path : documents) {
        const int date = StoredDate(path);
        const auto number = DocumentNumber(path);
        if (date == 0 || number.empty())
            continue;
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
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos)
        return StaleAfterDaysDefault;
    return std::stoi(text);
}

} // namespace landex::app::history
