/*
 * Closes each owned descriptor once, and turns paths and errno values into what the system calls
 * and the callers expect. Paths pass through ToNative, and failures through RaiseOsError, which
 * keeps the errno value and its category in the exception.
 */
#include "platform/FileHandle.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"

#include <cerrno>
#include <cstring>

namespace platform {

FileHandle::~FileHandle()
{
    Close();
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    if (this != &other) {
        // The old descriptor would leak if it were overwritten unclosed.
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int FileHandle::Close() noexcept
{
    if (fd_ < 0)
        return 0;
    // Release empties the handle before the close, so a second Close, or the destructor, does
    // nothing.
    const int rc = Sys().close(Release());
    // EINTR counts as closed: on Linux the descriptor is already gone, and a retry could close one
    // opened since.
    return rc == 0 || errno == EINTR ? 0 : errno;
}

bool ToNative(const std::u16string& path, std::string& native)
{
    // c_str() would cut the path at the NUL and name another file.
    if (path.find(u'\0') != std::u16string::npos)
        return false;
    native = ToUtf8(path);
    return true;
}

std::string Native(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    return native;
}

void RaiseOsError(int error, const std::u16string& path)
{
    throw Exception(std::string(std::strerror(error)) + ": '" + ToUtf8(path) + "'", CategoryOfSystemError(error),
                    error);
}

void WriteAll(int fd, const char* data, size_t size, const std::u16string& path)
{
    // One write may take fewer bytes than asked, so the rest is offered again; a size of 0 writes
    // nothing.
    while (size > 0) {
        const ssize_t n = Sys().write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseOsError(errno, path);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void RaisePathError(int error, const std::u16string& path)
{
    // The message leaves out the path, but the errno value is kept.
    if (error == ENOENT || error == ENOTDIR)
        throw Exception(PathNotFoundText, ErrorCategory::NotFound, error);
    RaiseOsError(error, path);
}

} // namespace platform
