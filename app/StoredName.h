#pragma once
// What a stored document's name says: "<number, blanks for colons> <dd-mm-yyyy>.xml", or
// "... 29-11-2021 (2).xml" for one kept beside another of its number and date.

#include <string>

namespace landex::app {

// The date as yyyymmdd, 0 when the name carries none.
int StoredDate(const std::u16string& path);
// The date as the name writes it, "dd-mm-yyyy"; empty when the name carries none.
std::u16string StoredDateText(const std::u16string& path);
// The cadastral number the name carries: its stem without the date, blanks turned back into colons
// ("21 02 010103 08-02-2018.xml" gives 21:02:010103).
std::u16string DocumentNumber(const std::u16string& path);

} // namespace landex::app
