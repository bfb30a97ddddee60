#pragma once
// The system calls that fail in real life (a full disk, an I/O error, a refused rename) go through one
// table, so a test can make any of them fail for one scope. The file services call nothing else.

#include <dirent.h>
#include <sys/stat.h>
#include <sys/types.h>

struct statvfs;

// Where the system has no folder descriptors (Windows), the table takes paths of their own only.
#ifndef AT_FDCWD
#define AT_FDCWD (-100)
#endif

namespace platform {

struct SystemCalls
{
    int (*openat)(int folder, const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* data, size_t size);
    ssize_t (*write)(int fd, const void* data, size_t size);
    ssize_t (*copyFileRange)(int from, int to, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*fstat)(int fd, struct stat* st);
    int (*fstatat)(int folder, const char* path, struct stat* st, int flags);
    // renameat2: flags 0 replaces, RENAME_NOREPLACE refuses an existing target.
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*unlinkat)(int folder, const char* path, int flags);
    int (*mkdirat)(int folder, const char* path, mode_t mode);
    DIR* (*opendir)(const char* path);
    // The next entry, or nullptr at the end; errno tells an error from the end (the caller clears it first).
    dirent* (*readdir)(DIR* dir);
    int (*closedir)(DIR* dir);
    int (*fstatvfs)(int fd, struct statvfs* st);
    // A folder's entries in the kernel's records (linux_dirent64), as many as fit.
    ssize_t (*getdents64)(int fd, void* buffer, size_t size);
    int (*fchmod)(int fd, mode_t mode);
    int (*chmod)(const char* path, mode_t mode);
    // For the commands that take an int (F_GETFL, F_SETFL); the locking ones take a pointer and are not here.
    int (*fcntl)(int fd, int command, int argument);
    int (*ftruncate)(int fd, off_t size);
};

// The operating system's own calls.
SystemCalls RealSystemCalls();

namespace detail {
extern SystemCalls activeCalls;
}

// The table in force.
inline const SystemCalls& Sys()
{
    return detail::activeCalls;
}

// Puts a table in force for its lifetime, then restores the one before. For tests, on one thread.
class ScopedSystemCalls
{
public:
    explicit ScopedSystemCalls(const SystemCalls& calls) : saved_(detail::activeCalls) { detail::activeCalls = calls; }
    ~ScopedSystemCalls() { detail::activeCalls = saved_; }
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;

private:
    SystemCalls saved_;
};

} // namespace platform
