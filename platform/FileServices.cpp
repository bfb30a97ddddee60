#include "platform/FileServices.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/StoreLock.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <memory>

namespace platform {

namespace {

enum class Kind
{
    None,
    File,
    Folder,
    Other // a link, a FIFO, a device: never followed, opened or listed
};

Kind KindOfStat(const struct stat& st)
{
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    return S_ISREG(st.st_mode) ? Kind::File : Kind::Other;
}

Kind KindOf(const std::string& native)
{
    struct stat st;
    if (Sys().fstatat(AT_FDCWD, native.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::None;
    return KindOfStat(st);
}

// The entry's type from the listing itself; only file systems that do not give it cost a stat.
Kind EntryKind(const dirent* entry, const std::string& parentNative)
{
    switch (entry->d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    case DT_UNKNOWN:
        return KindOf(parentNative + "/" + entry->d_name);
    default:
        return Kind::Other;
    }
}

class Dir
{
public:
    explicit Dir(const std::string& native) : dir_(Sys().opendir(native.c_str())) {}
    ~Dir()
    {
        if (dir_)
            Sys().closedir(dir_);
    }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

// Calls visit(name, kind) for every regular file and real folder of the folder, in the file system's
// order; "." and "..", links, special files and the file services' temporaries are passed over.
template <class Visit> void EachEntry(const std::u16string& folder, Visit visit)
{
    std::string native;
    if (!ToNative(folder, native))
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    Dir dir(native);
    if (!dir.get())
        RaisePathError(errno, folder);
    // An error in the middle of a listing is told from its end only by errno: never a silently shorter list.
    for (;;) {
        errno = 0;
        const dirent* entry = Sys().readdir(dir.get());
        if (!entry) {
            if (errno != 0)
                RaiseOsError(errno, folder);
            return;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0 ||
            IsUnlistedName(entry->d_name))
            continue;
        const Kind kind = EntryKind(entry, native);
        if (kind == Kind::File || kind == Kind::Folder)
            visit(entry->d_name, kind);
    }
}

struct Walk
{
    const Wildcard& mask;
    bool wantFiles;
    Depth depth;
    std::vector<std::u16string>& out;

    // A sub-folder is descended into where it is met, so the result is depth first.
    void Run(const std::u16string& folder)
    {
        const auto prefix = IncludeTrailingPathDelimiter(folder);
        EachEntry(folder, [&](const char* nativeName, Kind kind) {
            const bool wanted = (kind == Kind::File) == wantFiles;
            const bool descend = kind == Kind::Folder && depth == Depth::AllLevels;
            if (!wanted && !descend)
                return;
            const auto name = FromUtf8(nativeName);
            if (wanted && mask.Matches(name))
                out.push_back(prefix + name);
            if (descend)
                Run(prefix + name);
        });
    }
};

std::vector<std::u16string> List(const std::u16string& path, const std::u16string& pattern, Depth depth, bool wantFiles)
{
    const Wildcard mask(pattern);
    std::vector<std::u16string> out;
    Walk{mask, wantFiles, depth, out}.Run(ExcludeTrailingPathDelimiter(path));
    return out;
}

// The kernel copies between the two files where it can (no trip through our memory, shared extents on
// file systems that have them); anything else goes through a buffer.
bool CopyInKernel(int from, NewFile& to)
{
    bool copied = false;
    for (;;) {
        const ssize_t n = Sys().copyFileRange(from, to.Fd(), size_t(1) << 30);
        if (n == 0)
            return true;
        if (n > 0) {
            copied = true;
            continue;
        }
        if (errno == EINTR)
            continue;
        if (!copied && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP || errno == EBADF))
            return false;
        RaiseOsError(errno, to.Path());
    }
}

void CopyContent(int from, NewFile& to)
{
    if (CopyInKernel(from, to))
        return;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = Sys().read(from, buffer, sizeof buffer);
        if (n == 0)
            return;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseOsError(errno, to.Path());
        }
        to.Write(buffer, static_cast<size_t>(n));
    }
}

void DeleteTree(const std::string& native);

// Deletes what the folder holds, deepest first; the folder itself stays.
void DeleteEntries(const std::string& native)
{
    Dir dir(native);
    if (!dir.get())
        return;
    Sys().chmod(native.c_str(), 0700); // a read-only folder would keep its entries
    // Quiet by contract: what cannot be read or deleted stays.
    while (const dirent* entry = Sys().readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        const auto child = native + "/" + entry->d_name;
        if (KindOf(child) == Kind::Folder)
            DeleteTree(child);
        else
            Sys().unlinkat(AT_FDCWD, child.c_str(), 0);
    }
}

void DeleteTree(const std::string& native)
{
    DeleteEntries(native);
    Sys().unlinkat(AT_FDCWD, native.c_str(), AT_REMOVEDIR);
}

void CopyInto(int from, const Folder& folder, const std::u16string& name, Existing existing, Flush flush)
{
    NewFile file(folder, name);
    CopyContent(from, file);
    if (flush == Flush::ToDisk)
        file.Flush();
    if (!file.Commit(existing))
        throw Exception(FileExistsText, ErrorCategory::AlreadyExists, EEXIST);
}

bool NameTaken(const Folder& folder, const std::u16string& name)
{
    struct stat st;
    return Sys().fstatat(folder.Fd(), Native(name).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Whether the name, or one that differs from it only in the letter case of its extension, is taken.
bool NameTakenInAnyCase(const Folder& folder, const std::u16string& name)
{
    const auto extension = ExtractFileExt(name);
    const auto stem = name.substr(0, name.size() - extension.size());
    for (const auto& spelling : ExtensionCases(extension))
        if (NameTaken(folder, stem + spelling))
            return true;
    return false;
}

} // namespace

void CreateFolder(const std::u16string& path)
{
    const auto native = Native(ExcludeTrailingPathDelimiter(path));
    if (native.empty())
        return;
    for (size_t pos = 1; pos <= native.size(); ++pos) {
        if (pos != native.size() && native[pos] != '/')
            continue;
        const auto part = native.substr(0, pos);
        if (Sys().mkdirat(AT_FDCWD, part.c_str(), 0755) != 0 && errno != EEXIST)
            RaiseOsError(errno, path);
        if (errno == EEXIST && !FolderExists(FromUtf8(part)))
            RaiseOsError(ENOTDIR, path);
    }
}

void RecreateFolder(const std::u16string& path)
{
    std::string native;
    if (ToNative(ExcludeTrailingPathDelimiter(path), native) && KindOf(native) == Kind::Folder)
        DeleteEntries(native);
    else
        CreateFolder(path);
}

void DeleteFolderTree(const std::u16string& path)
{
    std::string native;
    if (!ToNative(ExcludeTrailingPathDelimiter(path), native) || KindOf(native) != Kind::Folder)
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    DeleteTree(native);
}

std::vector<std::u16string> ListFolders(const std::u16string& path, const std::u16string& pattern, Depth depth)
{
    return List(path, pattern, depth, false);
}

std::vector<std::u16string> ListFiles(const std::u16string& path, const std::u16string& pattern, Depth depth)
{
    return List(path, pattern, depth, true);
}

FolderEntries ListFolderEntries(const std::u16string& path)
{
    const auto folder = ExcludeTrailingPathDelimiter(path);
    const auto prefix = IncludeTrailingPathDelimiter(folder);
    FolderEntries entries;
    EachEntry(folder, [&](const char* nativeName, Kind kind) {
        (kind == Kind::Folder ? entries.folders : entries.files).push_back(prefix + FromUtf8(nativeName));
    });
    return entries;
}

namespace {

// The group stored with each copy's target in its folder, into[i] for copies[i].
bool StoreInto(const std::vector<const Folder*>& into, const std::vector<FileCopy>& copies, Existing first)
{
    std::vector<std::unique_ptr<NewFile>> staged;
    for (size_t i = 0; i < copies.size(); ++i) {
        const auto from = OpenCopySource(copies[i].source);
        staged.push_back(std::make_unique<NewFile>(*into[i], ExtractFileName(copies[i].target)));
        CopyContent(from.Get(), *staged.back());
    }
    // The first flush commits the journal for all of them; the later ones find little left to do.
    for (const auto& file : staged)
        file->Flush();
    // Renamed under the group's lock, so two processes storing one group leave it whole from one of them.
    const StoreLock lock(*into.front(), ExtractFileStem(copies.front().target));
    const auto firstName = ExtractFileName(copies.front().target);
    if (first == Existing::Keep && NameTakenInAnyCase(*into.front(), firstName))
        return false;
    if (!staged.front()->Commit(first))
        return false;
    size_t committed = 1;
    try {
        for (; committed < staged.size(); ++committed)
            staged[committed]->Commit(Existing::Replace);
        // The new names reach the disk with the files: a group survives a power loss once stored.
        for (size_t i = 0; i < into.size(); ++i)
            if (i == 0 || into[i] != into[i - 1])
                into[i]->Flush();
    } catch (...) {
        // A claim that cannot be completed is given up, every file of it put in place so far: still under the
        // lock, nobody else wrote them meanwhile.
        if (first == Existing::Keep)
            for (size_t i = 0; i < committed; ++i)
                Sys().unlinkat(into[i]->Fd(), Native(ExtractFileName(copies[i].target)).c_str(), 0);
        throw;
    }
    return true;
}

} // namespace

bool StoreFiles(const std::vector<FileCopy>& copies, Existing first)
{
    if (copies.empty())
        return true;
    std::vector<std::unique_ptr<Folder>> folders;
    std::vector<const Folder*> into;
    for (const auto& copy : copies) {
        const auto folder = FolderOf(copy.target);
        if (folders.empty() || folders.back()->Path() != ExcludeTrailingPathDelimiter(folder))
            folders.push_back(std::make_unique<Folder>(folder));
        into.push_back(folders.back().get());
    }
    return StoreInto(into, copies, first);
}

bool StoreFilesIn(const Folder& folder, const std::vector<FileCopy>& copies, Existing first)
{
    if (copies.empty())
        return true;
    return StoreInto(std::vector<const Folder*>(copies.size(), &folder), copies, first);
}

void CopyFileInto(int from, const Folder& folder, const std::u16string& name, Existing existing, Flush flush)
{
    // Refused before a byte is copied; the commit refuses atomically what appears meanwhile.
    if (existing == Existing::Keep && NameTaken(folder, name))
        throw Exception(FileExistsText, ErrorCategory::AlreadyExists, EEXIST);
    CopyInto(from, folder, name, existing, flush);
}

void DeleteFile(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native) || KindOf(native) == Kind::None)
        throw Exception(FileNotFoundText, ErrorCategory::NotFound);
    if (Sys().unlinkat(AT_FDCWD, native.c_str(), 0) != 0)
        RaiseOsError(errno, path);
}

uint64_t FileSize(const std::u16string& path)
{
    std::string native;
    struct stat st;
    if (!ToNative(path, native) || Sys().fstatat(AT_FDCWD, native.c_str(), &st, 0) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool FileExists(const std::u16string& path)
{
    std::string native;
    struct stat st;
    return ToNative(path, native) && Sys().fstatat(AT_FDCWD, native.c_str(), &st, 0) == 0 && !S_ISDIR(st.st_mode);
}

bool RegularFileExists(const std::u16string& path)
{
    std::string native;
    return ToNative(path, native) && KindOf(native) == Kind::File;
}

bool IsSymbolicLink(const std::u16string& path)
{
    std::string native;
    struct stat st;
    return ToNative(path, native) && Sys().fstatat(AT_FDCWD, native.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISLNK(st.st_mode);
}

bool FolderExists(const std::u16string& path)
{
    std::string native;
    struct stat st;
    return ToNative(path, native) && Sys().fstatat(AT_FDCWD, native.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode);
}

bool RealFolderExists(const std::u16string& base, const std::u16string& relative)
{
    if (!FolderExists(base))
        return false;
    std::string path;
    if (!ToNative(ExcludeTrailingPathDelimiter(base), path))
        return false;
    const auto parts = ToUtf8(relative);
    size_t start = 0;
    while (start < parts.size()) {
        auto end = parts.find('/', start);
        if (end == std::string::npos)
            end = parts.size();
        if (end > start) {
            path += '/';
            path.append(parts, start, end - start);
            if (KindOf(path) != Kind::Folder)
                return false;
        }
        start = end + 1;
    }
    return true;
}

int OpenRegularFile(const std::u16string& path, FileHandle& file, bool followLink)
{
    std::string native;
    if (!ToNative(path, native))
        return ENOENT;
    // Non-blocking, so that a FIFO cannot hold the open; the flag is dropped again for the reads.
    const int noFollow = followLink ? 0 : O_NOFOLLOW;
    FileHandle fd(Sys().openat(AT_FDCWD, native.c_str(), O_RDONLY | noFollow | O_NONBLOCK | O_CLOEXEC, 0));
    struct stat st;
    if (!fd.Valid() || Sys().fstat(fd.Get(), &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
    Sys().fcntl(fd.Get(), F_SETFL, Sys().fcntl(fd.Get(), F_GETFL, 0) & ~O_NONBLOCK);
    file = std::move(fd);
    return 0;
}

uint64_t FreeSpace(const std::u16string& folder)
{
    const Folder opened(folder);
    struct statvfs st;
    if (Sys().fstatvfs(opened.Fd(), &st) != 0)
        RaiseOsError(errno, folder);
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
}

namespace {

// Reads up to size bytes; fewer only at the end of the file.
size_t ReadUpTo(int fd, char* data, size_t size, const std::u16string& path)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = Sys().read(fd, data + done, size - done);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseOsError(errno, path);
        }
        done += static_cast<size_t>(n);
    }
    return done;
}

} // namespace

bool SameContent(const std::u16string& first, const std::u16string& second)
{
    FileHandle a, b;
    if (OpenRegularFile(first, a) != 0 || OpenRegularFile(second, b) != 0)
        return false;
    struct stat stA, stB;
    if (Sys().fstat(a.Get(), &stA) != 0 || Sys().fstat(b.Get(), &stB) != 0 || stA.st_size != stB.st_size)
        return false;
    constexpr size_t Chunk = 1 << 16;
    const auto bufferA = std::make_unique<char[]>(Chunk);
    const auto bufferB = std::make_unique<char[]>(Chunk);
    for (;;) {
        const size_t n = ReadUpTo(a.Get(), bufferA.get(), Chunk, first);
        if (ReadUpTo(b.Get(), bufferB.get(), Chunk, second) != n || std::memcmp(bufferA.get(), bufferB.get(), n) != 0)
            return false;
        if (n < Chunk)
            return true;
    }
}

bool TryReadFile(const std::u16string& path, std::string& bytes)
{
    std::string native;
    if (!ToNative(path, native))
        return false;
    FileHandle fd(Sys().openat(AT_FDCWD, native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0));
    if (!fd.Valid()) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        RaiseOsError(errno, path);
    }
    struct stat st;
    if (Sys().fstat(fd.Get(), &st) != 0)
        RaiseOsError(errno, path);
    if (!S_ISREG(st.st_mode))
        RaiseOsError(S_ISDIR(st.st_mode) ? EISDIR : EINVAL, path);
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        const size_t n = ReadUpTo(fd.Get(), buffer, sizeof buffer, path);
        bytes.append(buffer, n);
        if (n < sizeof buffer)
            return true;
    }
}

void WriteFileInPlace(const std::u16string& path, const std::function<void(const ByteSink&)>& produce)
{
    // Non-blocking, so that a FIFO at the path cannot hold the open; only a regular file is written.
    FileHandle fd(
        Sys().openat(AT_FDCWD, Native(path).c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644));
    if (!fd.Valid())
        RaisePathError(errno, path);
    struct stat st;
    if (Sys().fstat(fd.Get(), &st) != 0)
        RaiseOsError(errno, path);
    if (!S_ISREG(st.st_mode))
        RaiseOsError(ENXIO, path);
    if (Sys().ftruncate(fd.Get(), 0) != 0)
        RaiseOsError(errno, path);
    Sys().fcntl(fd.Get(), F_SETFL, Sys().fcntl(fd.Get(), F_GETFL, 0) & ~O_NONBLOCK);
    produce([&](const char* data, size_t size) { WriteAll(fd.Get(), data, size, path); });
    if (const int error = fd.Close(); error != 0)
        RaiseOsError(error, path);
}

bool FileRefusesWrites(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        return false;
    FileHandle fd(Sys().openat(AT_FDCWD, native.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0));
    return !fd.Valid() && (errno == EACCES || errno == EPERM || errno == EROFS || errno == ETXTBSY);
}

void WriteFileStreaming(const std::u16string& path, const std::function<void(const ByteSink&)>& produce, Flush flush)
{
    const Folder folder(FolderOf(path));
    NewFile file(folder, ExtractFileName(path));
    // The new version keeps the old one's mode (a private settings file stays private).
    struct stat old;
    if (Sys().fstatat(folder.Fd(), Native(ExtractFileName(path)).c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(old.st_mode))
        Sys().fchmod(file.Fd(), old.st_mode & 07777);
    produce([&](const char* data, size_t size) { file.Write(data, size); });
    if (flush == Flush::ToDisk)
        file.Flush();
    file.Commit(Existing::Replace);
}

FileStamp StampOf(const std::u16string& path)
{
    FileStamp stamp;
    struct stat st;
    if (path.find(u'\0') != std::u16string::npos || Sys().fstatat(AT_FDCWD, ToUtf8(path).c_str(), &st, 0) != 0)
        return stamp;
    stamp = {true,
             st.st_dev,
             st.st_ino,
             st.st_size,
             st.st_mtim.tv_sec,
             st.st_mtim.tv_nsec,
             st.st_ctim.tv_sec,
             st.st_ctim.tv_nsec};
    return stamp;
}

std::string CanonicalPath(const std::string& nativePath)
{
    std::unique_ptr<char, decltype(&free)> real(::realpath(nativePath.c_str(), nullptr), &free);
    return real ? std::string(real.get()) : std::string();
}

void RemoveFolderQuietly(const std::u16string& path) noexcept
{
    try {
        if (FolderExists(path))
            DeleteFolderTree(path);
    } catch (const std::exception&) {
        // What cannot be deleted stays; its owner empties the folder anew before the next use.
    }
}

} // namespace platform
