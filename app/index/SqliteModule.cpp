/*
 * Fetches SQLite's function table on the first call and keeps the reference for later ones.
 */
#include "app/index/SqliteModule.h"

#include "app/Module.h"

namespace landex::app::index {

const SqliteFunctions& Sqlite()
{
    // A raise here leaves the static uninitialised, so the next call tries again.
    static const SqliteFunctions& functions =
        *reinterpret_cast<SqliteEntry>(ModuleEntry(SqliteModuleName, SqliteModuleEntry))();
    return functions;
}

} // namespace landex::app::index
