#pragma once
// The folders of a base made and opened from its root down, never through a link: a link planted where a
// folder of a shared base belongs cannot send a write outside the base.

#include <string>

namespace platform {

inline constexpr char LinkInBaseText[] = "A link where a folder of the base belongs is not followed";

// Makes the base folder as CreateFolder does, then each missing level of relative below it (mode 0755),
// every level opened with O_NOFOLLOW from the one above. Raises LinkInBaseText with the path where a level
// is a symbolic link, the system's message where it is no folder.
void CreateFolderBelow(const std::u16string& base, const std::u16string& relative);

} // namespace platform
