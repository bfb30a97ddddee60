#pragma once
// The folders of a base made and opened from its root down, never through a link: a link planted where a
// folder of a shared base belongs cannot send a write outside the base.

#include "platform/NewFile.h"

#include <string>

namespace platform {

inline constexpr char LinkInBaseText[] = "A link where a folder of the base belongs is not followed";
inline constexpr char FolderReplacedText[] = "A folder of the base was replaced while a document was stored";

// Makes the base folder as CreateFolder does, then each missing level of relative below it (mode 0755),
// every level opened with O_NOFOLLOW from the one above. Raises LinkInBaseText with the path where a level
// is a symbolic link, the system's message where it is no folder. Gives the last level as opened: what is
// written into it stays there, whatever is put in place of its path later.
Folder CreateFolderBelow(const std::u16string& base, const std::u16string& relative);
// Raises LinkInBaseText (or FolderReplacedText) with the path when base and relative no longer lead to
// folder, without following a link: a level was swapped since the folder was opened.
void CheckFolderBelow(const Folder& folder, const std::u16string& base, const std::u16string& relative);

} // namespace platform
