// The modules that carry GDAL and SQLite, loaded by their bare names beside the program.
#include "app/Module.h"
#include "app/Binding.h"
#include "app/gis/GdalModule.h"
#include "app/index/SqliteModule.h"
#include "platform/Exception.h"

#include <gtest/gtest.h>

namespace {

// Looks up entry points by module and entry name and checks both ways the call can end: a pointer
// that is not null, or a platform::Exception whose message tells what was not found. One table
// drives both, and an empty error text marks the rows that must succeed.
TEST(Modules, GiveTheirEntriesAndNameWhatIsMissing)
{
    struct Case
    {
        const char* module;
        const char* entry;
        std::u16string error; // empty: found; else a part of the message
    } const cases[] = {
        {landex::app::GdalModuleName, landex::app::gis::GdalModuleEntry, {}},
        {landex::app::SqliteModuleName, landex::app::index::SqliteModuleEntry, {}},
        {"LandexMissing.so", landex::app::gis::GdalModuleEntry, u"LandexMissing.so"},
        {landex::app::SqliteModuleName, "NoSuchEntry", landex::app::MissingFactoryText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " " + c.entry);
        if (c.error.empty()) {
            EXPECT_NE(landex::app::ModuleEntry(c.module, c.entry), nullptr);
            continue;
        }
        try {
            landex::app::ModuleEntry(c.module, c.entry);
            // ADD_FAILURE only records the failure and throws nothing, so the handler below cannot
            // take it for the expected error.
            ADD_FAILURE() << "no error";
        } catch (const platform::Exception& error) {
            EXPECT_NE(error.Message().find(c.error), std::u16string::npos) << error.what();
        }
    }
}

} // namespace
