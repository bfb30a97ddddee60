/*
 * Reads ZIP archives through libzip: items go to memory, to disk or out as a stream, or are copied
 * still compressed into a new archive. Open must succeed first; methods that take an item index
 * pass it through ItemPath, which raises when no archive is open or the index is out of range.
 * Extraction then runs through Archive::Open, which refuses items before reading them, and
 * Archive::ReadSome, which charges each chunk to the ExtractBudget before handing it on. A budget
 * may be shared by several readers but holds the counters of one item at a time, so its per-item
 * bounds hold when items are read one after another.
 */
#include "platform/ZipReader.h"

#include "platform/Cp866.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <zip.h>

namespace platform {

namespace {

constexpr zip_uint32_t UnixFileTypeMask = 0170000;
constexpr zip_uint32_t UnixSymlink = 0120000;
constexpr size_t ChunkSize = 1 << 16;

// Appended piece by piece: GCC 12 at -O3 sees a false overlap in "'" + text (-Wrestrict).
std::string Quoted(const std::u16string& text)
{
    std::string quoted = "'";
    quoted += ToUtf8(text);
    quoted += '\'';
    return quoted;
}

// Being noreturn, it lets callers go on after a failed check without an else branch.
[[noreturn]] void RaiseItemError(const std::u16string& archive, const std::u16string& item, const std::string& what)
{
    throw Exception("Item " + Quoted(item) + " of archive " + Quoted(archive) + " " + what,
                    ErrorCategory::UnreadableItem);
}

std::string LibzipMessage(int code)
{
    // When zip_open fails there is no archive handle to ask for a message, so one is built from
    // the bare code. The text belongs to the error object and must be copied before
    // zip_error_fini.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string message = zip_error_strerror(&error);
    zip_error_fini(&error);
    return message;
}

// Owns an item's libzip handle, so that it is closed also when the budget or a sink raises in the
// middle of reading.
class ZipFile
{
public:
    explicit ZipFile(zip_file_t* file) : file_(file) {}
    ~ZipFile()
    {
        if (file_)
            zip_fclose(file_);
    }
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;
    zip_file_t* get() const { return file_; }

private:
    zip_file_t* file_;
};

// A ZIP archive marks a folder only by the separator that ends its name. The test needs the raw
// item path, because SafeRelativePath drops that separator.
bool IsFolderItem(const std::u16string& path)
{
    return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

} // namespace

namespace {

// How often, in extracted bytes, the free space of the watched disk is looked at again.
constexpr uint64_t DiskCheckInterval = uint64_t{64} << 20;

std::string MiB(uint64_t bytes)
{
    return std::to_string(bytes >> 20) + " MiB";
}

} // namespace

// Sets the ceiling for one item: the smaller of the limit and the ratio bound, which is itself
// never below RatioFloorBytes. With the default limit, 1 KiB compressed gives 400 KiB, raised to
// 32 MiB; 1 MiB gives 400 MiB; 11 MiB gives 4400 MiB, so the limit of 4096 MiB holds instead. A
// compressed size of 0 leaves the limit alone in force.
void ExtractBudget::StartItem(uint64_t size, uint64_t compressedSize, const std::u16string& archive,
                              const std::u16string& item)
{
    item_ = 0;
    itemCeiling_ = limit_;
    ratioBound_ = false;
    if (compressedSize > 0) {
        const uint64_t byRatio = std::max(RatioFloorBytes, compressedSize * MaxCompressionRatio);
        ratioBound_ = byRatio < itemCeiling_;
        itemCeiling_ = std::min(itemCeiling_, byRatio);
    }
    // An item declared too large is refused here, before any byte is read. An unknown size comes
    // as 0 and passes, leaving the decision to Take.
    Require(size, archive, item);
    CheckDisk(size, archive, item);
}

void ExtractBudget::Require(uint64_t bytes, const std::u16string& archive, const std::u16string& item) const
{
    // Compares with the room left rather than adding to item_, since a huge declared size could
    // overflow the sum. The inner min keeps the unsigned subtraction from wrapping.
    if (bytes <= itemCeiling_ - std::min(item_, itemCeiling_))
        return;
    if (ratioBound_)
        RaiseItemError(archive, item,
                       "inflates more than " + std::to_string(MaxCompressionRatio) + " times its compressed size");
    RaiseItemError(archive, item, "takes the extracted data past the limit of " + MiB(limit_));
}

// Raises before counting, so refused bytes change neither counter. item_ starts again with each
// item, while used_ runs on over all items of the budget.
void ExtractBudget::Take(uint64_t bytes, const std::u16string& archive, const std::u16string& item)
{
    Require(bytes, archive, item);
    item_ += bytes;
    used_ += bytes;
    // nextDiskCheck_ starts at 0, so the first call looks at the disk, and later ones only after
    // another 64 MiB. Asking for the free space at every chunk would be needless work.
    if (used_ >= nextDiskCheck_) {
        CheckDisk(0, archive, item);
        nextDiskCheck_ = used_ + DiskCheckInterval;
    }
}

void ExtractBudget::CheckDisk(uint64_t bytes, const std::u16string& archive, const std::u16string& item) const
{
    if (watched_.empty())
        return;
    const uint64_t free = FreeSpace(watched_);
    // The first test must come first: it keeps the subtraction from wrapping when less than the
    // margin is free. With 300 MiB free and a margin of 256 MiB, an item of 44 MiB passes and one
    // of 45 MiB raises.
    if (free < FreeSpaceMargin || bytes > free - FreeSpaceMargin)
        RaiseItemError(archive, item,
                       "would leave less than " + MiB(FreeSpaceMargin) + " free on the disk of '" + ToUtf8(watched_) +
                           "'");
}

struct ZipReader::Archive
{
    zip_t* zip = nullptr;
    std::u16string path;

    ~Archive()
    {
        // The archive is only read, so there are no changes to write and it is discarded rather
        // than closed.
        if (zip)
            zip_discard(zip);
    }

    bool IsLink(size_t index) const
    {
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(zip, index, 0, &system, &attributes) != 0)
            return false;
        // Archives made on Unix keep the file mode in the upper 16 bits of the attributes; for
        // other systems those bits carry no such meaning. Mode 0120777 masked with 0170000 gives
        // 0120000, a link; 0100644 gives 0100000, a plain file.
        return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & UnixFileTypeMask) == UnixSymlink;
    }

    // Opens the item after the checks that need no byte of it.
    zip_file_t* Open(size_t index, const std::u16string& item, ExtractBudget& budget) const
    {
        // The data of a link item is the path it points to, not the content a caller expects.
        if (IsLink(index))
            RaiseItemError(path, item, "is a symbolic link");
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(zip, index, 0, &st) != 0)
            RaiseItemError(path, item, std::string("cannot be read: ") + zip_strerror(zip));
        if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
            RaiseItemError(path, item, "is encrypted");
        // A field of the stat counts only when its valid bit is set; otherwise 0 is passed, which
        // StartItem takes as unknown. This comes before zip_fopen_index so that a refusal leaves
        // no handle to close.
        budget.StartItem((st.valid & ZIP_STAT_SIZE) ? st.size : 0, (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0,
                         path, item);
        zip_file_t* file = zip_fopen_index(zip, index, 0);
        if (file == nullptr)
            RaiseItemError(path, item, std::string("cannot be read: ") + zip_strerror(zip));
        // The caller owns the handle and must close it; both callers wrap it in a ZipFile.
        return file;
    }

    // Charges the budget as the bytes come, so a lying header cannot help.
    size_t ReadSome(zip_file_t* file, const std::u16string& item, ExtractBudget& budget, char* buffer,
                    size_t capacity) const
    {
        const zip_int64_t n = zip_fread(file, buffer, capacity);
        if (n < 0)
            RaiseItemError(path, item, std::string("is damaged: ") + zip_file_strerror(file));
        // Charged before returning, so a chunk that passes a bound never reaches a sink or the
        // caller of a stream.
        budget.Take(static_cast<uint64_t>(n), path, item);
        return static_cast<size_t>(n);
    }

    // Streams the item's bytes to sink.
    void Read(size_t index, const std::u16string& item, ExtractBudget& budget,
              const std::function<void(const char*, size_t)>& sink) const
    {
        ZipFile file(Open(index, item, budget));
        char buffer[ChunkSize];
        // ReadSome returns 0 at the item's end, which ends the loop; damage raises instead, so it
        // cannot pass for a normal end.
        while (const size_t n = ReadSome(file.get(), item, budget, buffer, sizeof buffer))
            sink(buffer, n);
    }
};

// Holds references to the reader's archive and budget. A stream must therefore be gone before the
// reader is destroyed or opens another archive, since both free the Archive.
struct ZipReader::ItemStream::File
{
    const Archive& archive;
    ExtractBudget& budget;
    std::u16string item;
    ZipFile file;
};

ZipReader::ItemStream::ItemStream(std::unique_ptr<File> file) : file_(std::move(file)) {}

// Defined here because the unique_ptr needs the complete File to delete it, and the header only
// declares it.
ZipReader::ItemStream::~ItemStream() = default;

size_t ZipReader::ItemStream::Read(char* buffer, size_t capacity)
{
    return file_->archive.ReadSome(file_->file.get(), file_->item, file_->budget, buffer, capacity);
}

ZipReader::ItemStream ZipReader::OpenItem(size_t index)
{
    auto item = ItemPath(index);
    zip_file_t* file = archive_->Open(index, item, *budget_);
    return ItemStream(
        std::unique_ptr<ItemStream::File>(new ItemStream::File{*archive_, *budget_, std::move(item), ZipFile(file)}));
}

// budget_ may point into the object itself, which is one reason a reader must not be copied.
ZipReader::ZipReader(ExtractBudget* budget) : budget_(budget ? budget : &ownBudget_) {}

ZipReader::~ZipReader() = default;

void ZipReader::Open(const std::u16string& path)
{
    // The old archive goes first, so after a failed Open the reader holds none and ItemCount
    // raises.
    archive_.reset();
    // c_str() would end at an embedded NUL and libzip would open a different, shorter path, so
    // such a name is reported as a missing file.
    if (path.find(u'\0') != std::u16string::npos)
        throw Exception("Cannot open " + Quoted(path) + " as a ZIP archive: " + LibzipMessage(ZIP_ER_NOENT),
                        ErrorCategory::NotAnArchive, ENOENT);
    int code = 0;
    zip_t* zip = zip_open(ToUtf8(path).c_str(), ZIP_RDONLY, &code);
    if (!zip) {
        // The code alone keeps no errno value, except for a missing file.
        const int systemError = code == ZIP_ER_NOENT ? ENOENT : 0;
        throw Exception("Cannot open " + Quoted(path) + " as a ZIP archive: " + LibzipMessage(code),
                        ErrorCategory::NotAnArchive, systemError);
    }
    archive_ = std::make_unique<Archive>();
    archive_->zip = zip;
    archive_->path = path;
}

size_t ZipReader::ItemCount() const
{
    if (!archive_)
        throw Exception("No ZIP archive is open");
    const zip_int64_t count = zip_get_num_entries(archive_->zip, 0);
    return count < 0 ? 0 : static_cast<size_t>(count);
}

std::u16string ZipReader::ItemPath(size_t index) const
{
    // ItemCount raises when no archive is open, so archive_ is set from here on. The other item
    // methods rely on this by calling ItemPath before they use archive_.
    if (index >= ItemCount())
        throw Exception("Archive " + Quoted(archive_->path) + " has no item " + std::to_string(index));
    const char* raw = zip_get_name(archive_->zip, index, ZIP_FL_ENC_RAW);
    if (!raw)
        throw Exception("Archive " + Quoted(archive_->path) + ": " + zip_strerror(archive_->zip));
    const std::string bytes = raw;
    // Strict reading leaves a name untouched only when it is ASCII or flagged as UTF-8.
    const char* strict = zip_get_name(archive_->zip, index, ZIP_FL_ENC_STRICT);
    // For an unflagged name, strict reading converts from CP437 to UTF-8, which changes any byte
    // above ASCII. Byte 0x8F comes back as the two bytes of "Å", so the comparison fails and the
    // raw byte is read as CP866, giving "П".
    if (strict && bytes == strict)
        return FromUtf8(bytes);
    return FromCp866(bytes);
}

std::string ZipReader::ExtractItem(size_t index)
{
    const auto item = ItemPath(index);
    std::string bytes;
    archive_->Read(index, item, *budget_, [&](const char* data, size_t size) { bytes.append(data, size); });
    return bytes;
}

bool ZipReader::IsFileItem(size_t index) const
{
    const auto item = ItemPath(index);
    // These tests must stay in step with the ones ExtractAll uses to skip items and to tell
    // folders from files.
    return !SafeRelativePath(item).empty() && !IsFolderItem(item) && !archive_->IsLink(index);
}

void ZipReader::ExtractItemTo(size_t index, const std::u16string& file)
{
    const auto item = ItemPath(index);
    // Scratch space, like ExtractAll's folder.
    WriteFileStreaming(
        file, [&](const ByteSink& sink) { archive_->Read(index, item, *budget_, sink); }, Flush::Lazily);
}

void ZipReader::ExtractAll(const std::u16string& folder)
{
    const auto base = ExcludeTrailingPathDelimiter(folder);
    CreateFolder(base);
    const size_t count = ItemCount();
    for (size_t index = 0; index < count; ++index) {
        const auto item = ItemPath(index);
        const auto relative = SafeRelativePath(item);
        // Links are skipped here because Archive::Open would raise for one and end the whole
        // extraction. Encrypted or damaged items do end it, leaving the files already written in
        // place.
        if (relative.empty() || archive_->IsLink(index))
            continue;
        const auto target = base + PathDelim + relative;
        if (IsFolderItem(item)) {
            CreateFolder(target);
            continue;
        }
        // An archive need not list the folders of its files, or may list them later, so the parent
        // is created for each file.
        CreateFolder(ExtractFileDir(target));
        // The working folder is scratch space: nothing in it needs to survive a power loss.
        WriteFileStreaming(
            target, [&](const ByteSink& sink) { archive_->Read(index, item, *budget_, sink); }, Flush::Lazily);
    }
}

namespace {

// An archive being written, discarded unless it was closed.
class NewZip
{
public:
    explicit NewZip(zip_t* zip) : zip_(zip) {}
    ~NewZip()
    {
        if (zip_)
            zip_discard(zip_);
    }
    NewZip(const NewZip&) = delete;
    NewZip& operator=(const NewZip&) = delete;
    zip_t* get() const { return zip_; }
    // Writes the archive; the message of libzip when it cannot.
    std::optional<std::string> Close()
    {
        // A failed zip_close leaves the archive open, so zip_ is kept for the message and for the
        // destructor to discard. A successful one frees it, and the pointer must be cleared to
        // avoid a second release.
        if (zip_close(zip_) != 0)
            return std::string(zip_strerror(zip_));
        zip_ = nullptr;
        return std::nullopt;
    }

private:
    zip_t* zip_;
};

} // namespace

// libzip fetches the items' data only when the target is closed, so the source archive must stay
// open until then. Any exception before that lets NewZip discard the target.
void ZipReader::CopyItemsTo(const std::vector<size_t>& indices, const std::u16string& file)
{
    int code = 0;
    NewZip target(zip_open(ToUtf8(file).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code));
    if (!target.get())
        throw Exception("Cannot create " + Quoted(file) + " as a ZIP archive: " + LibzipMessage(code));
    for (const size_t index : indices) {
        const auto item = ItemPath(index);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(archive_->zip, index, 0, &st) != 0)
            RaiseItemError(archive_->path, item, std::string("cannot be read: ") + zip_strerror(archive_->zip));
        const uint64_t bytes = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
        // The compressed size is what gets written, so it is charged as the item's size. The 0
        // turns the ratio bound off, as nothing is inflated.
        budget_->StartItem(bytes, 0, archive_->path, item);
        // A name stays as its bytes stand; one flagged as UTF-8 (read the same either way) keeps its flag.
        const std::string raw = zip_get_name(archive_->zip, index, ZIP_FL_ENC_RAW);
        const char* strict = zip_get_name(archive_->zip, index, ZIP_FL_ENC_STRICT);
        const bool utf8 = strict != nullptr && raw == strict;
        // Start 0 and length -1 take the whole item, and ZIP_FL_COMPRESSED passes its data on as
        // packed.
        zip_source_t* source = zip_source_zip(target.get(), archive_->zip, index, ZIP_FL_COMPRESSED, 0, -1);
        if (!source)
            RaiseItemError(archive_->path, item, std::string("cannot be read: ") + zip_strerror(target.get()));
        // The target takes over the source only when the add succeeds. After a failure it is still
        // ours, so the second attempt can use it again, and it must be freed if that fails too.
        zip_int64_t added = zip_file_add(target.get(), raw.c_str(), source, utf8 ? ZIP_FL_ENC_UTF_8 : ZIP_FL_ENC_GUESS);
        // A name flagged as UTF-8 that is none is kept as its bytes, unflagged.
        if (added < 0 && utf8)
            added = zip_file_add(target.get(), raw.c_str(), source, ZIP_FL_ENC_GUESS);
        if (added < 0) {
            const std::string message = zip_strerror(target.get());
            zip_source_free(source);
            throw Exception("Cannot copy item " + Quoted(item) + " into " + Quoted(file) + ": " + message);
        }
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // The attributes are not part of the copied data. Carrying them over keeps Unix modes, so
        // a link item is still recognised as a link in the copy.
        if (zip_file_get_external_attributes(archive_->zip, index, 0, &system, &attributes) == 0)
            zip_file_set_external_attributes(target.get(), static_cast<zip_uint64_t>(added), 0, system, attributes);
        budget_->Take(bytes, archive_->path, item);
    }
    if (const auto failure = target.Close())
        throw Exception("Cannot write " + Quoted(file) + ": " + *failure);
}

std::u16string SafeRelativePath(const std::u16string& itemPath)
{
    std::u16string path = itemPath;
    // Done before the checks, so that "\dir" and "..\x" are caught by the same tests as their
    // forms with '/'.
    for (auto& c : path)
        if (c == u'\\')
            c = u'/';
    if (path.empty() || path.front() == u'/')
        return {};
    // Refuses "C:/x" and also "C:x", which Windows takes relative to the current folder of that
    // drive.
    const bool drive =
        path.size() >= 2 && path[1] == u':' && AsciiLower(path[0]) >= u'a' && AsciiLower(path[0]) <= u'z';
    if (drive)
        return {};
    std::u16string out;
    size_t start = 0;
    // Rebuilds the path from its parts, dropping empty ones and ".": "a\.\b/" yields "a", ".", "b"
    // and "", and becomes "a/b". At the last part end is the size, so start passes it and the loop
    // stops. A path such as "./" leaves nothing and counts as refused.
    while (start <= path.size()) {
        size_t end = path.find(u'/', start);
        if (end == std::u16string::npos)
            end = path.size();
        const auto part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == u".")
            continue;
        // Any ".." refuses the whole path, even "a/../b", which would stay inside the folder;
        // nothing is resolved.
        if (part == u"..")
            return {};
        if (!out.empty())
            out += u'/';
        out += part;
    }
    return out;
}

} // namespace platform
