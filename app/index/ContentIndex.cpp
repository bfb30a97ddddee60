/*
 * Keeps an SQLite index of the documents under a base folder and answers searches from it. Paths
 * are stored relative to the base, each with a stamp of size and modification time, and a document
 * whose stamp still matches is not read again. Documents come in through a full walk, through the
 * journals' new lines, or straight from a caller; all three take a stamp, read the file outside
 * any transaction and then write a batch in one. The meta key "walked" decides between walk and
 * journals, and is "1" only after a walk has run to its end. Searches join word matches and number
 * matches by document id, then check that the files still exist.
 */
#include "app/index/ContentIndex.h"

#include "app/index/IndexQuery.h"
#include "app/index/Journal.h"
#include "platform/Exception.h"
#include "platform/FolderWalk.h"
#include "platform/Text.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace landex::app::index {

namespace fs = std::filesystem;
using content::Document;
using content::Holder;

namespace {

// Rows read by an earlier reader are read again when the shape or the reading changes.
constexpr const char* SchemaVersion = "4";
// Documents read before they are written in one transaction: the writer's lock is held only for the writing.
constexpr std::size_t BatchSize = 32;
// Another program of the user may hold the writer's lock through one batch.
constexpr int BusyMilliseconds = 30000;

// No prefix indexes: a prefix is looked up as a range of the terms, and the indexes of two- and three-letter
// prefixes were more than half of the words' index.
constexpr const char* Schema = R"(
CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS journal(name TEXT PRIMARY KEY, offset INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS documents(id INTEGER PRIMARY KEY, path TEXT NOT NULL UNIQUE, size INTEGER NOT NULL,
    mtime INTEGER NOT NULL, kind INTEGER NOT NULL, number TEXT NOT NULL, date TEXT NOT NULL, place TEXT NOT NULL,
    area REAL, verdict TEXT NOT NULL, read INTEGER NOT NULL, certificate TEXT NOT NULL, certifier TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS documents_date ON documents(date);
CREATE TABLE IF NOT EXISTS objects(id INTEGER PRIMARY KEY, document INTEGER NOT NULL, number TEXT NOT NULL,
    kind INTEGER NOT NULL, address TEXT NOT NULL, area REAL, category TEXT NOT NULL, use TEXT NOT NULL,
    holder TEXT NOT NULL, person TEXT NOT NULL, rights TEXT NOT NULL, value REAL);
CREATE INDEX IF NOT EXISTS objects_document ON objects(document);
CREATE TABLE IF NOT EXISTS mentions(number TEXT NOT NULL, document INTEGER NOT NULL, object INTEGER NOT NULL,
    PRIMARY KEY(number, document, object)) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS mentions_document ON mentions(document);
CREATE VIRTUAL TABLE IF NOT EXISTS words USING fts5(address, holder, person, use, category, number, rights,
    content='objects', content_rowid='id', tokenize='unicode61 remove_diacritics 2');
)";

// What RowFrom reads, in its order.
constexpr const char* RowColumns = "path, kind, number, date, place, area, verdict, read, certificate, certifier";

// The same seven columns in the same order as in the words table and in FoldedValues; the triggers
// pair names with values by position, so all three lists must change together.
constexpr const char* WordColumns = "address, holder, person, use, category, number, rights";

// ё is indexed as е, as the query words are: people write either, and the tokenizer folds no Cyrillic letter.
std::string FoldedValues(const char* row)
{
    // Each piece starts with a comma because the list follows the row id: for "new" it begins ",
    // replace(replace(new.address, ...". The result is pasted after "new.id" or "old.id" in the
    // triggers.
    std::string values;
    for (const char* column : {"address", "holder", "person", "use", "category", "number", "rights"})
        values += std::string(", replace(replace(") + row + "." + column + ", 'ё', 'е'), 'Ё', 'Е')";
    return values;
}

// The words table follows the objects table through these triggers.
std::string Triggers()
{
    // The words row takes the object's id as its rowid, which is what lets Search join the two
    // tables.
    const std::string add =
        std::string("INSERT INTO words(rowid, ") + WordColumns + ") VALUES (new.id" + FoldedValues("new") + ");\n";
    // An external-content FTS5 table keeps no copy of its text, so its 'delete' command must be
    // handed the very values that were indexed. The old row therefore goes through the same
    // folding as the new one; a difference between them would leave stale terms in the index.
    const std::string remove = std::string("INSERT INTO words(words, rowid, ") + WordColumns +
                               ") VALUES ('delete', old.id" + FoldedValues("old") + ");\n";
    // An update is a removal of the old words followed by an addition of the new ones, in that
    // order, since both use the same rowid.
    return "CREATE TRIGGER IF NOT EXISTS objects_added AFTER INSERT ON objects BEGIN " + add +
           "END;\nCREATE TRIGGER IF NOT EXISTS objects_removed AFTER DELETE ON objects BEGIN " + remove +
           "END;\nCREATE TRIGGER IF NOT EXISTS objects_changed AFTER UPDATE ON objects BEGIN " + remove + add +
           "END;\n";
}

// Dropping meta as well forgets "walked" and "persons", so a remade index is filled by a full walk
// at the next refresh.
constexpr const char* DropAll = R"(
DROP TRIGGER IF EXISTS objects_added; DROP TRIGGER IF EXISTS objects_removed; DROP TRIGGER IF EXISTS objects_changed;
DROP TABLE IF EXISTS words; DROP TABLE IF EXISTS mentions; DROP TABLE IF EXISTS objects;
DROP TABLE IF EXISTS documents; DROP TABLE IF EXISTS journal; DROP TABLE IF EXISTS meta;
)";

// The path is handed over as UTF-8 bytes, the form in which POSIX file names are used here.
fs::path Native(const std::u16string& path)
{
    return fs::path(platform::ToUtf8(path));
}

// The file exists before SQLite opens it, so it is made with the user's rights alone; the write-ahead log
// and its shared memory file take the same rights from it.
void MakePrivateFile(const fs::path& file)
{
    // A failure to make the folder is not reported here: it shows itself when the file cannot be
    // created below. Append mode keeps the contents if another program makes the file between the
    // check and the opening.
    std::error_code error;
    fs::create_directories(file.parent_path(), error);
    if (!fs::exists(file, error)) {
        std::ofstream touch(file, std::ios::binary | std::ios::app);
        if (!touch)
            throw platform::Exception(file.string() + ": cannot create the index file");
    }
    // Set at every opening, so a file that already existed with wider rights is narrowed too.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
    if (error)
        throw platform::Exception(file.string() + ": " + error.message());
}

// A missing key reads as an empty string, so a new index compares unequal to both "0" and "1".
std::string Meta(Database& db, const char* key)
{
    auto statement = db.Prepare("SELECT value FROM meta WHERE key = ?1");
    statement.Bind(1, std::string_view(key));
    return statement.Step() ? statement.Text(0) : std::string();
}

// Inserts the key or overwrites its value; the callers hold the transaction that makes it part of
// a larger change.
void SetMeta(Database& db, const char* key, std::string_view value)
{
    db.Prepare("INSERT INTO meta(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value")
        .Bind(1, std::string_view(key))
        .Bind(2, value)
        .Run();
}

// Empty items add no separator: "a", "" and "b" give "a; b".
void AppendJoined(std::string& list, const std::string& item)
{
    if (item.empty())
        return;
    if (!list.empty())
        list += "; ";
    list += item;
}

// The code stands in when the classifier value came without words, so the column still has
// something to show and search.
std::string Words(const content::Coded& coded)
{
    return coded.words.empty() ? coded.code : coded.words;
}

// Private persons are kept apart from other holders so that their column alone can be blanked by
// the persons setting.
struct ObjectText
{
    std::string holder;
    std::string person;
    std::string rights;
};

// A holder named in several rights or encumbrances is listed once, while the types of the rights
// are listed as often as they occur. With persons off their names are left out of the result
// altogether.
ObjectText TextOf(const content::Object& object, bool persons)
{
    ObjectText text;
    std::set<std::string> seen;
    const auto add = [&](const Holder& holder) {
        // The insertion both tests for and records the name, so the type it carries at its first
        // appearance decides which list it goes to.
        if (holder.name.empty() || !seen.insert(holder.name).second)
            return;
        if (holder.type != Holder::Type::Person)
            AppendJoined(text.holder, holder.name);
        else if (persons)
            AppendJoined(text.person, holder.name);
    };
    for (const auto& right : object.rights) {
        AppendJoined(text.rights, Words(right.type));
        for (const auto& holder : right.holders)
            add(holder);
    }
    for (const auto& encumbrance : object.encumbrances) {
        AppendJoined(text.rights, Words(encumbrance.type));
        for (const auto& holder : encumbrance.inFavourOf)
            add(holder);
    }
    return text;
}

// The pointer leads into the given document and is good only as long as that document is; null
// when no object has the number.
const content::Object* ObjectNumbered(const Document& document, const std::string& number)
{
    for (const auto& object : document.objects)
        if (object.number == number)
            return &object;
    return nullptr;
}

// The object a row describes: the one the document is filed by, else its first.
const content::Object* MainObject(const Document& document, const std::string& number)
{
    if (const auto* object = ObjectNumbered(document, number))
        return object;
    return document.objects.empty() ? nullptr : &document.objects.front();
}

// A plan's block is an object of its own, so a search by the block names the plan beside its parcels, even
// when the plan lists none; the content reader may already give it.
std::optional<content::Object> BlockOf(const StoredContent& stored)
{
    if (stored.document.kind != content::DocumentKind::Plan || stored.number.empty() ||
        ObjectNumbered(stored.document, stored.number))
        return std::nullopt;
    content::Object block;
    block.number = stored.number;
    block.kind = content::ObjectKind::Block;
    return block;
}

} // namespace

// A file counts as changed when either value differs, in whichever direction. The time is a raw
// count of the file clock's ticks, fit for comparing for equality and not for showing.
struct ContentIndex::Stamp
{
    int64_t size = 0;
    int64_t mtime = 0;
    bool operator==(const Stamp&) const = default;
};

// A document read but not yet written. No content means the reader raised; the document still gets
// a row, under its path.
struct ContentIndex::Pending
{
    std::string relative;
    Stamp stamp;
    std::optional<StoredContent> content;
    std::string verdict;
};

ContentIndex::ContentIndex(IndexOptions options, Reader reader)
    : options_(std::move(options)), reader_(std::move(reader))
{
    // The trailing slash makes the prefix test in Relative stop at a folder boundary: with "/a/b/"
    // a path under "/a/bc" is not taken for one of this base.
    base_ = options_.base;
    if (!base_.ends_with(u'/'))
        base_ += u'/';
    file_ = options_.file.empty() ? DefaultIndexFile(options_.base) : options_.file;
    if (options_.journalId.empty())
        options_.journalId = ImporterId();
    MakePrivateFile(Native(file_));
    db_ = std::make_unique<Database>(platform::ToUtf8(file_), BusyMilliseconds);
    // SQLite cannot change the journal mode or the synchronous level inside a transaction, so both
    // come before it. With the write-ahead log readers are not blocked by a writer; NORMAL may
    // lose the last commits on a power failure without damaging the file, and what is lost can be
    // read from the tree again.
    db_->Execute("PRAGMA journal_mode=WAL");
    db_->Execute("PRAGMA synchronous=NORMAL");
    // The check, the dropping and the remaking are committed together, so another program opening
    // the same file sees either the former index or the finished new one.
    WriteTransaction transaction(*db_);
    // Made ahead of the full schema because the version check below reads it, and a new file has
    // no tables yet.
    db_->Execute("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)");
    const std::string base = platform::ToUtf8(base_);
    // An index of another shape, or one a path collision gave to another base, is made again.
    if (Meta(*db_, "version") != SchemaVersion || Meta(*db_, "base") != base)
        db_->Execute(DropAll);
    // After DropAll this makes everything anew, meta included; on an index that was kept, IF NOT
    // EXISTS leaves the tables as they are.
    db_->Execute(Schema);
    db_->Execute(Triggers());
    SetMeta(*db_, "version", SchemaVersion);
    SetMeta(*db_, "base", base);
    // Needs the tables and triggers in place, since it may update objects and documents.
    ApplyPersonsSetting();
    transaction.Commit();
}

ContentIndex::~ContentIndex() = default;

// Compares the setting with the one the index was last opened with. On a new index the stored
// value is empty, so the setting is just recorded and no walk is forced by it.
void ContentIndex::ApplyPersonsSetting()
{
    const std::string was = Meta(*db_, "persons");
    if (!options_.indexPersons && was != "0") {
        // The update trigger rewrites the words rows too, so the dropped names stop matching in
        // searches as well as being shown.
        db_->Execute("UPDATE objects SET person = '' WHERE person <> ''");
        SetMeta(*db_, "persons", "0");
    } else if (options_.indexPersons && was != "1") {
        // Documents indexed without their persons' names are read again by the next walk.
        if (was == "0") {
            // No file has the size -1, so every stored stamp now differs from its file. Clearing
            // "walked" is needed as well: the journals would not name these old documents again,
            // and only a walk visits them.
            db_->Execute("UPDATE documents SET size = -1");
            SetMeta(*db_, "walked", "0");
        }
        SetMeta(*db_, "persons", "1");
    }
}

std::u16string ContentIndex::FullPath(const std::string& relative) const
{
    return base_ + platform::FromUtf8(relative);
}

// The key under which a document is stored; FullPath undoes it. A path that does not begin with
// the base comes back whole.
std::string ContentIndex::Relative(const std::u16string& path) const
{
    return platform::ToUtf8(path.starts_with(base_) ? std::u16string_view(path).substr(base_.size()) : path);
}

// No stamp means there is no regular file at the path or its time could not be read; Search and
// ReadJournals then treat the document as gone.
std::optional<ContentIndex::Stamp> ContentIndex::StampOf(const std::u16string& relative) const
{
    std::error_code error;
    const fs::path path = Native(base_ + relative);
    if (!fs::is_regular_file(path, error))
        return std::nullopt;
    const auto size = fs::file_size(path, error);
    const auto time = fs::last_write_time(path, error);
    if (error)
        return std::nullopt;
    return Stamp{static_cast<int64_t>(size), static_cast<int64_t>(time.time_since_epoch().count())};
}

// Failures of the reader do not leave this method, so one bad file cannot stop a batch. The stamp
// was taken before the reading: if the file changes meanwhile, the stored stamp no longer matches
// it and a later look reads it again.
ContentIndex::Pending ContentIndex::ReadOne(const std::string& relative, const Stamp& stamp,
                                            const std::u16string* verdict) const
{
    Pending pending{relative, stamp, std::nullopt, {}};
    const std::u16string path = FullPath(relative);
    try {
        pending.content = reader_.read(path);
    } catch (const std::exception&) {
        // Listed by its name only; a later change of the file has it read again.
    }
    // A verdict handed in is taken as it is, even when empty, and the signature is not checked a
    // second time.
    if (verdict) {
        pending.verdict = platform::ToUtf8(*verdict);
    } else if (reader_.verdict) {
        // A check that raises leaves the verdict empty and keeps the content already read.
        try {
            pending.verdict = platform::ToUtf8(reader_.verdict(path));
        } catch (const std::exception&) {
        }
    }
    return pending;
}

// Does nothing for a path the index does not hold. It opens no transaction of its own: callers
// hold one, so that the deletions are seen together.
void ContentIndex::Remove(const std::string& relative)
{
    auto find = db_->Prepare("SELECT id FROM documents WHERE path = ?1");
    find.Bind(1, relative);
    if (!find.Step())
        return;
    const int64_t id = find.Integer(0);
    find.Reset();
    // Deleting from objects fires the trigger that takes their words out of the full-text index.
    for (const char* sql : {"DELETE FROM objects WHERE document = ?1", "DELETE FROM mentions WHERE document = ?1",
                            "DELETE FROM documents WHERE id = ?1"})
        db_->Prepare(sql).Bind(1, id).Run();
}

// Writes the batch as a whole or not at all. The reading is already done, so the writer's lock is
// not held while files are parsed, and an empty batch does not take it.
void ContentIndex::Store(const std::vector<Pending>& batch)
{
    if (batch.empty())
        return;
    WriteTransaction transaction(*db_);
    auto insertDocument =
        db_->Prepare("INSERT INTO documents(path, size, mtime, kind, number, date, place, area, verdict, read, "
                     "certificate, certifier) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)");
    auto insertObject = db_->Prepare(
        "INSERT INTO objects(document, number, kind, address, area, category, use, holder, person, rights, value) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)");
    // One object may name the same number twice, for example as its own and as a parent; the
    // second is ignored instead of breaking the primary key.
    auto insertMention = db_->Prepare("INSERT OR IGNORE INTO mentions(number, document, object) VALUES (?1, ?2, ?3)");
    const auto mention = [&](const std::string& number, int64_t document, int64_t object) {
        if (!number.empty())
            insertMention.Bind(1, number).Bind(2, document).Bind(3, object).Run();
    };
    for (const auto& pending : batch) {
        // The path is unique, so the former row must go first. A path that occurs twice in one
        // batch ends with its last reading.
        Remove(pending.relative);
        // An unreadable document is written from this empty one: a row with its path, stamp and
        // verdict, read set to 0, and no objects.
        const StoredContent empty;
        const StoredContent& stored = pending.content ? *pending.content : empty;
        const Document& document = stored.document;
        const content::Object* main = MainObject(document, stored.number);
        const bool plan = document.kind == content::DocumentKind::Plan;
        // A plan is placed by its block's number and carries no area, since no single object's
        // address or area describes it.
        const std::string place = plan ? stored.number : (main ? main->address.full : std::string());
        insertDocument.Bind(1, pending.relative)
            .Bind(2, pending.stamp.size)
            .Bind(3, pending.stamp.mtime)
            .Bind(4, int64_t{static_cast<int>(document.kind)})
            .Bind(5, stored.number)
            .Bind(6, document.date)
            .Bind(7, place)
            .Bind(8, plan || !main ? std::nullopt : main->area.value)
            .Bind(9, pending.verdict)
            .Bind(10, int64_t{pending.content ? 1 : 0})
            .Bind(11, document.number)
            .Bind(12, document.organisation)
            .Run();
        // Taken before the objects are inserted, because each of those inserts moves the last id
        // on.
        const int64_t documentId = db_->LastInsertId();
        // Object 0 stands for the document itself; ids that SQLite assigns start at 1, so it meets
        // no real object, and Search leaves it out of the matched objects.
        mention(stored.number, documentId, 0);
        const auto write = [&](const content::Object& object) {
            const ObjectText text = TextOf(object, options_.indexPersons);
            insertObject.Bind(1, documentId)
                .Bind(2, object.number)
                .Bind(3, int64_t{static_cast<int>(object.kind)})
                .Bind(4, object.address.full)
                .Bind(5, object.area.value)
                .Bind(6, Words(object.category))
                .Bind(7, Words(object.permittedUse))
                .Bind(8, text.holder)
                .Bind(9, text.person)
                .Bind(10, text.rights)
                .Bind(11, object.cadastralValue)
                .Run();
            const int64_t objectId = db_->LastInsertId();
            mention(object.number, documentId, objectId);
            // Related numbers are filed under this object, so a search for a parent's number also
            // finds the document and shows the object that names it.
            for (const auto& number : object.innerNumbers)
                mention(number, documentId, objectId);
            for (const auto& number : object.parentNumbers)
                mention(number, documentId, objectId);
        };
        if (const auto block = BlockOf(stored))
            write(*block);
        for (const auto& object : document.objects)
            write(object);
    }
    transaction.Commit();
}

// Reading the journals alone is enough only after a completed walk, as they tell nothing of
// documents stored before the journals' known offsets.
RefreshResult ContentIndex::Refresh(const std::atomic<bool>* cancel)
{
    if (Meta(*db_, "walked") != "1")
        return Rescan(cancel);
    RefreshResult result;
    ReadJournals(result, cancel);
    return result;
}

RefreshResult ContentIndex::Rescan(const std::atomic<bool>* cancel)
{
    RefreshResult result;
    // What the journal held before the walk is in the tree the walk sees; what is added later is read next.
    const std::vector<JournalFile> journal = JournalFiles(options_.base);
    {
        // Committed before the walk starts, so a cancelled or broken-off walk leaves "0" behind
        // and the next refresh walks again. Batches already written match by their stamps then and
        // are not read twice.
        WriteTransaction transaction(*db_);
        SetMeta(*db_, "walked", "0");
        transaction.Commit();
    }
    // Loaded whole in a scope of its own, so that no statement still holds a read snapshot when
    // the batches are written.
    std::unordered_map<std::string, Stamp> known;
    {
        auto all = db_->Prepare("SELECT path, size, mtime FROM documents");
        while (all.Step())
            known.emplace(all.Text(0), Stamp{all.Integer(1), all.Integer(2)});
    }
    const auto stopped = [&] { return cancel && cancel->load(); };
    std::unordered_set<std::string> seen;
    std::vector<Pending> batch;
    for (const auto& path : platform::FindFilesSorted(options_.base, u"*.xml")) {
        // What was read so far is kept, but nothing is removed: the set of seen paths is
        // incomplete, and the documents not reached yet would look like missing ones.
        if (stopped()) {
            Store(batch);
            result.cancelled = true;
            return result;
        }
        const std::string relative = Relative(path);
        // Noted before the stamp is taken, so a listed file whose stamp fails keeps its row in
        // this walk.
        seen.insert(relative);
        const auto stamp = StampOf(platform::FromUtf8(relative));
        if (!stamp)
            continue;
        if (const auto it = known.find(relative); it != known.end() && it->second == *stamp)
            continue;
        batch.push_back(ReadOne(relative, *stamp));
        ++result.stored;
        if (!batch.back().content)
            ++result.unreadable;
        if (batch.size() == BatchSize) {
            Store(batch);
            batch.clear();
        }
    }
    Store(batch);
    // Removals, journal offsets and the finished mark become visible together; "walked" can thus
    // not be "1" while the offsets are still the old ones.
    WriteTransaction transaction(*db_);
    for (const auto& [relative, stamp] : known)
        if (!seen.contains(relative)) {
            Remove(relative);
            ++result.removed;
        }
    // Another program may have read further in a journal during the walk, and the larger offset
    // stands: listed here at 500 bytes but already read to 700, it stays 700.
    for (const auto& file : journal)
        db_->Prepare("INSERT INTO journal(name, offset) VALUES (?1, ?2) "
                     "ON CONFLICT(name) DO UPDATE SET offset = max(offset, excluded.offset)")
            .Bind(1, file.name)
            .Bind(2, static_cast<int64_t>(file.size))
            .Run();
    SetMeta(*db_, "walked", "1");
    transaction.Commit();
    result.walked = true;
    return result;
}

// Takes each journal from its stored offset to its end and returns the number of lines read,
// repeats included. A cancel is looked at between journals, so one that was begun is finished.
std::size_t ContentIndex::ReadJournals(RefreshResult& result, const std::atomic<bool>* cancel)
{
    std::size_t lines = 0;
    for (const auto& file : JournalFiles(options_.base)) {
        if (cancel && cancel->load()) {
            result.cancelled = true;
            break;
        }
        auto offset = db_->Prepare("SELECT offset FROM journal WHERE name = ?1");
        offset.Bind(1, file.name);
        // A journal met for the first time has no row and is read from its start.
        const uint64_t from = offset.Step() ? static_cast<uint64_t>(offset.Integer(0)) : 0;
        // A statement left on a row holds a read snapshot, which a later write could not be made from.
        offset.Reset();
        if (from == file.size)
            continue;
        const JournalTail tail = ReadJournalTail(options_.base, file, from);
        lines += tail.lines.size();
        std::vector<Pending> batch;
        std::vector<std::string> gone;
        // A document stored several times since the last look is read once, in its present state.
        std::set<std::string> distinct(tail.lines.begin(), tail.lines.end());
        for (const auto& relative : distinct) {
            const auto stamp = StampOf(platform::FromUtf8(relative));
            if (!stamp) {
                gone.push_back(relative);
                continue;
            }
            auto current = db_->Prepare("SELECT size, mtime FROM documents WHERE path = ?1");
            current.Bind(1, relative);
            // Documents indexed by Stored come up here as well, since that method appends to the
            // journal without moving the offset; their matching stamps let them pass unread.
            const bool same = current.Step() && Stamp{current.Integer(0), current.Integer(1)} == *stamp;
            current.Reset();
            if (same)
                continue;
            batch.push_back(ReadOne(relative, *stamp));
            ++result.stored;
            if (!batch.back().content)
                ++result.unreadable;
        }
        Store(batch);
        // The offset moves only once every line before it is in the index.
        WriteTransaction transaction(*db_);
        for (const auto& relative : gone) {
            // Looked up first so that the count of removals covers only documents the index really
            // held.
            auto exists = db_->Prepare("SELECT 1 FROM documents WHERE path = ?1");
            exists.Bind(1, relative);
            const bool indexed = exists.Step();
            exists.Reset();
            if (indexed) {
                Remove(relative);
                ++result.removed;
            }
        }
        db_->Prepare("INSERT INTO journal(name, offset) VALUES (?1, ?2) "
                     "ON CONFLICT(name) DO UPDATE SET offset = excluded.offset")
            .Bind(1, file.name)
            .Bind(2, static_cast<int64_t>(tail.end))
            .Run();
        transaction.Commit();
    }
    return lines;
}

// Paths without a file are still written to the journal but get no row here.
void ContentIndex::Stored(const std::vector<std::u16string>& documents, const std::vector<std::u16string>& verdicts)
{
    std::vector<std::string> relative;
    relative.reserve(documents.size());
    for (const auto& path : documents)
        relative.push_back(Relative(path));
    // The journal comes before the index: if the reading or writing below fails, the next refresh
    // still finds the lines and makes up for it.
    AppendToJournal(options_.base, options_.journalId, relative);
    std::vector<Pending> batch;
    // Verdicts are matched by position; documents beyond the end of that list have their
    // signatures checked by the reader.
    for (std::size_t i = 0; i < relative.size(); ++i)
        if (const auto stamp = StampOf(platform::FromUtf8(relative[i])))
            batch.push_back(ReadOne(relative[i], *stamp, i < verdicts.size() ? &verdicts[i] : nullptr));
    Store(batch);
}

// A cancel ends the loop, not the method: the documents read up to then are still stored below.
// The count includes those the reader could not read.
std::size_t ContentIndex::Add(const std::vector<std::u16string>& documents, const std::atomic<bool>* cancel)
{
    std::size_t read = 0;
    std::vector<Pending> batch;
    auto current = db_->Prepare("SELECT size, mtime FROM documents WHERE path = ?1");
    for (const auto& path : documents) {
        if (cancel && cancel->load())
            break;
        const std::string relative = Relative(path);
        const auto stamp = StampOf(platform::FromUtf8(relative));
        if (!stamp)
            continue;
        current.Bind(1, relative);
        const bool same = current.Step() && Stamp{current.Integer(0), current.Integer(1)} == *stamp;
        // Reset before a batch is written: a statement left on a row holds a read snapshot.
        current.Reset();
        if (same)
            continue;
        batch.push_back(ReadOne(relative, *stamp));
        ++read;
        if (batch.size() == BatchSize) {
            Store(batch);
            batch.clear();
        }
    }
    Store(batch);
    return read;
}

bool ContentIndex::NeedsWalk()
{
    return Meta(*db_, "walked") != "1";
}

// The statement must stand on a row selected with RowColumns. The kind is stored as the enum's
// number, so renumbering DocumentKind would change the meaning of rows already written unless
// SchemaVersion is raised.
DocumentRow ContentIndex::RowFrom(Statement& statement) const
{
    DocumentRow row;
    row.path = FullPath(statement.Text(0));
    row.kind = static_cast<content::DocumentKind>(statement.Integer(1));
    row.number = statement.Text(2);
    row.date = statement.Text(3);
    row.place = statement.Text(4);
    row.area = statement.Real(5);
    row.verdict = statement.Text(6);
    row.read = statement.Integer(7) != 0;
    row.certificate = statement.Text(8);
    row.certifier = statement.Text(9);
    return row;
}

// All the words together form one part and each cadastral number another; a document must be in
// every part. A query that yields no part finds nothing, not everything.
std::vector<DocumentHit> ContentIndex::Search(const Query& query)
{
    // document id -> the objects that matched each part of the query
    std::optional<std::map<int64_t, std::set<int64_t>>> found;
    // Documents are intersected while their objects are united: if the words match object 5 of a
    // document and a number matches its object 7, the hit shows both. An unset result means no
    // part has come yet, whereas an empty one means nothing matched and stays empty.
    const auto intersect = [&](std::map<int64_t, std::set<int64_t>> part) {
        if (!found) {
            found = std::move(part);
            return;
        }
        std::map<int64_t, std::set<int64_t>> both;
        for (auto& [document, objects] : part)
            if (const auto it = found->find(document); it != found->end()) {
                objects.insert(it->second.begin(), it->second.end());
                both.emplace(document, std::move(objects));
            }
        found = std::move(both);
    };
    if (const std::string match = MatchExpression(query.field, query.words); !match.empty()) {
        std::map<int64_t, std::set<int64_t>> part;
        auto statement =
            db_->Prepare("SELECT objects.document, objects.id FROM words JOIN objects ON objects.id = words.rowid "
                         "WHERE words MATCH ?1");
        statement.Bind(1, match);
        while (statement.Step())
            part[statement.Integer(0)].insert(statement.Integer(1));
        intersect(std::move(part));
    }
    for (const auto& number : NumberWords(query.field, query.words)) {
        std::map<int64_t, std::set<int64_t>> part;
        // The number itself, and every number below it (a block's parcels, a parcel's parts).
        auto statement = db_->Prepare("SELECT document, object FROM mentions "
                                      "WHERE number = ?1 OR (number > ?2 AND number < ?3)");
        // In ASCII ';' comes right after ':', so the range holds exactly the texts that go on past
        // the colon. For "1:2" it takes in "1:2:30" but not "1:20", and the primary key can serve
        // it without a scan.
        statement.Bind(1, number).Bind(2, number + ":").Bind(3, number + ";");
        while (statement.Step()) {
            // The entry is made even for object 0, so a document that mentions the number only as
            // a whole is found, with no objects listed.
            auto& objects = part[statement.Integer(0)];
            if (statement.Integer(1) != 0)
                objects.insert(statement.Integer(1));
        }
        intersect(std::move(part));
    }
    std::vector<DocumentHit> hits;
    if (!found)
        return hits;
    auto documentRow = db_->Prepare(std::string("SELECT ") + RowColumns + " FROM documents WHERE id = ?1");
    auto objectRow = db_->Prepare(
        "SELECT number, kind, address, area, category, use, holder, person, rights, value FROM objects WHERE id = ?1");
    std::vector<std::string> gone;
    for (const auto& [document, objects] : *found) {
        documentRow.Bind(1, document);
        // The row may have been removed by another program since the matching.
        if (!documentRow.Step()) {
            documentRow.Reset();
            continue;
        }
        DocumentHit hit{RowFrom(documentRow), {}};
        documentRow.Reset();
        // Checked against the tree for every hit; the removal waits until the loop is over, so
        // reading and writing do not mix.
        if (!StampOf(platform::FromUtf8(Relative(hit.row.path)))) {
            gone.push_back(Relative(hit.row.path));
            continue;
        }
        for (const int64_t object : objects) {
            objectRow.Bind(1, object);
            if (objectRow.Step()) {
                ObjectHit item{objectRow.Text(0), static_cast<content::ObjectKind>(objectRow.Integer(1)),
                               objectRow.Text(2), objectRow.Real(3),
                               objectRow.Text(4), objectRow.Text(5),
                               objectRow.Text(6)};
                // Holders that are not private persons come first, then the persons, in one list.
                AppendJoined(item.holders, objectRow.Text(7));
                item.rights = objectRow.Text(8);
                item.value = objectRow.Real(9);
                hit.objects.push_back(std::move(item));
            }
            objectRow.Reset();
        }
        hits.push_back(std::move(hit));
    }
    // A search takes the writer's lock only when it met documents that are gone.
    if (!gone.empty()) {
        WriteTransaction transaction(*db_);
        for (const auto& relative : gone)
            Remove(relative);
        transaction.Commit();
    }
    std::sort(hits.begin(), hits.end(), [](const DocumentHit& a, const DocumentHit& b) {
        // Dates are yyyy-mm-dd text, so comparing them as text orders them by time: "2024-05-01"
        // goes before "2023-12-31", and rows without a date come last. Paths are unique and settle
        // the rest.
        return a.row.date != b.row.date ? a.row.date > b.row.date : a.row.path < b.row.path;
    });
    return hits;
}

// Paths the index does not hold are left out, so the result can be shorter than the input and must
// be matched by path, not by position.
std::vector<DocumentRow> ContentIndex::Rows(const std::vector<std::u16string>& documents)
{
    std::vector<DocumentRow> rows;
    auto statement = db_->Prepare(std::string("SELECT ") + RowColumns + " FROM documents WHERE path = ?1");
    for (const auto& path : documents) {
        statement.Bind(1, Relative(path));
        if (statement.Step())
            rows.push_back(RowFrom(statement));
        statement.Reset();
    }
    return rows;
}

// A count gives one row even for an empty table. Documents kept by name only are counted too.
std::size_t ContentIndex::DocumentCount()
{
    auto statement = db_->Prepare("SELECT count(*) FROM documents");
    statement.Step();
    return static_cast<std::size_t>(statement.Integer(0));
}

} // namespace landex::app::index
