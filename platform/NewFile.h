#pragma once
// New files that no reader sees before they are whole: written unnamed (O_TMPFILE) where the file system
// offers it, else under a short unique hidden name that every listing skips; then put under their name.

#include "platform/FileHandle.h"
#include "platform/Paths.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// A folder opened once for the files written into it; a link to a folder is followed.
class Folder
{
public:
    // Raises PathNotFoundText when the folder does not exist.
    explicit Folder(const std::u16string& path);
    // The folder already opened (a descriptor of a folder; POSIX only), known by path in messages.
    Folder(FileHandle fd, const std::u16string& path);

    int Fd() const noexcept { return fd_.Get(); }
    const std::u16string& Path() const noexcept { return path_; }
    std::u16string PathOf(std::u16string_view name) const { return path_ + PathDelim + std::u16string(name); }
    // Waits until the names put in the folder are on the disk: a rename survives a power loss only then.
    void Flush() const;

private:
    std::u16string path_;
    FileHandle fd_;
};

// What happens to a file that already has the new file's name.
enum class Existing
{
    Replace,
    Keep
};

class NewFile
{
public:
    // Raises as the system refuses (a full disk, a missing folder: PathNotFoundText).
    NewFile(const Folder& folder, const std::u16string& name);
    // A file never put under its name leaves nothing behind.
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    int Fd() const noexcept { return fd_.Get(); }
    const std::u16string& Path() const noexcept { return path_; }
    void Write(const char* data, size_t size) { WriteAll(fd_.Get(), data, size, path_); }
    // Waits until what was written is on the disk.
    void Flush();
    // Puts the whole file under its name in one step. With Keep an existing file of that name is never
    // replaced, also when another process makes it at the same moment: the result is then false.
    bool Commit(Existing existing);

private:
    void NameTemporarily();
    void CloseChecked();

    const Folder& folder_;
    std::u16string path_;
    std::string name_;
    FileHandle fd_;
    std::string temporary_; // empty while the file has no name
};

// The names the file services use for a moment ("." + "landex-" ...): hidden, never a document. Also the
// form of earlier versions (".<name>.landex-tmp"), which a crash may have left in a base.
bool IsTemporaryName(std::string_view nativeName);
// The base's journal of stored documents, which the content indexes read: the system's own folder.
inline constexpr std::string_view JournalFolderName = ".landex.journal";
// What no listing of the base shows: the temporaries and the journal.
bool IsUnlistedName(std::string_view nativeName);
// A fresh short hidden name of that form, with the given ending.
std::string UniqueTemporaryName(std::string_view ending);
// Fills bytes from the system's random source; raises when it gives none.
void RandomBytes(unsigned char* bytes, size_t size);

} // namespace platform
