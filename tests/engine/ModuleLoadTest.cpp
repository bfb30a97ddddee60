// The engine module loaded at run time through the platform's library seam, named as the programs name it
// (the system's own suffix is the seam's business).
#include "engine/DataBase.Intf.h"
#include "platform/Library.h"
#include "platform/SystemFolders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(ModuleLoad, TheEngineLoadsByItsPortableNameAndHandsItsFactory)
{
    const auto library = platform::LoadLibrary(std::string(LANDEX_PROGRAM_DIR) + "/" + LandexStoreLibraryName);
    ASSERT_NE(library.handle, nullptr) << library.error;
    EXPECT_NE(platform::GetProcAddress(library.handle, XMLDataBaseFactoryName), nullptr);
    EXPECT_EQ(platform::GetProcAddress(library.handle, "NoSuchFunction"), nullptr);
}

TEST(ModuleLoad, AMissingLibraryIsNamedInItsError)
{
    const auto library = platform::LoadLibrary(std::string(LANDEX_PROGRAM_DIR) + "/NoSuchModule.so");
    EXPECT_EQ(library.handle, nullptr);
    EXPECT_NE(library.error.find("NoSuchModule"), std::string::npos) << library.error;
    EXPECT_EQ(platform::GetProcAddress(nullptr, XMLDataBaseFactoryName), nullptr);
}

// A build made without a module lacks its file beside the program: told apart from a file that is there but
// does not load, so the programs can say the feature is not in this build.
TEST(ModuleLoad, ABareNameNotBesideTheProgramIsAbsentAndAFileThatDoesNotLoadIsNot)
{
    const auto broken =
        std::filesystem::path(platform::ProgramFolder()) / platform::LibraryFileName("LandexBrokenModule.so");
    std::ofstream(broken) << "not a library";
    struct Case
    {
        const char* name;
        bool absent;
    } const cases[] = {
        {"LandexNoSuchModule.so", true},
        {"LandexBrokenModule.so", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto library = platform::LoadLibrary(c.name);
        EXPECT_EQ(library.handle, nullptr);
        EXPECT_EQ(library.absent, c.absent);
        const std::string stem(c.name, std::string(c.name).size() - 3);
        EXPECT_NE(library.error.find(stem), std::string::npos) << library.error;
    }
    std::filesystem::remove(broken);
}

} // namespace
