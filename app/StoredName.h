#pragma once
// The date a stored document's name ends with ("40 27 040101 253 29-11-2021.xml", or "... 29-11-2021 (2).xml"
// for one kept beside another of its number and date).

#include <string>

namespace landex::app {

// The date as yyyymmdd, 0 when the name carries none.
int StoredDate(const std::u16string& path);

} // namespace landex::app
