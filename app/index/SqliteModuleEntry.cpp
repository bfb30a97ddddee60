// The entry of LandexSqlite.so: the table of SQLite's functions the index calls.

#include "app/index/SqliteModule.h"

// C linkage keeps the exported name unmangled, so that it stays equal to the string in
// SqliteModuleEntry.
extern "C" __attribute__((visibility("default"))) const landex::app::index::SqliteFunctions* LandexSqliteFunctions()
{
    // Filled by position, so the order must be that of the members of SqliteFunctions. Neighbours
    // with the same signature, such as close and close_v2, could be swapped without a compile
    // error.
    static const landex::app::index::SqliteFunctions functions{
        sqlite3_bind_double,
        sqlite3_bind_int64,
        sqlite3_bind_null,
        sqlite3_bind_text,
        sqlite3_busy_timeout,
        sqlite3_clear_bindings,
        sqlite3_close,
        sqlite3_close_v2,
        sqlite3_column_bytes,
        sqlite3_column_double,
        sqlite3_column_int64,
        sqlite3_column_text,
        sqlite3_column_type,
        sqlite3_errmsg,
        sqlite3_errstr,
        sqlite3_exec,
        sqlite3_extended_result_codes,
        sqlite3_finalize,
        sqlite3_last_insert_rowid,
        sqlite3_open_v2,
        sqlite3_prepare_v2,
        sqlite3_reset,
        sqlite3_step,
    };
    return &functions;
}
