#pragma once
// File services with the semantics the engine relies on. Paths are UTF-16 and reach the file system
// as UTF-8. Every failure raises platform::Exception with the texts below.

#include "platform/FileHandle.h"
#include "platform/NewFile.h"

#include <cstdint>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

inline constexpr char16_t FileNotFoundText[] = u"The specified file was not found";
inline constexpr char16_t PathNotFoundText[] = u"The specified path was not found";
inline constexpr char16_t FileExistsText[] = u"The specified file already exists";

// Creates the folder and every missing parent; nothing happens when it exists.
void CreateFolder(const std::u16string& path);
// Empties the folder when it exists (the folder itself, its owner and mode stay), else creates it.
void RecreateFolder(const std::u16string& path);
// Deletes files and sub-folders deepest first, then the folder; links are removed, never followed.
// Entries that cannot be deleted stay without an error; a missing folder raises PathNotFoundText.
void DeleteFolderTree(const std::u16string& path);
// DeleteFolderTree of a folder that may be gone; never raises: what cannot be deleted stays.
void RemoveFolderQuietly(const std::u16string& path) noexcept;

enum class Depth
{
    TopOnly,
    AllLevels
};

// Full paths in the file system's own order; with AllLevels a sub-folder's entries follow it where it
// is met. Only regular files and real folders are listed: never ".", "..", a link, a FIFO or a device,
// nor the file services' own temporaries (IsTemporaryName).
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

// The copy is written where no reader lists it and appears under the target's name only whole; without
// replace an existing target raises FileExistsText and is never replaced, also when it appears meanwhile.
// The source must be a regular file: a link, a FIFO or a device is "not found".
void CopyFile(const std::u16string& source, const std::u16string& target, bool replace, Flush flush = Flush::ToDisk);
// As CopyFile, into a folder opened once for many copies.
void CopyFileInto(const std::u16string& source, const Folder& folder, const std::u16string& name, Existing existing,
                  Flush flush);
void CopyFileInto(int source, const Folder& folder, const std::u16string& name, Existing existing, Flush flush);
struct FileCopy
{
    std::u16string source;
    std::u16string target;
};
// A group of copies that all reach the disk before the first of them is put in place; then all are put in
// place under the lock of the first target's stem, so that two processes storing one group at once leave it
// whole from one of them. With Keep the first target is claimed without replacing: when it exists, or a name
// that differs from it only in the letter case of its extension (one stem, one group), nothing is put in
// place and the result is false; a claim whose other files cannot be put in place is given up. Failures
// raise as CopyFile's do. A group put in place is on the disk, names included (its folders are flushed), before
// the result is given.
bool StoreFiles(const std::vector<FileCopy>& copies, Existing first = Existing::Replace);
// As StoreFiles, every target in folder as it was opened (a target's path names it in messages only): a
// link put in place of the folder's path meanwhile cannot send a write elsewhere.
bool StoreFilesIn(const Folder& folder, const std::vector<FileCopy>& copies, Existing first = Existing::Replace);
void DeleteFile(const std::u16string& path);
// True for anything but a folder; a link is followed.
bool FileExists(const std::u16string& path);
// The size of a regular file; 0 for anything else or when it cannot be read.
uint64_t FileSize(const std::u16string& path);
// True only for a regular file; a link is not followed.
bool RegularFileExists(const std::u16string& path);
bool FolderExists(const std::u16string& path);
// True when every level of relative below base is a real folder, not a link (base itself may be one).
bool RealFolderExists(const std::u16string& base, const std::u16string& relative);
bool IsSymbolicLink(const std::u16string& path);

// Whether the two files hold the same bytes; false when either cannot be opened as a file.
bool SameContent(const std::u16string& first, const std::u16string& second);

// Opens a regular file for reading, never blocking on a FIFO, and unless asked never through a link: 0, or
// the errno value (ELOOP for a link, EISDIR for a folder, ENXIO for any other special file).
int OpenRegularFile(const std::u16string& path, FileHandle& file, bool followLink = false);
// The reason OpenRegularFile gave, as a sentence.
std::string OpenErrorText(int error);
// The source of a copy opened: a regular file, never a link, a FIFO or a device (which could block); raises
// FileNotFoundText for anything else.
FileHandle OpenCopySource(const std::u16string& source);
// The folder a path names its file in: "." for a bare name.
std::u16string FolderOf(const std::u16string& path);

// The bytes an ordinary user may still write to the folder's file system.
uint64_t FreeSpace(const std::u16string& folder);

// A regular file's bytes; a FIFO or a device raises rather than blocks.
std::string ReadFile(const std::u16string& path);
// False when the file does not exist; other failures raise.
bool TryReadFile(const std::u16string& path, std::string& bytes);
// Creates or replaces the file in place; a link at the path is not followed (raises).
void WriteFile(const std::u16string& path, const std::string& bytes);
using ByteSink = std::function<void(const char* data, size_t size)>;
// WriteFile of what produce hands to its sink, piece by piece: for scratch files, which no reader waits for.
void WriteFileInPlace(const std::u16string& path, const std::function<void(const ByteSink&)>& produce);
// True when the file exists and may not be written (no permission, a read-only file system): a replacing
// write, which only needs its folder writable, must not go round that.
bool FileRefusesWrites(const std::u16string& path);
// Writes the file where no reader lists it, flushes it and puts it in place of the old one, with its mode.
void WriteFileAtomic(const std::u16string& path, const std::string& bytes);
// Writes what produce hands to its sink where no reader lists it, then puts it in place.
void WriteFileStreaming(const std::u16string& path, const std::function<void(const ByteSink&)>& produce, Flush flush);

// What tells one version of a file from another (its identity, size and times); never equal when the file
// cannot be read.
struct FileStamp
{
    bool valid = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
    int64_t changedSeconds = 0;
    int64_t changedNanoseconds = 0;

    bool operator==(const FileStamp& other) const
    {
        return valid && other.valid && device == other.device && inode == other.inode && size == other.size &&
               modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds &&
               changedSeconds == other.changedSeconds && changedNanoseconds == other.changedNanoseconds;
    }
};
FileStamp StampOf(const std::u16string& path);

// The path with links and ".." resolved, as the system names it (UTF-8, '/' between levels); empty when it
// names nothing.
std::string CanonicalPath(const std::string& nativePath);

} // namespace platform
