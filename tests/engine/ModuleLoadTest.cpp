// The engine module loaded at run time through the platform's library seam, named as the programs name it
// (the system's own suffix is the seam's business).
#include "engine/DataBase.Intf.h"
#include "platform/Library.h"

#include <gtest/gtest.h>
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

} // namespace
