#include "platform/FileServices.h"

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace platform {

namespace {

// A path holding NUL cannot reach the file system; it names nothing.
bool ToNative(const std::u16string& path, std::string& native)
{
    if (path.find(u'\0') != std::u16string::npos)
        return false;
    native = ToUtf8(path);
    return true;
}

std::string Native(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        throw Exception(PathNotFoundText);
    return native;
}

[[noreturn]] void RaiseOsError(int error, const std::u16string& path)
{
    throw Exception(std::string(std::strerror(error)) + ": '" + ToUtf8(path) + "'");
}

enum class Kind
{
    None,
    File,
    Folder,
    LinkToFolder
};

Kind KindOf(const std::string& native)
{
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0)
        return Kind::None;
    if (S_ISDIR(st.st_mode))
        return Kind::Folder;
    if (S_ISLNK(st.st_mode)) {
        if (::stat(native.c_str(), &st) != 0)
            return Kind::File;
        return S_ISDIR(st.st_mode) ? Kind::LinkToFolder : Kind::File;
    }
    return Kind::File;
}

// The entry's type from the listing itself; only links and file systems without it cost a stat.
Kind EntryKind(const dirent* entry, const std::string& parentNative)
{
    switch (entry->d_type) {
    case DT_DIR:
        return Kind::Folder;
    case DT_REG:
        return Kind::File;
    default:
        return KindOf(parentNative + "/" + entry->d_name);
    }
}

class Dir
{
public:
    explicit Dir(const std::string& native) : dir_(::opendir(native.c_str())) {}
    ~Dir()
    {
        if (dir_)
            ::closedir(dir_);
    }
    Dir(const Dir&) = delete;
    Dir& operator=(const Dir&) = delete;
    DIR* get() const { return dir_; }

private:
    DIR* dir_;
};

bool IsFolder(Kind kind)
{
    return kind == Kind::Folder || kind == Kind::LinkToFolder;
}

// Calls visit(name, kind) for every entry of the folder but "." and "..", in the file system's order.
template <class Visit> void EachEntry(const std::u16string& folder, Visit visit)
{
    std::string native;
    if (!ToNative(folder, native))
        throw Exception(PathNotFoundText);
    Dir dir(native);
    if (!dir.get()) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Exception(PathNotFoundText);
        RaiseOsError(errno, folder);
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        visit(entry->d_name, EntryKind(entry, native));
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
            const bool wanted = kind != Kind::None && IsFolder(kind) == !wantFiles;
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

class Fd
{
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int Close()
    {
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

void WriteAll(int fd, const char* data, size_t size, const std::u16string& path)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseOsError(errno, path);
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
}

// A temporary file beside its target: written first, renamed into place last, removed when it never is.
class Staged
{
public:
    explicit Staged(const std::u16string& target) : target_(target), temp_(Native(TemporaryNameFor(target)))
    {
        // A stale temporary (a crash's leftover, or a link planted in a shared base) is removed, never
        // written through: the new one is created exclusively.
        ::unlink(temp_.c_str());
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                throw Exception(PathNotFoundText);
            RaiseOsError(errno, target_);
        }
    }
    ~Staged()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (!renamed_)
            ::unlink(temp_.c_str());
    }
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;

    int fd() const { return fd_; }
    void Flush()
    {
        if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
            RaiseOsError(errno, target_);
    }
    void Commit()
    {
        const int rc = ::close(fd_);
        fd_ = -1;
        if (rc != 0)
            RaiseOsError(errno, target_);
        if (::rename(temp_.c_str(), Native(target_).c_str()) != 0)
            RaiseOsError(errno, target_);
        renamed_ = true;
    }

private:
    std::u16string target_;
    std::string temp_;
    int fd_ = -1;
    bool renamed_ = false;
};

// Writes through a temporary file that replaces the target only once complete (and flushed, if asked).
template <class Fill> void WriteReplacing(const std::u16string& target, Flush flush, Fill fill)
{
    Staged staged(target);
    fill(staged.fd());
    if (flush == Flush::ToDisk)
        staged.Flush();
    staged.Commit();
}

// The kernel copies between the two files where it can (no trip through our memory, shared extents on
// file systems that have them); anything else goes through a buffer.
bool CopyInKernel(int from, int to, const std::u16string& target)
{
    bool copied = false;
    for (;;) {
        const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, size_t(1) << 30, 0);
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
        RaiseOsError(errno, target);
    }
}

void CopyContent(int from, int to, const std::u16string& target)
{
    if (CopyInKernel(from, to, target))
        return;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n == 0)
            return;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseOsError(errno, target);
        }
        WriteAll(to, buffer, static_cast<size_t>(n), target);
    }
}

void DeleteTree(const std::string& native)
{
    {
        Dir dir(native);
        if (!dir.get())
            return;
        ::chmod(native.c_str(), 0700); // a read-only folder would keep its entries
        while (const dirent* entry = ::readdir(dir.get())) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            const auto child = native + "/" + entry->d_name;
            if (KindOf(child) == Kind::Folder)
                DeleteTree(child);
            else
                ::unlink(child.c_str());
        }
    }
    ::rmdir(native.c_str());
}

// The source of a copy, opened once its target is known to be possible.
int OpenCopySource(const std::u16string& source, const std::u16string& target)
{
    std::string nativeSource;
    if (!ToNative(source, nativeSource) || KindOf(nativeSource) != Kind::File)
        throw Exception(FileNotFoundText);
    const auto targetDir = ExtractFileDir(target);
    if (!targetDir.empty() && !FolderExists(targetDir))
        throw Exception(PathNotFoundText);
    if (FolderExists(target))
        RaiseOsError(EISDIR, target);
    const int fd = ::open(nativeSource.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseOsError(errno, source);
    return fd;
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
        if (::mkdir(part.c_str(), 0755) != 0 && errno != EEXIST)
            RaiseOsError(errno, path);
        if (KindOf(part) == Kind::File)
            RaiseOsError(ENOTDIR, path);
    }
}

void RecreateFolder(const std::u16string& path)
{
    if (FolderExists(path))
        DeleteFolderTree(path);
    CreateFolder(path);
}

void DeleteFolderTree(const std::u16string& path)
{
    std::string native;
    if (!ToNative(ExcludeTrailingPathDelimiter(path), native) || KindOf(native) != Kind::Folder)
        throw Exception(PathNotFoundText);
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
        if (kind != Kind::None)
            (IsFolder(kind) ? entries.folders : entries.files).push_back(prefix + FromUtf8(nativeName));
    });
    return entries;
}

void StoreFiles(const std::vector<FileCopy>& copies)
{
    std::vector<std::unique_ptr<Staged>> staged;
    for (const auto& copy : copies) {
        Fd from(OpenCopySource(copy.source, copy.target));
        staged.push_back(std::make_unique<Staged>(copy.target));
        CopyContent(from.get(), staged.back()->fd(), copy.target);
    }
    // The first flush commits the journal for all of them; the later ones find little left to do.
    for (const auto& file : staged)
        file->Flush();
    for (const auto& file : staged)
        file->Commit();
}

void CopyFile(const std::u16string& source, const std::u16string& target, bool replace, Flush flush)
{
    Fd from(OpenCopySource(source, target));
    if (!replace && FileExists(target))
        throw Exception(FileExistsText);
    if (replace) {
        WriteReplacing(target, flush, [&](int to) { CopyContent(from.get(), to, target); });
        return;
    }
    // Without replace the target is created exclusively, so a file that appears meanwhile is kept.
    const auto nativeTarget = Native(target);
    Fd to(::open(nativeTarget.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (to.get() < 0) {
        if (errno == EEXIST)
            throw Exception(FileExistsText);
        RaiseOsError(errno, target);
    }
    try {
        CopyContent(from.get(), to.get(), target);
        if (to.Close() != 0)
            RaiseOsError(errno, target);
    } catch (...) {
        ::unlink(nativeTarget.c_str());
        throw;
    }
}

void DeleteFile(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native) || KindOf(native) == Kind::None)
        throw Exception(FileNotFoundText);
    if (::unlink(native.c_str()) != 0)
        RaiseOsError(errno, path);
}

uint64_t FileSize(const std::u16string& path)
{
    std::string native;
    struct stat st;
    if (!ToNative(path, native) || ::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool FileExists(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        return false;
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool IsSymbolicLink(const std::u16string& path)
{
    std::string native;
    struct stat st;
    return ToNative(path, native) && ::lstat(native.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool FolderExists(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        return false;
    struct stat st;
    return ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// Reads up to size bytes; fewer only at the end of the file.
size_t ReadUpTo(int fd, char* data, size_t size, const std::u16string& path)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, data + done, size - done);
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

int OpenFileForReading(const std::u16string& path)
{
    std::string native;
    if (!ToNative(path, native))
        return -1;
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool SameContent(const std::u16string& first, const std::u16string& second)
{
    Fd a(OpenFileForReading(first));
    Fd b(OpenFileForReading(second));
    struct stat stA, stB;
    if (a.get() < 0 || b.get() < 0 || ::fstat(a.get(), &stA) != 0 || ::fstat(b.get(), &stB) != 0)
        return false;
    if (stA.st_size != stB.st_size)
        return false;
    constexpr size_t Chunk = 1 << 16;
    const auto bufferA = std::make_unique<char[]>(Chunk);
    const auto bufferB = std::make_unique<char[]>(Chunk);
    for (;;) {
        const size_t n = ReadUpTo(a.get(), bufferA.get(), Chunk, first);
        if (ReadUpTo(b.get(), bufferB.get(), Chunk, second) != n || std::memcmp(bufferA.get(), bufferB.get(), n) != 0)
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
    Fd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return false;
        RaiseOsError(errno, path);
    }
    bytes.clear();
    char buffer[1 << 16];
    for (;;) {
        const size_t n = ReadUpTo(fd.get(), buffer, sizeof buffer, path);
        bytes.append(buffer, n);
        if (n < sizeof buffer)
            return true;
    }
}

std::string ReadFile(const std::u16string& path)
{
    std::string bytes;
    if (!TryReadFile(path, bytes))
        throw Exception(FileNotFoundText);
    return bytes;
}

void WriteFileInPlace(const std::u16string& path, const std::function<void(const ByteSink&)>& produce)
{
    Fd fd(::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Exception(PathNotFoundText);
        RaiseOsError(errno, path);
    }
    produce([&](const char* data, size_t size) { WriteAll(fd.get(), data, size, path); });
    if (fd.Close() != 0)
        RaiseOsError(errno, path);
}

void WriteFile(const std::u16string& path, const std::string& bytes)
{
    WriteFileInPlace(path, [&](const ByteSink& sink) { sink(bytes.data(), bytes.size()); });
}

void WriteFileAtomic(const std::u16string& path, const std::string& bytes)
{
    WriteReplacing(path, Flush::ToDisk, [&](int fd) { WriteAll(fd, bytes.data(), bytes.size(), path); });
}

void WriteFileStreaming(const std::u16string& path, const std::function<void(const ByteSink&)>& produce, Flush flush)
{
    WriteReplacing(path, flush,
                   [&](int fd) { produce([&](const char* data, size_t size) { WriteAll(fd, data, size, path); }); });
}

std::u16string TemporaryNameFor(const std::u16string& target)
{
    return ExtractFilePath(target) + u"." + ExtractFileName(target) + u".landex-tmp";
}

} // namespace platform
