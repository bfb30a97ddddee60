#pragma once
// The content index of one base: what each stored document says, kept in an SQLite file of the user's own
// beside the base, searched by words (FTS5) and by the cadastral numbers the documents mention. The folder
// tree stays the truth: the file may be deleted at any time and is made again from the tree.
//
// It is brought up to date from the base's journal (see Journal.h): each importer appends the documents it
// stored to a file of its own there, and a refresh reads only what was appended since its last look, so an
// unchanged base costs a listing of the journal's folder. A full walk is made once, when the index is new
// or a walk was interrupted, and on request.

#include "app/content/Content.h"
#include "app/index/Sqlite.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace landex::app::index {

// What a stored document says, and the cadastral number it is filed by: its object's, or a plan's block (the
// content's own Document::number is the certification's).
struct StoredContent
{
    std::string number;
    content::Document document;
};

struct Reader
{
    // What a stored .xml says; raises when it cannot be read (the document is then listed by name only).
    std::function<StoredContent(const std::u16string& xml)> read;
    // The signature verdict in words; empty when not given.
    std::function<std::u16string(const std::u16string& xml)> verdict;
};

struct IndexOptions
{
    std::u16string base;
    std::u16string file;      // the index file; empty: DefaultIndexFile(base)
    std::u16string journalId; // this importer's journal; empty: ImporterId()
    bool indexPersons = true; // off: private persons' names are left out, and dropped when indexed earlier
};

// What a list row shows of a document beside its name.
struct DocumentRow
{
    std::u16string path; // the stored .xml, full path
    content::DocumentKind kind = content::DocumentKind::Other;
    std::string number; // the cadastral number it is filed by
    std::string date;   // yyyy-mm-dd
    std::string place;  // the address of its object, or the block of a plan
    std::optional<double> area;
    std::string verdict;
    bool read = false;         // false when the reader could not read it
    std::string certificate{}; // the certification's number
    std::string certifier{};   // who certified it
};

struct ObjectHit
{
    std::string number;
    content::ObjectKind kind = content::ObjectKind::Other;
    std::string address;
    std::optional<double> area;
    std::string category;
    std::string use;
    std::string holders;           // "; "-joined
    std::string rights{};          // the types of its rights and encumbrances, "; "-joined
    std::optional<double> value{}; // cadastral value, roubles
};

struct DocumentHit
{
    DocumentRow row;
    std::vector<ObjectHit> objects; // the objects that matched
};

enum class Field
{
    Any,
    Address,
    Holder,
    Use,
    Category,
    Number
};

struct Query
{
    Field field = Field::Any;
    // Every word must match one object of the document; a word matches a word of the field it begins.
    // A cadastral number (parts joined by ':') matches the documents that mention it or an object below it.
    std::vector<std::u16string> words;
};

struct RefreshResult
{
    std::size_t stored = 0;     // documents read and written
    std::size_t removed = 0;    // rows of documents gone from the tree
    std::size_t unreadable = 0; // documents kept by name only
    bool walked = false;        // the whole tree was walked
    bool cancelled = false;
};

class ContentIndex
{
public:
    // Opens or creates the index file (mode 0600, its folder 0700). Raises with the cause.
    ContentIndex(IndexOptions options, Reader reader);
    ~ContentIndex();
    ContentIndex(const ContentIndex&) = delete;
    ContentIndex& operator=(const ContentIndex&) = delete;

    const std::u16string& File() const noexcept { return file_; }

    // Brings the index up to date: a walk of the tree while none has been completed, else what the base's
    // journal holds since the last look. A set cancel flag stops it between documents; what was written
    // stays whole, and an interrupted walk is taken up again by the next refresh.
    RefreshResult Refresh(const std::atomic<bool>* cancel = nullptr);
    // Walks the whole tree: new and changed documents read, those gone removed.
    RefreshResult Rescan(const std::atomic<bool>* cancel = nullptr);
    // After an import: the stored documents are added to this importer's journal and indexed at once. The
    // import's own signature verdicts, when given (one per document), spare a second check.
    void Stored(const std::vector<std::u16string>& documents, const std::vector<std::u16string>& verdicts = {});
    // Reads the given stored documents that the index does not hold, or holds from before they changed; they
    // are in the tree already, so the journal is left alone. Returns how many were read. A set cancel flag
    // stops it between documents; what was read before stays whole.
    std::size_t Add(const std::vector<std::u16string>& documents, const std::atomic<bool>* cancel = nullptr);
    // True while no walk of the tree has been completed: the next refresh walks it.
    bool NeedsWalk();

    // Newest first, then by path; documents gone from the tree are dropped from the answer and the index.
    std::vector<DocumentHit> Search(const Query& query);
    // The rows of the given stored documents that the index holds, in no particular order.
    std::vector<DocumentRow> Rows(const std::vector<std::u16string>& documents);
    std::size_t DocumentCount();

private:
    struct Pending;
    struct Stamp;
    void ApplyPersonsSetting();
    std::optional<Stamp> StampOf(const std::u16string& relative) const;
    void Store(const std::vector<Pending>& batch);
    void Remove(const std::string& relative);
    std::size_t ReadJournals(RefreshResult& result, const std::atomic<bool>* cancel);
    Pending ReadOne(const std::string& relative, const Stamp& stamp, const std::u16string* verdict = nullptr) const;
    DocumentRow RowFrom(Statement& statement) const;
    std::u16string FullPath(const std::string& relative) const;
    std::string Relative(const std::u16string& path) const;

    IndexOptions options_;
    Reader reader_;
    std::u16string file_;
    std::u16string base_; // with a trailing delimiter
    std::unique_ptr<Database> db_;
};

// $XDG_CACHE_HOME/landex (else ~/.cache/landex) / <hash of the base's canonical path>.sqlite
std::u16string DefaultIndexFile(const std::u16string& base);
// This user's importer name, made once at random and kept in the cache folder.
std::u16string ImporterId();

} // namespace landex::app::index
