#pragma once
// The folders of a base made and opened from its root down, never through a link: a link planted where a
// folder of a shared base belongs cannot send a write outside the base.

#include "platform/Exception.h"
#include "platform/NewFile.h"

#include <string>

namespace platform {

inline constexpr char LinkInBaseText[] = "A link where a folder of the base belongs is not followed";
inline constexpr char FolderReplacedText[] = "A folder of the base was replaced while a document was stored";

// The refusal of such a folder, with its path beside the message, for a reason that names it.
class __attribute__((visibility("default"))) FolderLinkError : public Exception
{
public:
    FolderLinkError(const char* text, const std::u16string& path)
        : Exception(std::string(text) + ": '" + ToUtf8(path) + "'", ErrorCategory::LinkInBase), path_(path)
    {
    }
    const std::u16string& Path() const noexcept { return path_; }

private:
    std::u16string path_;
};

// Makes the base folder as CreateFolder does, then each missing level of relative below it (mode 0755),
// every level opened with O_NOFOLLOW from the one above. Raises FolderLinkError (LinkInBaseText) where a level
// is a symbolic link, the system's message where it is no folder. Gives the last level as opened: what is
// written into it stays there, whatever is put in place of its path later.
Folder CreateFolderBelow(const std::u16string& base, const std::u16string& relative);
// Raises FolderLinkError (LinkInBaseText or FolderReplacedText) when base and relative no longer lead to
// folder, without following a link: a level was swapped since the folder was opened.
void CheckFolderBelow(const Folder& folder, const std::u16string& base, const std::u16string& relative);

} // namespace platform
