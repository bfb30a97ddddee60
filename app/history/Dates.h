#pragma once
// Calendar dates as yyyymmdd numbers, and their ISO text yyyy-mm-dd, which the documents and both programs use.

#include <string>
#include <string_view>

namespace landex::app::history {

// yyyy-mm-dd as yyyymmdd; 0 for any other text, a month outside 1-12 or a day outside 1-31 included.
int IsoDateNumber(std::string_view text);
// yyyymmdd as yyyy-mm-dd.
std::string IsoDate(int date);
// yyyymmdd of the local calendar day now.
int Today();
// Days from 1970-01-01 to yyyymmdd (proleptic Gregorian).
int DaysOf(int date);

} // namespace landex::app::history
