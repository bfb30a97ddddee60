#pragma once
// A thin hold on SQLite: one connection, prepared statements with bound parameters only, errors raised as
// the system's exception with SQLite's own message.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace landex::app::index {

class Statement;

class Database
{
public:
    // Opens (creating it when missing) the file; waits up to busyMilliseconds for another writer.
    Database(const std::string& path, int busyMilliseconds);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs statements that take no parameter (schema, pragmas, transaction control).
    void Execute(std::string_view sql);
    Statement Prepare(std::string_view sql);
    int64_t LastInsertId() const;
    [[noreturn]] void Raise(int code) const;
    sqlite3* Handle() const noexcept { return db_; }

private:
    sqlite3* db_ = nullptr;
};

class Statement
{
public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& operator=(Statement&&) = delete;

    // Parameters are numbered from 1.
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::optional<double> value);
    // True while a row is there to read.
    bool Step();
    // Steps a statement that gives no row, then makes it ready to run again.
    void Run();
    void Reset();

    std::string Text(int column) const;
    int64_t Integer(int column) const;
    std::optional<double> Real(int column) const;

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE ... COMMIT: the one writer of the index while it lives; rolled back unless committed.
class WriteTransaction
{
public:
    explicit WriteTransaction(Database& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit();

private:
    Database& db_;
    bool open_ = true;
};

} // namespace landex::app::index
