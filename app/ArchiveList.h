#pragma once
// What an import of paths takes: archives as given, and the archives of folders.

#include <string>
#include <vector>

namespace landex::app {

struct ArchiveList
{
    std::vector<std::u16string> archives;
    // Files of the folders given that are not ZIP archives: named, never imported.
    std::vector<std::u16string> skipped;
};

// A file stands for itself; a folder for its *.zip files (any case, all levels) in sorted order.
ArchiveList CollectArchives(const std::vector<std::u16string>& paths);

} // namespace landex::app
