#pragma once
// SQLite's functions as LandexSqlite.so hands them out: only the module links SQLite, and the index loads it
// on first use, so that the commands without an index start without it.

#include <sqlite3.h>

namespace landex::app::index {

struct SqliteFunctions
{
    decltype(&sqlite3_bind_double) bind_double;
    decltype(&sqlite3_bind_int64) bind_int64;
    decltype(&sqlite3_bind_null) bind_null;
    decltype(&sqlite3_bind_text) bind_text;
    decltype(&sqlite3_busy_timeout) busy_timeout;
    decltype(&sqlite3_clear_bindings) clear_bindings;
    decltype(&sqlite3_close) close;
    decltype(&sqlite3_close_v2) close_v2;
    decltype(&sqlite3_column_bytes) column_bytes;
    decltype(&sqlite3_column_double) column_double;
    decltype(&sqlite3_column_int64) column_int64;
    decltype(&sqlite3_column_text) column_text;
    decltype(&sqlite3_column_type) column_type;
    decltype(&sqlite3_errmsg) errmsg;
    decltype(&sqlite3_errstr) errstr;
    decltype(&sqlite3_exec) exec;
    decltype(&sqlite3_extended_result_codes) extended_result_codes;
    decltype(&sqlite3_finalize) finalize;
    decltype(&sqlite3_last_insert_rowid) last_insert_rowid;
    decltype(&sqlite3_open_v2) open_v2;
    decltype(&sqlite3_prepare_v2) prepare_v2;
    decltype(&sqlite3_reset) reset;
    decltype(&sqlite3_step) step;
};

// The module's one exported function.
inline constexpr char SqliteModuleEntry[] = "LandexSqliteFunctions";
using SqliteEntry = const SqliteFunctions* (*)();

// Loads the module once; raises platform::Exception when it cannot.
const SqliteFunctions& Sqlite();

} // namespace landex::app::index
