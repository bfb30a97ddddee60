#include "platform/SystemCalls.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace platform {

namespace {

int RealOpenAt(int folder, const char* path, int flags, mode_t mode)
{
    return ::openat(folder, path, flags, mode);
}

ssize_t RealCopyFileRange(int from, int to, size_t size)
{
    return ::copy_file_range(from, nullptr, to, nullptr, size, 0);
}

int RealRenameAt(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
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

// Constant: the table is in force before any static initialiser can reach the file services.
constexpr SystemCalls realCalls{RealOpenAt, ::read,    ::write,     RealCopyFileRange, ::fsync,
                                ::close,    ::fstat,   RealFstatAt, RealRenameAt,      ::linkat,
                                ::unlinkat, ::mkdirat, ::opendir,   ::fstatvfs,        RealGetdents64};

} // namespace

SystemCalls RealSystemCalls()
{
    return realCalls;
}

namespace detail {
constinit SystemCalls activeCalls = realCalls;
}

ScopedSystemCalls::ScopedSystemCalls(const SystemCalls& calls) : saved_(detail::activeCalls)
{
    detail::activeCalls = calls;
}

ScopedSystemCalls::~ScopedSystemCalls()
{
    detail::activeCalls = saved_;
}

} // namespace platform
