// The programs' import of an arbitrary archive: the batch's walk of containers, member by member, and the
// engine's records of each document archive.
#include "FuzzScratch.h"
#include "app/ImportBatch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzScratch scratch;
    const auto archive = scratch.Write("input.zip", data, size);
    static const std::filesystem::path work(scratch.engine->GetTempDirecroty().ToU16());
    const auto batch = landex::app::ImportBatch(*scratch.engine, {archive.u16string()});
    if (batch.archives.size() != 1)
        std::abort();
    const auto& result = batch.archives[0];
    // Every archive ends with documents or with a reason, never silently.
    if (result.added != (!result.documents.empty() && result.failures.empty()) ||
        (!result.added && result.Reason().empty()))
        std::abort();
    // The batch writes only into the base; the engine's working folder holds nothing.
    if (!scratch.TempHoldsOnly(work))
        std::abort();
    std::filesystem::remove_all(scratch.root / "base");
    return 0;
}
