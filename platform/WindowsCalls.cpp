/*
 * Translates paths and error codes between the layer's conventions and those of Windows. Paths are
 * copied unit by unit, as wchar_t has 16 bits here, so the surrogates FromUtf8 makes of invalid
 * bytes pass through unchanged.
 */
#include "platform/WindowsCalls.h"

#include "platform/FileHandle.h"
#include "platform/Text.h"

#include <cerrno>

namespace platform {

std::wstring WidePath(std::u16string_view path)
{
    std::wstring wide(path.begin(), path.end());
    for (auto& c : wide)
        if (c == L'/')
            c = L'\\';
    return wide;
}

std::wstring WidePathOfUtf8(std::string_view path)
{
    return WidePath(FromUtf8(path));
}

std::u16string PathOfWide(std::wstring_view path)
{
    std::u16string result(path.begin(), path.end());
    for (auto& c : result)
        if (c == u'\\')
            c = u'/';
    return result;
}

// Several Windows codes share one errno value, so the original code cannot be recovered from the
// result.
int ErrnoOf(unsigned long windowsError)
{
    switch (windowsError) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    // A name Windows cannot accept counts as a file that does not exist.
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_DIR_NOT_EMPTY:
        return ENOTEMPTY;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    case ERROR_NOT_SAME_DEVICE:
        return EXDEV;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
        return ENOSYS;
    default:
        // Codes without a row above become a general input/output error.
        return EIO;
    }
}

void RaiseLastError(const std::u16string& path)
{
    // Call this directly after the failed call, since another system call may overwrite the
    // thread's last error.
    RaiseOsError(ErrnoOf(::GetLastError()), path);
}

} // namespace platform
