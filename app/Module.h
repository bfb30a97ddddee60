#pragma once
// Our modules that carry a large foreign library (GDAL, SQLite): loaded beside the program on first use, so
// that a command which needs neither starts without them and their dependencies.

namespace landex::app {

inline constexpr char GdalModuleName[] = "LandexGdal.so";
inline constexpr char SqliteModuleName[] = "LandexSqlite.so";

// The module's entry function, loaded by its bare name like the engine; raises platform::Exception with the
// loader's message (which names the file; category NotFound when the file is not beside the program, as in a
// build made without the module) or MissingFactoryText.
void* ModuleEntry(const char* module, const char* entry);

} // namespace landex::app
