#include "platform/NewFile.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int NameAttempts = 100;

// An unnamed file can be given a name only through /proc, which a chroot may lack.
bool CanNameUnnamedFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

bool UnnamedUnsupported(int error)
{
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::string ProcPath(int fd)
{
    return "/proc/self/fd/" + std::to_string(fd);
}

// How a file system says it cannot do this at all (no hard links, no RENAME_NOREPLACE: FAT, exFAT, many
// FUSE and network file systems), as link(2) and rename(2) document it.
bool NotSupportedHere(int error)
{
    return error == EPERM || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS || error == EXDEV;
}

// Without either, the finished file is renamed into place once the name is seen free. A store does this
// under its group's lock, which every writer of the base takes, so the name cannot be taken meanwhile; and
// the name appears only with the whole file, never empty, for a reader comparing it.
bool RenameIfFree(int folder, const std::string& temporary, const std::string& name, const std::u16string& path)
{
    struct stat st;
    if (Sys().fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return false;
    if (errno != ENOENT)
        RaiseOsError(errno, path);
    if (Sys().renameat(folder, temporary.c_str(), folder, name.c_str(), 0) != 0)
        RaiseOsError(errno, path);
    return true;
}

} // namespace

Folder::Folder(const std::u16string& path) : path_(ExcludeTrailingPathDelimiter(path))
{
    const auto native = Native(path_.empty() ? u"/" : path_);
    fd_ = FileHandle(Sys().openat(AT_FDCWD, native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0));
    if (!fd_.Valid())
        RaisePathError(errno, path);
}

Folder::Folder(FileHandle fd, const std::u16string& path)
    : path_(ExcludeTrailingPathDelimiter(path)), fd_(std::move(fd))
{
}

void Folder::Flush() const
{
    // The folder is held as a path only (O_PATH), which cannot be flushed: it is opened for reading.
    FileHandle folder(Sys().openat(fd_.Get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0));
    if (!folder.Valid())
        RaiseOsError(errno, path_);
    // As for a file: some file systems cannot flush (EINVAL) and a read-only one has nothing to flush.
    if (Sys().fsync(folder.Get()) != 0 && errno != EINVAL && errno != EROFS)
        RaiseOsError(errno, path_);
}

void RandomBytes(unsigned char* bytes, size_t size)
{
    if (::getrandom(bytes, size, 0) != static_cast<ssize_t>(size))
        RaiseOsError(errno, u"getrandom");
}

NewFile::NewFile(const Folder& folder, const std::u16string& name)
    : folder_(folder), path_(folder.PathOf(name)), name_(Native(name))
{
    if (CanNameUnnamedFiles()) {
        fd_ = FileHandle(Sys().openat(folder.Fd(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644));
        if (fd_.Valid())
            return;
        if (!UnnamedUnsupported(errno))
            RaisePathError(errno, path_);
    }
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        const auto temporary = UniqueTemporaryName(".tmp");
        fd_ = FileHandle(
            Sys().openat(folder.Fd(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
        if (fd_.Valid()) {
            temporary_ = temporary;
            return;
        }
        if (errno != EEXIST)
            RaisePathError(errno, path_);
    }
    RaiseOsError(EEXIST, path_);
}

NewFile::~NewFile()
{
    fd_.Close();
    if (!temporary_.empty())
        Sys().unlinkat(folder_.Fd(), temporary_.c_str(), 0);
}

void NewFile::Flush()
{
    // Some file systems cannot flush (EINVAL) and a read-only one has nothing to flush.
    if (Sys().fsync(fd_.Get()) != 0 && errno != EINVAL && errno != EROFS)
        RaiseOsError(errno, path_);
}

// An unnamed file gets a short hidden name, so that it can replace its target by a rename.
void NewFile::NameTemporarily()
{
    const auto proc = ProcPath(fd_.Get());
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        auto temporary = UniqueTemporaryName(".tmp");
        if (Sys().linkat(AT_FDCWD, proc.c_str(), folder_.Fd(), temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = std::move(temporary);
            return;
        }
        if (errno != EEXIST)
            RaiseOsError(errno, path_);
    }
    RaiseOsError(EEXIST, path_);
}

void NewFile::CloseChecked()
{
    if (const int error = fd_.Close(); error != 0)
        RaiseOsError(error, path_);
}

bool NewFile::Commit(Existing existing)
{
    if (temporary_.empty()) {
        if (existing == Existing::Keep) {
            // linkat never replaces: the name is claimed or refused in one step.
            const auto proc = ProcPath(fd_.Get());
            if (Sys().linkat(AT_FDCWD, proc.c_str(), folder_.Fd(), name_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
                if (errno == EEXIST)
                    return false;
                RaiseOsError(errno, path_);
            }
            if (const int error = fd_.Close(); error != 0) {
                Sys().unlinkat(folder_.Fd(), name_.c_str(), 0);
                RaiseOsError(error, path_);
            }
            return true;
        }
        // Most copies land where nothing has the name yet: put in place in one step, without a temporary name
        // that an interruption could leave behind.
        const auto proc = ProcPath(fd_.Get());
        if (Sys().linkat(AT_FDCWD, proc.c_str(), folder_.Fd(), name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            if (const int error = fd_.Close(); error != 0) {
                Sys().unlinkat(folder_.Fd(), name_.c_str(), 0);
                RaiseOsError(error, path_);
            }
            return true;
        }
        if (errno != EEXIST)
            RaiseOsError(errno, path_);
        NameTemporarily();
    }
    CloseChecked();
    if (existing == Existing::Replace) {
        if (Sys().renameat(folder_.Fd(), temporary_.c_str(), folder_.Fd(), name_.c_str(), 0) != 0)
            RaiseOsError(errno, path_);
        temporary_.clear();
        return true;
    }
    if (Sys().renameat(folder_.Fd(), temporary_.c_str(), folder_.Fd(), name_.c_str(), RENAME_NOREPLACE) == 0) {
        temporary_.clear();
        return true;
    }
    if (errno == EEXIST)
        return false;
    // A network file system may not know RENAME_NOREPLACE; a hard link refuses an existing name as well.
    if (!NotSupportedHere(errno))
        RaiseOsError(errno, path_);
    if (Sys().linkat(folder_.Fd(), temporary_.c_str(), folder_.Fd(), name_.c_str(), 0) != 0) {
        if (errno == EEXIST)
            return false;
        if (!NotSupportedHere(errno))
            RaiseOsError(errno, path_);
        if (!RenameIfFree(folder_.Fd(), temporary_, name_, path_))
            return false;
        temporary_.clear();
        return true;
    }
    return true; // the destructor removes the temporary name
}

} // namespace platform
