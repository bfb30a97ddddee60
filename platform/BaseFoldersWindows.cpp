/*
 * Walks the levels of a relative path below a base by their full paths, reading the attributes of
 * each before going on to the next. Creation makes the missing levels on the way and opens the
 * last path as a Folder. The later check repeats the walk without making anything, and judges the
 * path as it stands rather than the Folder passed in.
 */
#include "platform/BaseFolders.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/WindowsCalls.h"

#include <cerrno>

namespace platform {

namespace {

// Each level is made (when make is set), then looked at without following it: a link (junction, symbolic
// link) is refused before anything is made below it.
std::u16string CheckLevels(const std::u16string& base, const std::u16string& relative, bool make)
{
    auto path = ExcludeTrailingPathDelimiter(base);
    // The system calls take the path up to its first NUL, so a longer name would silently stand
    // for a shorter one.
    if (relative.find(u'\0') != std::u16string::npos)
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    for (size_t start = 0; start < relative.size();) {
        auto end = relative.find(u'/', start);
        if (end == std::u16string::npos)
            end = relative.size();
        if (end > start) {
            const auto name = relative.substr(start, end - start);
            if (name == u"." || name == u"..")
                RaiseOsError(EINVAL, path + PathDelim + name);
            path += PathDelim;
            path += name;
            const auto wide = WidePath(path);
            // An existing file gives ERROR_ALREADY_EXISTS too; the attributes below tell it from a
            // folder.
            if (make && !::CreateDirectoryW(wide.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
                RaiseLastError(path);
            const DWORD attributes = ::GetFileAttributesW(wide.c_str());
            if (attributes == INVALID_FILE_ATTRIBUTES)
                RaiseLastError(path);
            // Tested before the directory bit, because a junction carries both.
            if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
                throw FolderLinkError(LinkInBaseText, path);
            // No call has failed here, so the error is given outright instead of taken from
            // GetLastError.
            if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
                RaiseOsError(ENOTDIR, path);
        }
        start = end + 1;
    }
    return path;
}

} // namespace

Folder CreateFolderBelow(const std::u16string& base, const std::u16string& relative)
{
    CreateFolder(ExcludeTrailingPathDelimiter(base));
    return Folder(CheckLevels(base, relative, true));
}

void CheckFolderBelow(const Folder&, const std::u16string& base, const std::u16string& relative)
{
    CheckLevels(base, relative, false);
}

} // namespace platform
