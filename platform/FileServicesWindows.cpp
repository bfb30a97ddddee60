#include "platform/FileServices.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/StoreLock.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"
#include "platform/WindowsCalls.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <io.h>
#include <memory>

namespace platform {

namespace {

enum class Kind
{
    None,
    File,
    Folder,
    Other // a link (reparse point) or a device: never followed, opened or listed
};

Kind KindOfAttributes(DWORD attributes)
{
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Kind::None;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT)
        return Kind::Other;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder : Kind::File;
}

Kind KindOf(const std::u16string& path)
{
    if (path.find(u'\0') != std::u16string::npos)
        return Kind::None;
    return KindOfAttributes(::GetFileAttributesW(WidePath(path).c_str()));
}

// Calls visit(name, kind) for every regular file and real folder of the folder; links and the file
// services' temporaries are passed over.
template <class Visit> void EachEntry(const std::u16string& folder, Visit visit)
{
    if (folder.find(u'\0') != std::u16string::npos)
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((WidePath(folder) + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND) // an empty root
            return;
        RaisePathError(ErrnoOf(error), folder);
    }
    const std::unique_ptr<void, decltype(&::FindClose)> closer(search, &::FindClose);
    do {
        const std::u16string name(found.cFileName, found.cFileName + std::wcslen(found.cFileName));
        if (name == u"." || name == u".." || IsUnlistedName(ToUtf8(name)))
            continue;
        const Kind kind = KindOfAttributes(found.dwFileAttributes);
        if (kind == Kind::File || kind == Kind::Folder)
            visit(name, kind);
    } while (::FindNextFileW(search, &found));
    if (const DWORD error = ::GetLastError(); error != ERROR_NO_MORE_FILES)
        RaiseOsError(ErrnoOf(error), folder);
}

struct Walk
{
    const Wildcard& mask;
    bool wantFiles;
    Depth depth;
    std::vector<std::u16string>& out;

    void Run(const std::u16string& folder)
    {
        const auto prefix = IncludeTrailingPathDelimiter(folder);
        EachEntry(folder, [&](const std::u16string& name, Kind kind) {
            const bool wanted = (kind == Kind::File) == wantFiles;
            if (wanted && mask.Matches(name))
                out.push_back(prefix + name);
            if (kind == Kind::Folder && depth == Depth::AllLevels)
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

void CopyContent(int from, NewFile& to)
{
    constexpr size_t Chunk = 1 << 16;
    const auto buffer = std::make_unique<char[]>(Chunk);
    for (;;) {
        const ssize_t n = Sys().read(from, buffer.get(), Chunk);
        if (n == 0)
            return;
        if (n < 0)
            RaiseOsError(errno, to.Path());
        to.Write(buffer.get(), static_cast<size_t>(n));
    }
}

void DeleteTree(const std::u16string& path)
{
    try {
        EachEntry(path, [&](const std::u16string& name, Kind kind) {
            const auto child = IncludeTrailingPathDelimiter(path) + name;
            if (kind == Kind::Folder)
                DeleteTree(child);
            else
                ::DeleteFileW(WidePath(child).c_str());
        });
    } catch (const Exception&) {
        // what cannot be read stays
    }
    // Links inside are removed as links, never followed.
    WIN32_FIND_DATAW found;
    const HANDLE search = ::FindFirstFileW((WidePath(path) + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
                const auto link = WidePath(path) + L"\\" + found.cFileName;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                    ::RemoveDirectoryW(link.c_str());
                else
                    ::DeleteFileW(link.c_str());
            } else if (std::u16string name(found.cFileName, found.cFileName + std::wcslen(found.cFileName));
                       IsTemporaryName(ToUtf8(name)))
                ::DeleteFileW((WidePath(path) + L"\\" + found.cFileName).c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(WidePath(path).c_str());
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

// Windows compares names without regard to case: one look covers every case of the extension.
bool NameTaken(const Folder& folder, const std::u16string& name)
{
    return KindOf(folder.PathOf(name)) != Kind::None;
}

} // namespace

void CreateFolder(const std::u16string& path)
{
    const auto folder = ExcludeTrailingPathDelimiter(path);
    if (folder.empty() || KindOf(folder) == Kind::Folder)
        return;
    const auto parent = ExtractFileDir(folder);
    if (!parent.empty() && parent != folder && !(parent.size() == 2 && parent[1] == u':'))
        CreateFolder(parent);
    if (!::CreateDirectoryW(WidePath(folder).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        RaiseLastError(folder);
}

void RecreateFolder(const std::u16string& path)
{
    const auto folder = ExcludeTrailingPathDelimiter(path);
    if (KindOf(folder) != Kind::Folder) {
        CreateFolder(folder);
        return;
    }
    EachEntry(folder, [&](const std::u16string& name, Kind kind) {
        const auto child = IncludeTrailingPathDelimiter(folder) + name;
        if (kind == Kind::Folder)
            DeleteTree(child);
        else if (!::DeleteFileW(WidePath(child).c_str()))
            RaiseLastError(child);
    });
}

void DeleteFolderTree(const std::u16string& path)
{
    const auto folder = ExcludeTrailingPathDelimiter(path);
    if (KindOf(folder) == Kind::None)
        throw Exception(PathNotFoundText, ErrorCategory::NotFound);
    DeleteTree(folder);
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
    FolderEntries entries;
    const auto folder = ExcludeTrailingPathDelimiter(path);
    const auto prefix = IncludeTrailingPathDelimiter(folder);
    EachEntry(folder, [&](const std::u16string& name, Kind kind) {
        (kind == Kind::Folder ? entries.folders : entries.files).push_back(prefix + name);
    });
    return entries;
}

bool StoreFiles(const std::vector<FileCopy>& copies, Existing first)
{
    if (copies.empty())
        return true;
    std::vector<std::unique_ptr<Folder>> folders;
    std::vector<std::unique_ptr<NewFile>> staged;
    for (const auto& copy : copies) {
        const auto from = OpenCopySource(copy.source);
        const auto folder = FolderOf(copy.target);
        if (folders.empty() || folders.back()->Path() != ExcludeTrailingPathDelimiter(folder))
            folders.push_back(std::make_unique<Folder>(folder));
        staged.push_back(std::make_unique<NewFile>(*folders.back(), ExtractFileName(copy.target)));
        CopyContent(from.Get(), *staged.back());
    }
    for (const auto& file : staged)
        file->Flush();
    const StoreLock lock(*folders.front(), ExtractFileStem(copies.front().target));
    if (first == Existing::Keep && NameTaken(*folders.front(), ExtractFileName(copies.front().target)))
        return false;
    if (!staged.front()->Commit(first))
        return false;
    size_t committed = 1;
    try {
        for (; committed < staged.size(); ++committed)
            staged[committed]->Commit(Existing::Replace);
    } catch (...) {
        if (first == Existing::Keep)
            for (size_t i = 0; i < committed; ++i)
                ::DeleteFileW(WidePath(copies[i].target).c_str());
        throw;
    }
    return true;
}

// The folders here are paths: the group is stored by its targets' paths.
bool StoreFilesIn(const Folder&, const std::vector<FileCopy>& copies, Existing first)
{
    return StoreFiles(copies, first);
}

void CopyFileInto(int from, const Folder& folder, const std::u16string& name, Existing existing, Flush flush)
{
    if (existing == Existing::Keep && NameTaken(folder, name))
        throw Exception(FileExistsText, ErrorCategory::AlreadyExists, EEXIST);
    CopyInto(from, folder, name, existing, flush);
}

void DeleteFile(const std::u16string& path)
{
    if (KindOf(path) == Kind::None)
        throw Exception(FileNotFoundText, ErrorCategory::NotFound);
    if (!::DeleteFileW(WidePath(path).c_str()))
        RaiseLastError(path);
}

uint64_t FileSize(const std::u16string& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.find(u'\0') != std::u16string::npos ||
        !::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return 0;
    return (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

bool FileExists(const std::u16string& path)
{
    const Kind kind = KindOf(path);
    return kind == Kind::File || kind == Kind::Other;
}

bool RegularFileExists(const std::u16string& path)
{
    return KindOf(path) == Kind::File;
}

bool IsSymbolicLink(const std::u16string& path)
{
    return KindOf(path) == Kind::Other;
}

bool FolderExists(const std::u16string& path)
{
    if (path.find(u'\0') != std::u16string::npos)
        return false;
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool RealFolderExists(const std::u16string& base, const std::u16string& relative)
{
    if (!FolderExists(base))
        return false;
    auto path = ExcludeTrailingPathDelimiter(base);
    size_t start = 0;
    while (start < relative.size()) {
        auto end = relative.find(u'/', start);
        if (end == std::u16string::npos)
            end = relative.size();
        if (end > start) {
            path += u'/';
            path.append(relative, start, end - start);
            if (KindOf(path) != Kind::Folder)
                return false;
        }
        start = end + 1;
    }
    return true;
}

int OpenRegularFile(const std::u16string& path, FileHandle& file, bool followLink)
{
    if (path.find(u'\0') != std::u16string::npos)
        return ENOENT;
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return ErrnoOf(::GetLastError());
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && !followLink)
        return ELOOP;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return EISDIR;
    FileHandle fd(::_wopen(WidePath(path).c_str(), O_RDONLY | O_BINARY | O_NOINHERIT));
    if (!fd.Valid())
        return errno;
    file = std::move(fd);
    return 0;
}

uint64_t FreeSpace(const std::u16string& folder)
{
    ULARGE_INTEGER available;
    if (!::GetDiskFreeSpaceExW(WidePath(IncludeTrailingPathDelimiter(folder)).c_str(), &available, nullptr, nullptr))
        RaiseLastError(folder);
    return available.QuadPart;
}

namespace {

size_t ReadUpTo(int fd, char* data, size_t size, const std::u16string& path)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = Sys().read(fd, data + done, size - done);
        if (n == 0)
            break;
        if (n < 0)
            RaiseOsError(errno, path);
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
    if (FileSize(first) != FileSize(second))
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
    FileHandle file;
    if (const int error = OpenRegularFile(path, file, true); error != 0) {
        if (error == ENOENT || error == ENOTDIR)
            return false;
        RaiseOsError(error, path);
    }
    bytes.clear();
    constexpr size_t Chunk = 1 << 16;
    for (;;) {
        const size_t old = bytes.size();
        bytes.resize(old + Chunk);
        const size_t n = ReadUpTo(file.Get(), bytes.data() + old, Chunk, path);
        bytes.resize(old + n);
        if (n < Chunk)
            return true;
    }
}

void WriteFileInPlace(const std::u16string& path, const std::function<void(const ByteSink&)>& produce)
{
    if (IsSymbolicLink(path))
        RaiseOsError(ELOOP, path);
    FileHandle fd(::_wopen(WidePath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_BINARY | O_NOINHERIT, 0644));
    if (!fd.Valid())
        RaisePathError(errno, path);
    produce([&](const char* data, size_t size) { WriteAll(fd.Get(), data, size, path); });
    if (const int error = fd.Close(); error != 0)
        RaiseOsError(error, path);
}

bool FileRefusesWrites(const std::u16string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

void WriteFileStreaming(const std::u16string& path, const std::function<void(const ByteSink&)>& produce, Flush flush)
{
    const Folder folder(FolderOf(path));
    NewFile file(folder, ExtractFileName(path));
    produce([&](const char* data, size_t size) { file.Write(data, size); });
    if (flush == Flush::ToDisk)
        file.Flush();
    file.Commit(Existing::Replace);
}

// Windows keeps times in 100-nanosecond steps; the last write and the creation stand for the change times.
FileStamp StampOf(const std::u16string& path)
{
    FileStamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.find(u'\0') != std::u16string::npos ||
        !::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data))
        return stamp;
    const auto ticks = [](const FILETIME& time) {
        return static_cast<int64_t>((uint64_t(time.dwHighDateTime) << 32) | time.dwLowDateTime);
    };
    stamp.valid = true;
    stamp.size = static_cast<int64_t>((uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
    stamp.modifiedSeconds = ticks(data.ftLastWriteTime) / 10'000'000;
    stamp.modifiedNanoseconds = ticks(data.ftLastWriteTime) % 10'000'000 * 100;
    stamp.changedSeconds = ticks(data.ftCreationTime) / 10'000'000;
    stamp.changedNanoseconds = ticks(data.ftCreationTime) % 10'000'000 * 100;
    return stamp;
}

std::string CanonicalPath(const std::string& nativePath)
{
    const auto wide = WidePathOfUtf8(nativePath);
    const DWORD needed = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return {};
    std::wstring full(needed, L'\0');
    const DWORD n = ::GetFullPathNameW(wide.c_str(), needed, full.data(), nullptr);
    full.resize(n);
    if (n == 0 || ::GetFileAttributesW(full.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {};
    return ToUtf8(PathOfWide(full));
}

void RemoveFolderQuietly(const std::u16string& path) noexcept
{
    try {
        if (KindOf(ExcludeTrailingPathDelimiter(path)) == Kind::Folder)
            DeleteTree(ExcludeTrailingPathDelimiter(path));
    } catch (...) {
    }
}

} // namespace platform
