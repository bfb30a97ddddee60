/*
 * Splits the paths given into archives to import and files to name as skipped, keeping the paths'
 * order and sorting only within a folder.
 */
#include "app/ArchiveList.h"

#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>

namespace landex::app {

ArchiveList CollectArchives(const std::vector<std::u16string>& paths)
{
    ArchiveList list;
    for (const auto& path : paths) {
        if (!platform::FolderExists(path)) {
            // Not tested for an extension, so a wrong file is left for the import to report.
            list.archives.push_back(path);
            continue;
        }
        auto found = platform::ListFiles(path, u"*.*", platform::Depth::AllLevels);
        std::sort(found.begin(), found.end());
        for (auto& file : found) {
            auto& to = platform::HasExtension(file, u".zip") ? list.archives : list.skipped;
            to.push_back(std::move(file));
        }
    }
    return list;
}

} // namespace landex::app
