#include "FuzzScratch.h"
#include "platform/Exception.h"

#include <set>

namespace {

// An import writes only into the base; its working folder is gone when it returns, whatever happened.
void CheckNothingElseWritten(const std::filesystem::path& root)
{
    static const std::set<std::string> expected = {"Landex.ini", "Landex.xsl", "base", "input.zip", "tmp"};
    for (const auto& entry : std::filesystem::directory_iterator(root))
        if (!expected.count(entry.path().filename().string()))
            std::abort();
    if (!std::filesystem::is_empty(root / "tmp"))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratch scratch;
    const auto archive = scratch.Write("input.zip", data, size);
    std::filesystem::remove_all(scratch.root / "tmp/temp");
    std::u16string log;
    try {
        scratch.engine->LoadZip(archive.u16string(), &log);
    } catch (const platform::Exception&) {
        // a refused archive is a fine outcome
    }
    CheckNothingElseWritten(scratch.root);
    std::filesystem::remove_all(scratch.root / "base");
    return 0;
}
