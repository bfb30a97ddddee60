/*
 * Gives the table of system calls its Windows form, with POSIX results: -1 and errno on failure.
 * Paths arrive as UTF-8 and are widened before the C runtime or Win32 sees them; Win32 errors pass
 * through ErrnoOf, since callers read errno alone. Calls that cannot be offered fail through
 * Unsupported, while RealFchmod and RealFcntl report success and do nothing. As on Linux, Sys()
 * reads activeCalls, which starts as a copy of realCalls.
 */
#include "platform/SystemCalls.h"

#include "platform/WindowsCalls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <io.h>

// Windows has no folder descriptors: the table takes paths of their own (AT_FDCWD), through the
// wide-character API. The folder-relative and kernel-record calls have no use here and report ENOSYS.
namespace platform {

namespace {

// Returns the -1 that callers expect of a failed call, so an entry can hand it straight on.
int Unsupported()
{
    errno = ENOSYS;
    return -1;
}

int RealOpenAt(int folder, const char* path, int flags, mode_t mode)
{
    if (folder != AT_FDCWD)
        return Unsupported();
    // O_BINARY stops the runtime from translating line ends, which would change sizes and
    // contents; O_NOINHERIT keeps the descriptor out of child processes.
    return ::_wopen(WidePathOfUtf8(path).c_str(), flags | O_BINARY | O_NOINHERIT, mode);
}

ssize_t RealRead(int fd, void* data, size_t size)
{
    // _read takes a 32-bit count and refuses one above INT_MAX. A request for 3 GiB reads at most
    // 1 GiB, so callers must go by the count returned.
    return ::_read(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}

ssize_t RealWrite(int fd, const void* data, size_t size)
{
    // The same limit as in RealRead: a larger block is written in part, and the caller must write
    // the rest.
    return ::_write(fd, data, static_cast<unsigned>(std::min<size_t>(size, 1u << 30)));
}

ssize_t RealCopyFileRange(int, int, size_t)
{
    return Unsupported();
}

int RealFstatAt(int folder, const char* path, struct stat* st, int)
{
    if (folder != AT_FDCWD)
        return Unsupported();
    struct _stat64 wide;
    if (::_wstat64(WidePathOfUtf8(path).c_str(), &wide) != 0)
        return -1;
    *st = {};
    // Only these four fields are carried over. Device and inode stay zero, so they cannot tell two
    // files apart here.
    st->st_mode = wide.st_mode;
    st->st_size = wide.st_size;
    st->st_mtime = wide.st_mtime;
    st->st_nlink = wide.st_nlink;
    return 0;
}

int RealRenameAt(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)
{
    if (fromFolder != AT_FDCWD || toFolder != AT_FDCWD)
        return Unsupported();
    // Without MOVEFILE_REPLACE_EXISTING an existing target is refused in the same step.
    const DWORD replace = flags == 0 ? MOVEFILE_REPLACE_EXISTING : 0;
    // The write-through flag holds the return until the move has reached the disk. Without
    // MOVEFILE_COPY_ALLOWED, a move to another volume fails instead of becoming a copy that others
    // could see half done.
    if (::MoveFileExW(WidePathOfUtf8(from).c_str(), WidePathOfUtf8(to).c_str(), replace | MOVEFILE_WRITE_THROUGH))
        return 0;
    errno = ErrnoOf(::GetLastError());
    return -1;
}

int RealLinkAt(int, const char*, int, const char*, int)
{
    return Unsupported();
}

int RealUnlinkAt(int folder, const char* path, int flags)
{
    if (folder != AT_FDCWD)
        return Unsupported();
    const auto wide = WidePathOfUtf8(path);
    // Windows has separate calls for files and folders; any flag set, such as AT_REMOVEDIR,
    // selects the one for folders, which must be empty.
    const bool done = flags != 0 ? ::RemoveDirectoryW(wide.c_str()) : ::DeleteFileW(wide.c_str());
    if (done)
        return 0;
    errno = ErrnoOf(::GetLastError());
    return -1;
}

int RealMkdirAt(int folder, const char* path, mode_t)
{
    if (folder != AT_FDCWD)
        return Unsupported();
    // The mode is dropped: with no security descriptor given, the folder inherits its access from
    // its parent.
    if (::CreateDirectoryW(WidePathOfUtf8(path).c_str(), nullptr))
        return 0;
    errno = ErrnoOf(::GetLastError());
    return -1;
}

int RealFsync(int fd)
{
    return ::_commit(fd);
}

int RealFstat(int fd, struct stat* st)
{
    return ::fstat(fd, st);
}

int RealFstatvfs(int, struct statvfs*)
{
    return Unsupported();
}

ssize_t RealGetdents64(int, void*, size_t)
{
    return Unsupported();
}

int RealFchmod(int, mode_t)
{
    // Success, not ENOSYS, so that a caller setting a mode can go on.
    return 0;
}

int RealChmod(const char* path, mode_t mode)
{
    return ::_wchmod(WidePathOfUtf8(path).c_str(), mode);
}

// Descriptors never block on Windows: the flags read back as none and are set as a no-op.
int RealFcntl(int, int, int)
{
    return 0;
}

int RealFtruncate(int fd, off_t size)
{
    // _chsize_s returns an error code where POSIX returns -1, and sets errno itself.
    return ::_chsize_s(fd, size) == 0 ? 0 : -1;
}

DIR* RealOpendir(const char* path)
{
    static_cast<void>(path);
    errno = ENOSYS;
    return nullptr;
}

dirent* RealReaddir(DIR*)
{
    // A null result alone would read as the end of the folder; errno marks it as an error.
    errno = ENOSYS;
    return nullptr;
}

int RealClosedir(DIR*)
{
    return Unsupported();
}

// Designated initialisers must follow the order of the struct's fields. One left out would be a
// null pointer, so a new field needs an entry here too.
constexpr SystemCalls realCalls{.openat = RealOpenAt,
                                .read = RealRead,
                                .write = RealWrite,
                                .copyFileRange = RealCopyFileRange,
                                .fsync = RealFsync,
                                .close = ::_close,
                                .fstat = RealFstat,
                                .fstatat = RealFstatAt,
                                .renameat = RealRenameAt,
                                .linkat = RealLinkAt,
                                .unlinkat = RealUnlinkAt,
                                .mkdirat = RealMkdirAt,
                                .opendir = RealOpendir,
                                .readdir = RealReaddir,
                                .closedir = RealClosedir,
                                .fstatvfs = RealFstatvfs,
                                .getdents64 = RealGetdents64,
                                .fchmod = RealFchmod,
                                .chmod = RealChmod,
                                .fcntl = RealFcntl,
                                .ftruncate = RealFtruncate};

} // namespace

SystemCalls RealSystemCalls()
{
    return realCalls;
}

namespace detail {
// Initialised at compile time, so static initialisers in other files can already use Sys().
constinit SystemCalls activeCalls = realCalls;
}

} // namespace platform
