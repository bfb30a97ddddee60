/*
 * Fills the table of system calls with Linux's own and puts it in force from the start. Calls
 * whose signature fits are entered directly; the Real functions adapt the others. Callers reach
 * the table through Sys(), and ScopedSystemCalls swaps the whole of activeCalls, while realCalls
 * stays as it was.
 */
#include "platform/SystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/statvfs.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

// openat is variadic in C, so its address does not fit the table's four fixed parameters.
int RealOpenAt(int folder, const char* path, int flags, mode_t mode)
{
    return ::openat(folder, path, flags, mode);
}

ssize_t RealCopyFileRange(int from, int to, size_t size)
{
    // Null offsets make the kernel use and advance both descriptors' own positions, so repeated
    // calls carry on where the last one ended.
    return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}

int RealRenameAt(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    // A plain replacing rename does not depend on the file system or kernel supporting renameat2.
    if (flags == 0)
        return ::renameat(fromFolder, from, toFolder, to);
    return ::renameat2(fromFolder, from, toFolder, to, flags);
}

int RealFstatAt(int folder, const char* path, struct stat* st, int flags)
{
    return ::fstatat(folder, path, st, flags);
}

ssize_t RealGetdents64(int fd, void* buffer, size_t size)
{
    return ::syscall(SYS_getdents64, fd, buffer, size);
}

int RealFcntl(int fd, int command, int argument)
{
    return ::fcntl(fd, command, argument);
}

// Constant: the table is in force before any static initialiser can reach the file services.
constexpr SystemCalls realCalls{.openat = RealOpenAt,
                                .read = ::read,
                                .write = ::write,
                                .copyFileRange = RealCopyFileRange,
                                .fsync = ::fsync,
                                .close = ::close,
                                .fstat = ::fstat,
                                .fstatat = RealFstatAt,
                                .renameat = RealRenameAt,
                                .linkat = ::linkat,
                                .unlinkat = ::unlinkat,
                                .mkdirat = ::mkdirat,
                                .opendir = ::opendir,
                                .readdir = ::readdir,
                                .closedir = ::closedir,
                                .fstatvfs = ::fstatvfs,
                                .getdents64 = RealGetdents64,
                                .fchmod = ::fchmod,
                                .chmod = ::chmod,
                                .fcntl = RealFcntl,
                                .ftruncate = ::ftruncate};

} // namespace

SystemCalls RealSystemCalls()
{
    return realCalls;
}

namespace detail {
// constinit makes the compiler reject an initialiser that would have to run at start-up.
constinit SystemCalls activeCalls = realCalls;
}

} // namespace platform
