/*
 * Reads the number and date of a stored document out of its file name alone, without opening the
 * file. StemOf first drops a copy's counter, then DateAt looks for a date after the last blank;
 * the public functions build on these two and so agree on where the number ends.
 */
#include "app/StoredName.h"

#include "platform/Paths.h"

#include <algorithm>
#include <string_view>

namespace landex::app {

namespace {

// The name's stem without the " (2)", " (3)", ... of a document kept beside another of its number and date.
std::u16string StemOf(const std::u16string& path)
{
    auto stem = platform::ExtractFileStem(path);
    // The shortest counter, " (2)", takes four characters.
    if (stem.size() < 4 || stem.back() != u')')
        return stem;
    const auto open = stem.rfind(u" (");
    // At least one digit must stand between the brackets: "a ()" keeps its whole stem.
    if (open == std::u16string::npos || open + 3 >= stem.size())
        return stem;
    for (auto i = open + 2; i + 1 < stem.size(); ++i)
        if (stem[i] < u'0' || stem[i] > u'9')
            return stem;
    stem.resize(open);
    return stem;
}

// dd-mm-yyyy
bool IsStemDate(std::u16string_view text)
{
    if (text.size() != 10 || text[2] != u'-' || text[5] != u'-')
        return false;
    for (const std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
        if (text[i] < u'0' || text[i] > u'9')
            return false;
    return true;
}

// Where the date after the stem's last blank starts; npos when there is none.
std::size_t DateAt(const std::u16string& stem)
{
    const auto blank = stem.rfind(u' ');
    // Without a blank, npos + 1 would wrap to 0, so npos is tested first.
    if (blank == std::u16string::npos || !IsStemDate(std::u16string_view(stem).substr(blank + 1)))
        return std::u16string::npos;
    return blank + 1;
}

// Expects digits only, which IsStemDate has made sure of.
int Digits(std::u16string_view text)
{
    int value = 0;
    for (const char16_t c : text)
        value = value * 10 + (c - u'0');
    return value;
}

} // namespace

std::u16string StoredDateText(const std::u16string& path)
{
    const auto stem = StemOf(path);
    const auto at = DateAt(stem);
    return at == std::u16string::npos ? std::u16string() : stem.substr(at);
}

int StoredDate(const std::u16string& path)
{
    const auto date = StoredDateText(path);
    if (date.empty())
        return 0;
    const std::u16string_view text(date);
    // "29-11-2021" gives 20211129, so comparing the numbers compares the dates.
    return Digits(text.substr(6, 4)) * 10000 + Digits(text.substr(3, 2)) * 100 + Digits(text.substr(0, 2));
}

std::u16string DocumentNumber(const std::u16string& path)
{
    auto stem = StemOf(path);
    // Cuts the blank before the date as well, or it would become a trailing colon.
    if (const auto at = DateAt(stem); at != std::u16string::npos)
        stem.resize(at - 1);
    std::replace(stem.begin(), stem.end(), u' ', u':');
    return stem;
}

} // namespace landex::app
