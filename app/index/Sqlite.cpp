#include "app/index/Sqlite.h"

#include "platform/Exception.h"

#include <sqlite3.h>

namespace landex::app::index {

Database::Database(const std::string& path, int busyMilliseconds)
{
    const int code = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
        sqlite3_close(db_);
        db_ = nullptr;
        throw platform::Exception(path + ": " + message);
    }
    sqlite3_busy_timeout(db_, busyMilliseconds);
    sqlite3_extended_result_codes(db_, 1);
}

Database::~Database()
{
    sqlite3_close_v2(db_);
}

void Database::Raise(int code) const
{
    const char* message = sqlite3_errmsg(db_);
    throw platform::Exception(std::string("index: ") + (message ? message : sqlite3_errstr(code)));
}

void Database::Execute(std::string_view sql)
{
    const std::string text(sql);
    if (const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr); code != SQLITE_OK)
        Raise(code);
}

Statement Database::Prepare(std::string_view sql)
{
    return Statement(*this, sql);
}

int64_t Database::LastInsertId() const
{
    return sqlite3_last_insert_rowid(db_);
}

Statement::Statement(Database& db, std::string_view sql) : db_(db)
{
    if (const int code = sqlite3_prepare_v2(db.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
        code != SQLITE_OK)
        db.Raise(code);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_)
{
    other.stmt_ = nullptr;
}

Statement::~Statement()
{
    sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, std::string_view text)
{
    if (const int code = sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        code != SQLITE_OK)
        db_.Raise(code);
    return *this;
}

Statement& Statement::Bind(int index, int64_t value)
{
    if (const int code = sqlite3_bind_int64(stmt_, index, value); code != SQLITE_OK)
        db_.Raise(code);
    return *this;
}

Statement& Statement::Bind(int index, std::optional<double> value)
{
    const int code = value ? sqlite3_bind_double(stmt_, index, *value) : sqlite3_bind_null(stmt_, index);
    if (code != SQLITE_OK)
        db_.Raise(code);
    return *this;
}

bool Statement::Step()
{
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    sqlite3_reset(stmt_);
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
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::Text(int column) const
{
    const auto* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), sqlite3_column_bytes(stmt_, column)) : std::string();
}

int64_t Statement::Integer(int column) const
{
    return sqlite3_column_int64(stmt_, column);
}

std::optional<double> Statement::Real(int column) const
{
    if (sqlite3_column_type(stmt_, column) == SQLITE_NULL)
        return std::nullopt;
    return sqlite3_column_double(stmt_, column);
}

WriteTransaction::WriteTransaction(Database& db) : db_(db)
{
    db_.Execute("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction()
{
    if (open_)
        sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void WriteTransaction::Commit()
{
    db_.Execute("COMMIT");
    open_ = false;
}

} // namespace landex::app::index
