#pragma once
// Read-only access to a ZIP archive: the operations the import needs. Failures raise platform::Exception
// naming the archive (and the item).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Well above the largest real plan of a territory: no one item (a document, a nested archive) is bigger.
inline constexpr uint64_t MaxExtractedBytes = uint64_t{4} << 30;
// An item that inflates more than this many times its compressed size is a ZIP bomb, not a document...
inline constexpr uint64_t MaxCompressionRatio = 400;
// ...once it is past this size; smaller items may be as uniform as they like.
inline constexpr uint64_t RatioFloorBytes = uint64_t{32} << 20;
// What an import leaves free on the disk it writes to.
inline constexpr uint64_t FreeSpaceMargin = uint64_t{256} << 20;

// The bounds of an extraction, shared by the readers of one import so that they cover a whole nest of
// archives: each item at most the limit and at most MaxCompressionRatio times its compressed size, and,
// when a folder is watched, never so much that its disk keeps less than FreeSpaceMargin free.
class ExtractBudget
{
public:
    explicit ExtractBudget(uint64_t limit = MaxExtractedBytes, std::u16string watchedFolder = {})
        : limit_(limit), watched_(std::move(watchedFolder))
    {
    }

    uint64_t Limit() const noexcept { return limit_; }
    uint64_t Used() const noexcept { return used_; }
    // Starts an item of the declared sizes (0 when unknown); raises when it cannot fit.
    void StartItem(uint64_t size, uint64_t compressedSize, const std::u16string& archive, const std::u16string& item);
    // Raises when that many more bytes of the item in hand would pass a bound.
    void Require(uint64_t bytes, const std::u16string& archive, const std::u16string& item) const;
    // Require, then count the bytes as extracted.
    void Take(uint64_t bytes, const std::u16string& archive, const std::u16string& item);

private:
    void CheckDisk(uint64_t bytes, const std::u16string& archive, const std::u16string& item) const;

    uint64_t limit_;
    std::u16string watched_;
    uint64_t used_ = 0;
    uint64_t item_ = 0;
    uint64_t itemCeiling_ = limit_;
    bool ratioBound_ = false;
    uint64_t nextDiskCheck_ = 0;
};

class ZipReader
{
public:
    // Without a budget the reader has its own, of MaxExtractedBytes.
    explicit ZipReader(ExtractBudget* budget = nullptr);
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // Opens the archive for reading only; the file stays free to be read and copied by others.
    // Raises when it cannot be opened as a ZIP archive.
    void Open(const std::u16string& path);
    // Items are files and folders; indices run from 0.
    size_t ItemCount() const;
    // The item's path inside the archive: UTF-8 when the archive says so, else CP866.
    std::u16string ItemPath(size_t index) const;
    // The item's uncompressed bytes; raises for an encrypted, damaged or link item.
    std::string ExtractItem(size_t index);

    // One item read piece by piece, the budget charged as the bytes come; raises as ExtractItem does.
    class ItemStream
    {
    public:
        ~ItemStream();
        ItemStream(const ItemStream&) = delete;
        ItemStream& operator=(const ItemStream&) = delete;
        // Up to capacity next bytes into buffer; 0 at the item's end.
        size_t Read(char* buffer, size_t capacity);

    private:
        friend class ZipReader;
        struct File;
        explicit ItemStream(std::unique_ptr<File> file);
        std::unique_ptr<File> file_;
    };
    // The item open for reading; the reader must outlive it.
    ItemStream OpenItem(size_t index);
    // Whether ExtractAll writes the item: a file, no link, its path below the archive's root.
    bool IsFileItem(size_t index) const;
    // Writes the item's bytes to file (through a temporary name, not flushed); raises as ExtractItem does.
    void ExtractItemTo(size_t index, const std::u16string& file);
    // Writes every file item to folder + its path, creating missing folders and replacing files, each
    // through a temporary name. Items that are links, absolute or lead above the folder are skipped.
    void ExtractAll(const std::u16string& folder);
    // Writes a new archive to file holding only the given items, their names and compressed bytes as they
    // stand (nothing is inflated or packed again); the bytes written are charged to the budget.
    void CopyItemsTo(const std::vector<size_t>& indices, const std::u16string& file);

private:
    struct Archive;
    std::unique_ptr<Archive> archive_;
    ExtractBudget ownBudget_;
    ExtractBudget* budget_;
};

// The item path as a relative path below the target, '/'-joined; empty when the item must not be
// written there (absolute, a drive, or a ".." part).
std::u16string SafeRelativePath(const std::u16string& itemPath);

} // namespace platform
