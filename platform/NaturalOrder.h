#pragma once
// The one order of names in every list: runs of digits compared as numbers ("4" < "45" < "154"), other text
// character by character without regard to case (Latin and Cyrillic letters). Names equal in that order are
// ordered by their exact text, so the order is total and the same on every file system.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A key whose byte order is the natural order of the name; the same text gives the same key in either
// encoding (UTF-8 bytes that are not valid UTF-8 count as U+DC80..U+DCFF, as FromUtf8 maps them).
std::string NaturalKey(std::u16string_view name);
std::string NaturalKey(std::string_view utf8Name);

bool NaturalLess(std::u16string_view a, std::u16string_view b);

// Sorts full paths by their file names (the text after the last '/'), in natural order.
void SortByName(std::vector<std::u16string>& paths);

} // namespace platform
