/*
 * Expands the folders among the given paths into the archives found in them, and passes every
 * other path through unchecked, whatever its extension.
 */
#include "cli/ArchiveList.h"

#include "platform/FileServices.h"

#include <algorithm>

namespace cli {

std::vector<std::u16string> CollectArchives(const std::vector<std::u16string>& paths)
{
    std::vector<std::u16string> archives;
    for (const auto& path : paths) {
        if (!platform::FolderExists(path)) {
            archives.push_back(path);
            continue;
        }
        auto found = platform::ListFiles(path, u"*.zip", platform::Depth::AllLevels);
        // Sorts one folder's finds only, so the order of the arguments themselves is kept.
        std::sort(found.begin(), found.end());
        archives.insert(archives.end(), found.begin(), found.end());
    }
    return archives;
}

} // namespace cli
