/*
 * Wraps SQLite's C calls, reached through Sqlite(), so that failures become exceptions and handles
 * are released by destructors. A Database prepares Statements, which are bound, stepped and read
 * column by column, and must be reset before they take new values. Statements and transactions
 * hold a reference to their Database, so it must outlive them.
 */
#include "app/index/Sqlite.h"

#include "app/index/SqliteModule.h"
#include "platform/Exception.h"

namespace landex::app::index {

Database::Database(const std::string& path, int busyMilliseconds)
{
    const int code = Sqlite().open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and has to be closed
        // here, as the destructor does not run when a constructor throws.
        const std::string message = db_ ? Sqlite().errmsg(db_) : Sqlite().errstr(code);
        Sqlite().close(db_);
        db_ = nullptr;
        throw platform::Exception(path + ": " + message);
    }
    Sqlite().busy_timeout(db_, busyMilliseconds);
    Sqlite().extended_result_codes(db_, 1);
}

Database::~Database()
{
    Sqlite().close_v2(db_);
}

void Database::Raise(int code) const
{
    const char* message = Sqlite().errmsg(db_);
    throw platform::Exception(std::string("index: ") + (message ? message : Sqlite().errstr(code)));
}

void Database::Execute(std::string_view sql)
{
    // exec wants a zero-terminated text, which a string_view does not promise.
    const std::string text(sql);
    if (const int code = Sqlite().exec(db_, text.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
        Raise(code);
}

Statement Database::Prepare(std::string_view sql)
{
    return Statement(*this, sql);
}

int64_t Database::LastInsertId() const
{
    return Sqlite().last_insert_rowid(db_);
}

Statement::Statement(Database& db, std::string_view sql) : db_(db)
{
    // The length is passed, so sql needs no terminator; with no tail pointer, anything after the
    // first statement is ignored.
    if (const int code = Sqlite().prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
        code != SQLITE_OK)
        db.Raise(code);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    // Leaves the moved-from statement with null, which finalize ignores, so the handle is released
    // once.
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    Sqlite().finalize(stmt_);
}

Statement& Statement::Bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's buffer may go away before Step.
    if (const int code = Sqlite().bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        code != SQLITE_OK)
        db_.Raise(code);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value)
{
    if (const int code = Sqlite().bind_int64(stmt_, index, value); code != SQLITE_OK)
        db_.Raise(code);
    return *this;
}

Statement& Statement::Bind(int index, std::optional<double> value)
{
    const int code = value ? Sqlite().bind_double(stmt_, index, *value) : Sqlite().bind_null(stmt_, index);
    if (code != SQLITE_OK)
        db_.Raise(code);
    return *this;
}

bool Statement::Step()
{
    const int code = Sqlite().step(stmt_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    Sqlite().reset(stmt_);
    db_.Raise(code);
}

void Statement::Run()
{
    while (Step()) {
    }
    Reset();
}

void Statement::Reset()
{
    Sqlite().reset(stmt_);
    // A reset alone keeps the old values; clearing them makes a parameter not bound again read as
    // NULL.
    Sqlite().clear_bindings(stmt_);
}

std::string Statement::Text(int column) const
{
    // The text is fetched before its length, since the fetch may convert the value and change its
    // byte count; NULL reads as empty.
    const auto* text = Sqlite().column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), Sqlite().column_bytes(stmt_, column))
                : std::string();
}

int64_t Statement::Integer(int column) const
{
    return Sqlite().column_int64(stmt_, column);
}

std::optional<double> Statement::Real(int column) const
{
    if (Sqlite().column_type(stmt_, column) == SQLITE_NULL)
        return std::nullopt;
    return Sqlite().column_double(stmt_, column);
}

WriteTransaction::WriteTransaction(Database& db) : db_(db)
{
    // Takes the write lock at once, so waiting for another writer happens here and not at the
    // first change.
    db_.Execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction()
{
    // The result is ignored because a destructor must not throw.
    if (open_)
        Sqlite().exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::Commit()
{
    db_.Execute("COMMIT");
    // Reached only when COMMIT succeeded; if it raised, open_ stays true and the destructor rolls
    // back.
    open_ = false;
}

} // namespace landex::app::index
