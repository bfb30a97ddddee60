#pragma once
// Extracts that are too old: the numbers whose newest stored document is older than an age, ready to be
// ordered again.

#include <string>
#include <vector>

namespace landex::app::history {

inline constexpr char16_t StaleAfterDaysKey[] = u"StaleAfterDays";
inline constexpr int StaleAfterDaysDefault = 30;

struct StaleNumber
{
    std::u16string number; // in colons
    std::u16string newest; // the stored path of its newest document
    int date = 0;          // yyyymmdd of that document
    int ageDays = 0;
};

// Of the stored documents (paths of a mask search), the numbers whose newest document is more than `days`
// days older than `today` (yyyymmdd), in the order their first document came. Documents whose names carry no
// date are passed over.
std::vector<StaleNumber> StaleNumbers(const std::vector<std::u16string>& documents, int today, int days);

// The age setting of Landex.ini (a missing key is written with the default); a value that is not a whole
// number of days at least 0 reads as the default.
int StaleAfterDays(const std::u16string& programFolder);

} // namespace landex::app::history
