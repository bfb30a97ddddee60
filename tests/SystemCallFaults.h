#pragma once
// Makes one kind of system call fail with a chosen error for the files below one folder, for one scope,
// through the platform layer's seam. Optionally the file system is one without unnamed files (O_TMPFILE).

#include "platform/SystemCalls.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

enum class FailingCall
{
    None,
    Create,
    Write, // write and copy_file_range: a full disk refuses both
    Flush,
    Rename,
    Link,
    Commit, // renames and links alike: nothing can be put under its name
    Close,
    OpenFolder, // a folder's open: no permission (EACCES), or removed meanwhile (ENOENT)
    MakeFolder,
    List,        // a folder's listing fails after the entries read so far (readdir and getdents64)
    FlushFolder, // fsync of a folder, not of a file
    // A file system without hard links or RENAME_NOREPLACE (FAT, many FUSE and network ones): both fail,
    // a plain rename works.
    NoReplace
};

// One row of a table of faults: which call fails, with which errno, on which kind of file system.
struct FaultCase
{
    const char* name;
    FailingCall call;
    int error;
    bool unnamedFiles;
};

class SystemCallFaults
{
public:
    SystemCallFaults(const std::filesystem::path& below, FailingCall call, int error, bool unnamedFiles = true)
        : scope_(Calls())
    {
        State() = {std::filesystem::absolute(below).string(), call, error, unnamedFiles};
    }
    ~SystemCallFaults() { State() = {}; }
    SystemCallFaults(const SystemCallFaults&) = delete;
    SystemCallFaults& operator=(const SystemCallFaults&) = delete;

private:
    struct Fault
    {
        std::string folder;
        FailingCall call = FailingCall::None;
        int error = 0;
        bool unnamedFiles = true;
    };
    static Fault& State()
    {
        static Fault fault;
        return fault;
    }
    static std::string PathOfFd(int fd)
    {
        if (fd == AT_FDCWD)
            return std::filesystem::current_path().string();
        char buffer[PATH_MAX];
        const auto n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buffer, sizeof buffer);
        return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
    }
    static bool Hits(FailingCall call, int folder, const char* path)
    {
        const auto& fault = State();
        if (fault.call != call || fault.folder.empty())
            return false;
        const std::string full =
            path && path[0] == '/' ? path : PathOfFd(folder) + (path ? "/" + std::string(path) : "");
        return full.rfind(fault.folder, 0) == 0;
    }
    template <class Result> static Result Fail()
    {
        errno = State().error;
        return static_cast<Result>(-1);
    }
    static platform::SystemCalls Calls()
    {
        static const auto real = platform::RealSystemCalls();
        auto calls = real;
        calls.openat = [](int folder, const char* path, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE && !State().unnamedFiles) {
                errno = EOPNOTSUPP;
                return -1;
            }
            const bool creates = (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
            if ((flags & O_DIRECTORY) && (flags & O_TMPFILE) != O_TMPFILE &&
                Hits(FailingCall::OpenFolder, folder, path))
                return Fail<int>();
            return creates && Hits(FailingCall::Create, folder, path) ? Fail<int>()
                                                                      : real.openat(folder, path, flags, mode);
        };
        calls.mkdirat = [](int folder, const char* path, mode_t mode) {
            return Hits(FailingCall::MakeFolder, folder, path) ? Fail<int>() : real.mkdirat(folder, path, mode);
        };
        calls.write = [](int fd, const void* data, size_t size) {
            return Hits(FailingCall::Write, fd, nullptr) ? Fail<ssize_t>() : real.write(fd, data, size);
        };
        calls.copyFileRange = [](int from, int to, size_t size) {
            return Hits(FailingCall::Write, to, nullptr) ? Fail<ssize_t>() : real.copyFileRange(from, to, size);
        };
        calls.fsync = [](int fd) {
            struct stat st;
            const bool folder = real.fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
            const bool hit =
                Hits(FailingCall::Flush, fd, nullptr) || (folder && Hits(FailingCall::FlushFolder, fd, nullptr));
            return hit ? Fail<int>() : real.fsync(fd);
        };
        // The end of a listing becomes an error, as when a disk fails to give the rest.
        calls.readdir = [](DIR* dir) {
            errno = 0;
            dirent* entry = real.readdir(dir);
            if (!entry && errno == 0 && Hits(FailingCall::List, ::dirfd(dir), nullptr))
                errno = State().error;
            return entry;
        };
        calls.getdents64 = [](int fd, void* buffer, size_t size) {
            const ssize_t n = real.getdents64(fd, buffer, size);
            return n == 0 && Hits(FailingCall::List, fd, nullptr) ? Fail<ssize_t>() : n;
        };
        calls.close = [](int fd) {
            const bool hit = Hits(FailingCall::Close, fd, nullptr);
            const int rc = real.close(fd);
            return hit ? Fail<int>() : rc;
        };
        calls.renameat = [](int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
            return Hits(FailingCall::Rename, toFolder, to) || Hits(FailingCall::Commit, toFolder, to) ||
                           ((flags & RENAME_NOREPLACE) && Hits(FailingCall::NoReplace, toFolder, to))
                       ? Fail<int>()
                       : real.renameat(fromFolder, from, toFolder, to, flags);
        };
        calls.linkat = [](int fromFolder, const char* from, int toFolder, const char* to, int flags) {
            return Hits(FailingCall::Link, toFolder, to) || Hits(FailingCall::Commit, toFolder, to) ||
                           Hits(FailingCall::NoReplace, toFolder, to)
                       ? Fail<int>()
                       : real.linkat(fromFolder, from, toFolder, to, flags);
        };
        return calls;
    }

    platform::ScopedSystemCalls scope_;
};

} // namespace testsupport
