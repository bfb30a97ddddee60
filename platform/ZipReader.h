#pragma once
// Read-only access to a ZIP archive: the six operations the import needs. Failures raise
// platform::Exception naming the archive (and the item).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// Well above the largest real plan of a territory; a ZIP bomb stops here.
inline constexpr uint64_t MaxExtractedBytes = uint64_t{4} << 30;

// The bytes that readers sharing it may still extract, so one bound covers a whole nest of archives.
class ExtractBudget
{
public:
    explicit ExtractBudget(uint64_t limit = MaxExtractedBytes) : limit_(limit) {}

    uint64_t Limit() const noexcept { return limit_; }
    uint64_t Used() const noexcept { return used_; }
    // Raises when that many more bytes would take the total past the limit.
    void Require(uint64_t bytes, const std::u16string& archive, const std::u16string& item) const;
    // Require, then count the bytes as extracted.
    void Take(uint64_t bytes, const std::u16string& archive, const std::u16string& item);

private:
    uint64_t limit_;
    uint64_t used_ = 0;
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
    // Writes every file item to folder + its path, creating missing folders and replacing files, each
    // through a temporary name. Items that are links, absolute or lead above the folder are skipped.
    void ExtractAll(const std::u16string& folder);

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
