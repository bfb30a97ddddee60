#pragma once
// An owned file descriptor, paths on their way to the system, and the errors the system reports.

#include <cstddef>
#include <string>

namespace platform {

class FileHandle
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept : fd_(other.Release()) {}
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const noexcept { return fd_; }
    bool Valid() const noexcept { return fd_ >= 0; }
    int Release() noexcept
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }
    // Closes now: a network file system reports a failed write here. The errno value, or 0.
    int Close() noexcept;

private:
    int fd_ = -1;
};

// False when the path holds NUL: it names nothing on the file system.
bool ToNative(const std::u16string& path, std::string& native);
// As ToNative; a path holding NUL raises PathNotFoundText.
std::string Native(const std::u16string& path);
[[noreturn]] void RaiseOsError(int error, const std::u16string& path);
// Writes all of data to fd (path names it in the error a failed write raises).
void WriteAll(int fd, const char* data, size_t size, const std::u16string& path);
// ENOENT and ENOTDIR raise PathNotFoundText; any other error as RaiseOsError.
[[noreturn]] void RaisePathError(int error, const std::u16string& path);

} // namespace platform
