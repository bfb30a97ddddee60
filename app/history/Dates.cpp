/*
 * Turns calendar dates between ISO text, yyyymmdd numbers and day counts; the numbers sort in date
 * order, but ages need DaysOf, since subtracting the numbers does not give days.
 */
#include "app/history/Dates.h"

#include <cstdio>
#include <ctime>

namespace landex::app::history {

int IsoDateNumber(std::string_view text)
{
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return 0;
    int date = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == 4 || i == 7)
            continue;
        if (text[i] < '0' || text[i] > '9')
            return 0;
        date = date * 10 + (text[i] - '0');
    }
    const int month = date / 100 % 100;
    const int day = date % 100;
    return month < 1 || month > 12 || day < 1 || day > 31 ? 0 : date;
}

std::string IsoDate(int date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

int Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int DaysOf(int date)
{
    // Howard Hinnant's days_from_civil.
    int year = date / 10000;
    const int month = date / 100 % 100;
    const int day = date % 100;
    // Years are counted from March here, so January and February belong to the year before and a
    // leap day falls at its end.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The last constant makes 1970-01-01 day 0: era 4 gives 584388, dayOfEra is 135080, and their
    // sum is 719468.
    return era * 146097 + dayOfEra - 719468;
}

} // namespace landex::app::history
