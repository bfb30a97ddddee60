#pragma once
// File services with the semantics the engine relies on. Paths are UTF-16 and reach the file system
// as UTF-8. Every failure raises platform::Exception with the texts below.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

inline constexpr char16_t FileNotFoundText[] = u"The specified file was not found";
inline constexpr char16_t PathNotFoundText[] = u"The specified path was not found";
inline constexpr char16_t FileExistsText[] = u"The specified file already exists";

// Creates the folder and every missing parent; nothing happens when it exists.
void CreateFolder(const std::u16string& path);
// Deletes the folder with everything in it when it exists, then creates it empty.
void RecreateFolder(const std::u16string& path);
// Deletes files and sub-folders deepest first, then the folder; links are removed, never followed.
// Entries that cannot be deleted stay without an error; a missing folder raises PathNotFoundText.
void DeleteFolderTree(const std::u16string& path);

enum class Depth
{
    TopOnly,
    AllLevels
};

// Full paths in the file system's own order; with AllLevels a sub-folder's entries follow it where it
// is met. "." and ".." are never listed; links to folders are not descended into.
std::vector<std::u16string> ListFolders(const std::u16string& path, const std::u16string& pattern = u"*.*",
                                        Depth depth = Depth::TopOnly);
std::vector<std::u16string> ListFiles(const std::u16string& path, const std::u16string& pattern = u"*.*",
                                      Depth depth = Depth::TopOnly);

struct FolderEntries
{
    std::vector<std::u16string> folders;
    std::vector<std::u16string> files;
};
// ListFolders and ListFiles of the folder's top level for "*.*", from one pass over the folder.
FolderEntries ListFolderEntries(const std::u16string& path);

// Whether a replacing write reaches the disk before the rename: what must survive a power loss (the base)
// is flushed; copies that can simply be made again need not wait for the disk.
enum class Flush
{
    ToDisk,
    Lazily
};

// Writes the copy under a temporary name beside the target and renames it into place, so a crash never
// leaves a torn target; without replace an existing target raises FileExistsText.
void CopyFile(const std::u16string& source, const std::u16string& target, bool replace, Flush flush = Flush::ToDisk);
struct FileCopy
{
    std::u16string source;
    std::u16string target;
};
// Replacing copies that all reach the disk before the first of them replaces its target: every temporary
// is written, then flushed, then renamed into place. Failures raise as CopyFile's do.
void StoreFiles(const std::vector<FileCopy>& copies);
void DeleteFile(const std::u16string& path);
bool FileExists(const std::u16string& path);
// The size of a regular file; 0 for anything else or when it cannot be read.
uint64_t FileSize(const std::u16string& path);
bool FolderExists(const std::u16string& path);
bool IsSymbolicLink(const std::u16string& path);

// Whether the two files hold the same bytes; false when either cannot be opened as a file.
bool SameContent(const std::u16string& first, const std::u16string& second);

std::string ReadFile(const std::u16string& path);
// False when the file does not exist; other failures raise.
bool TryReadFile(const std::u16string& path, std::string& bytes);
// Creates or replaces the file in place; a link at the path is not followed (raises).
void WriteFile(const std::u16string& path, const std::string& bytes);
using ByteSink = std::function<void(const char* data, size_t size)>;
// WriteFile of what produce hands to its sink, piece by piece: for scratch files, which no reader waits for.
void WriteFileInPlace(const std::u16string& path, const std::function<void(const ByteSink&)>& produce);
// Writes a temporary file beside the target and renames it into place.
void WriteFileAtomic(const std::u16string& path, const std::string& bytes);
// Writes what produce hands to its sink under a temporary name beside the target, then renames it into place.
void WriteFileStreaming(const std::u16string& path, const std::function<void(const ByteSink&)>& produce, Flush flush);
// The temporary name that CopyFile and WriteFileAtomic use for a target: hidden, never a document.
std::u16string TemporaryNameFor(const std::u16string& target);

} // namespace platform
