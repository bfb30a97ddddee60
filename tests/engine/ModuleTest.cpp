/*
 * Checks the built engine library from the outside, as a program uses it. The first test reads the
 * exported functions with system tools, the second binds the library and runs searches through the
 * interface, and the third calls the factory directly to follow the reference counts.
 */
#include "TestSupport.h"
#include "app/Binding.h"
#include "platform/Library.h"

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace {

namespace fs = std::filesystem;

// Runs the command through the shell and returns its standard output. Lines longer than the buffer
// arrive in pieces and are joined again. If the pipe cannot be opened the result is empty, and
// pclose is not called on the null pointer.
std::string Output(const std::string& command)
{
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    std::array<char, 4096> buffer{};
    while (pipe && std::fgets(buffer.data(), buffer.size(), pipe.get()))
        out += buffer.data();
    return out;
}

TEST(Module, ExportsOnlyTheFactory)
{
    const auto module = std::string(LANDEX_PROGRAM_DIR) + "/LandexStore.so";
    // Defined dynamic symbols that are functions (T, W, i).
    const auto functions = Output("nm -D --defined-only '" + module + "' | awk '$2 ~ /^[TWi]$/ {print $3}'");
    // One name per line, so a further exported function would add a line and fail the comparison.
    EXPECT_EQ(functions, "XMLDataBaseFactory\n");
}

TEST(Module, BindsByBareNameAndServesALookup)
{
    testsupport::ScratchDir scratch;
    testsupport::WriteText(scratch / "base/36/36 20/note.txt", "");
    testsupport::WriteText(scratch / "Landex.ini", "[Landex]\nXSLTFile=Landex.xsl\nXSDFile=Landex.xsd\nDirectory=" +
                                                       (scratch / "base").string() + "\n");
    auto binding = landex::app::BindDataBase(scratch.u16());
    ASSERT_TRUE(binding.DataBase) << binding.LoadError;
    binding.DataBase->FindbyNumList(u"36");
    const auto items = binding.DataBase->GetFinedItems();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], (scratch / "base/36/36 20").u16string());
    // An engine error crosses the boundary as the platform's exception type.
    binding.DataBase->FindByMaskList(u"36 ok");
    EXPECT_THROW(binding.DataBase->FindByMaskList(u"3* [1"), platform::Exception);
    binding.DataBase.Reset();
}

TEST(Module, FactoryReleasesWhatTheOutReferenceHeld)
{
    testsupport::ScratchDir scratch;
    const auto binding = landex::app::BindDataBase(scratch.u16());
    ASSERT_TRUE(binding.DataBase);
    const auto library = platform::LoadLibrary(LandexStoreLibraryName);
    auto factory =
        reinterpret_cast<TXMLDataBaseFactory>(platform::GetProcAddress(library.handle, XMLDataBaseFactoryName));
    ASSERT_NE(factory, nullptr);
    const platform::WideString folder(scratch.u16());
    IDataBase* raw = nullptr;
    // The pointer is null on this first call, so the factory has nothing to release.
    factory(&raw, folder.c_bstr());
    IDataBase* first = raw;
    // Two references now exist. The second factory call gives up the one held in raw, so the
    // Release below returns 0; had it been kept, the result would be 1. The extra reference also
    // keeps the first address in use, so the new engine cannot receive the same one.
    first->AddRef(); // keep it alive to count
    factory(&raw, folder.c_bstr());
    EXPECT_NE(raw, first);
    EXPECT_EQ(first->Release(), 0u) << "the factory released the old reference";
    raw->Release();
}

} // namespace
