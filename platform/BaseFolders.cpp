/*
 * Walks from a base folder down a relative path one descriptor at a time, looking up each level
 * inside the one already held open. Creating and checking share this walk: creation makes missing
 * levels and hands back the last descriptor, while the check makes nothing and compares what it
 * reaches with the descriptor it is given. The base itself may be reached through a link; the
 * levels below it may not.
 */
#include "platform/BaseFolders.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace platform {

namespace {

// The level below folder, never through a link.
FileHandle OpenLevel(int folder, const std::string& name, const std::u16string& path)
{
    FileHandle level(Sys().openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
    if (level.Valid())
        return level;
    // Saved at once, since the fstatat below may overwrite errno.
    const int error = errno;
    struct stat st;
    // Either error can mean a link or a plain file, so the entry itself is looked at to tell them
    // apart.
    if ((error == ENOTDIR || error == ELOOP) && Sys().fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISLNK(st.st_mode))
        throw FolderLinkError(LinkInBaseText, path);
    RaiseOsError(error, path);
}

// Each level of relative below base opened from the one above, made first when make is set.
Folder OpenBelow(const std::u16string& base, const std::u16string& relative, bool make)
{
    auto path = ExcludeTrailingPathDelimiter(base);
    FileHandle folder(
        Sys().openat(AT_FDCWD, Native(path.empty() ? u"/" : path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder.Valid())
        RaiseOsError(errno, path);
    const auto parts = Native(relative);
    for (size_t start = 0; start < parts.size();) {
        auto end = parts.find('/', start);
        if (end == std::string::npos)
            end = parts.size();
        // Empty parts are skipped: "a//b/" opens a, then b.
        if (end > start) {
            const auto name = parts.substr(start, end - start);
            // ".." would climb out of the base.
            if (name == "." || name == "..")
                RaiseOsError(EINVAL, path + PathDelim + FromUtf8(name));
            path += PathDelim;
            path += FromUtf8(name);
            // EEXIST says nothing of what is there; OpenLevel refuses anything but a real folder.
            if (make && Sys().mkdirat(folder.Get(), name.c_str(), 0755) != 0 && errno != EEXIST)
                RaiseOsError(errno, path);
            // The parent's descriptor is closed by this assignment, after the level below it has
            // been opened.
            folder = OpenLevel(folder.Get(), name, path);
        }
        start = end + 1;
    }
    return Folder(std::move(folder), path);
}

bool SameFile(int first, int second)
{
    // An inode number is unique only within its device, so both are compared; a failed fstat
    // counts as different.
    struct stat a, b;
    return Sys().fstat(first, &a) == 0 && Sys().fstat(second, &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

Folder CreateFolderBelow(const std::u16string& base, const std::u16string& relative)
{
    CreateFolder(ExcludeTrailingPathDelimiter(base));
    return OpenBelow(base, relative, true);
}

void CheckFolderBelow(const Folder& folder, const std::u16string& base, const std::u16string& relative)
{
    const auto now = OpenBelow(base, relative, false);
    if (!SameFile(now.Fd(), folder.Fd()))
        throw FolderLinkError(FolderReplacedText, folder.Path());
}

} // namespace platform
