#include "FuzzScratch.h"
#include "platform/Exception.h"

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
    std::filesystem::remove_all(scratch.root / "base");
    return 0;
}
