// Whole files read, written and copied by path, over each system's own file services: the same on every
// system.
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"

#include <cerrno>
#include <cstring>

namespace platform {

// ELOOP and ENXIO get words of their own, since the system's texts for them would not tell the
// user that the path is no regular file.
std::string OpenErrorText(int error)
{
    if (error == ELOOP)
        return "Not a regular file (a symbolic link)";
    if (error == ENXIO)
        return "Not a regular file";
    return std::strerror(error);
}

// Returns the open source or raises; an error code never reaches the caller.
FileHandle OpenCopySource(const std::u16string& source)
{
    FileHandle from;
    const int error = OpenRegularFile(source, from);
    // A folder, a symbolic link or a special file in the source's place is reported just like a
    // missing file.
    if (error == ENOENT || error == ENOTDIR || error == ELOOP || error == EISDIR || error == ENXIO)
        throw Exception(FileNotFoundText, ErrorCategory::NotFound);
    if (error != 0)
        RaiseOsError(error, source);
    return from;
}

std::u16string FolderOf(const std::u16string& path)
{
    const auto folder = ExtractFileDir(path);
    // A bare name such as "a.txt" has no folder part and means the current folder.
    return folder.empty() ? u"." : folder;
}

void CopyFile(const std::u16string& source, const std::u16string& target, bool replace, Flush flush)
{
    // The source is opened first, so a missing one raises before the target's folder is opened.
    const auto from = OpenCopySource(source);
    const Folder folder(FolderOf(target));
    CopyFileInto(from.Get(), folder, ExtractFileName(target), replace ? Existing::Replace : Existing::Keep, flush);
}

void CopyFileInto(const std::u16string& source, const Folder& folder, const std::u16string& name, Existing existing,
                  Flush flush)
{
    const auto from = OpenCopySource(source);
    CopyFileInto(from.Get(), folder, name, existing, flush);
}

std::string ReadFile(const std::u16string& path)
{
    std::string bytes;
    // A false result becomes the NotFound exception here; callers that expect the file to be
    // missing can use TryReadFile instead.
    if (!TryReadFile(path, bytes))
        throw Exception(FileNotFoundText, ErrorCategory::NotFound);
    return bytes;
}

void WriteFile(const std::u16string& path, const std::string& bytes)
{
    WriteFileInPlace(path, [&](const ByteSink& sink) { sink(bytes.data(), bytes.size()); });
}

void WriteFileAtomic(const std::u16string& path, const std::string& bytes)
{
    // Unlike WriteFile, this goes through the streaming writer and asks for the flush to disk.
    WriteFileStreaming(
        path, [&](const ByteSink& sink) { sink(bytes.data(), bytes.size()); }, Flush::ToDisk);
}

} // namespace platform
