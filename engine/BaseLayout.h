#pragma once
// The base's folder scheme: level k of a number's folder is named by its first k parts joined by blanks.

#include <string>
#include <vector>

// The parts of a cadastral number or mask: split at blanks, semicolons and colons, empty parts dropped.
std::vector<std::u16string> SplitNumber(const std::u16string& number);
// The entries of a user's list: split at commas, carriage returns and line feeds, empty entries dropped.
std::vector<std::u16string> SplitList(const std::u16string& list);
// Levels 1 .. levels of the cumulative-prefix folder, each followed by the path delimiter.
std::u16string CumulativeFolder(const std::vector<std::u16string>& parts, size_t levels);
// False when a part would name a folder outside the base ("." or "..", a delimiter, NUL).
bool StaysInsideBase(const std::vector<std::u16string>& parts);
