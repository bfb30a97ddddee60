#include "FuzzScratch.h"
#include "platform/Exception.h"

#include <set>

namespace {

// An import writes only into the base; the engine's own working folder, which lives as long as the engine,
// holds nothing when it returns, whatever happened.
void CheckNothingElseWritten(const FuzzScratch& scratch, const std::filesystem::path& work)
{
    static const std::set<std::string> expected = {"Landex.ini", "Landex.xsl", "base", "input.zip", "tmp"};
    for (const auto& entry : std::filesystem::directory_iterator(scratch.root))
        if (!expected.count(entry.path().filename().string()))
            std::abort();
    if (!scratch.TempHoldsOnly(work))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratch scratch;
    const auto archive = scratch.Write("input.zip", data, size);
    static const std::filesystem::path work(scratch.engine->GetTempDirecroty().ToU16());
    std::u16string log;
    try {
        scratch.engine->LoadZip(archive.u16string(), &log);
    } catch (const platform::Exception&) {
        // a refused archive is a fine outcome
    }
    CheckNothingElseWritten(scratch, work);
    std::filesystem::remove_all(scratch.root / "base");
    return 0;
}
