#pragma once
// The archives an import works through.

#include <string>
#include <vector>

namespace cli {

// Each path as given, or, for a folder, its *.zip files (any letter case, all levels) sorted by path,
// so that a run over the same folder always takes the archives in the same order.
std::vector<std::u16string> CollectArchives(const std::vector<std::u16string>& paths);

} // namespace cli
