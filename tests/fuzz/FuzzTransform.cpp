/*
 * Transforms arbitrary bytes, taken as a document, into an info file with the stylesheet, then
 * loads that file and counts its documents.
 */
#include "FuzzScratch.h"
#include "engine/MsXmlApi.h"
#include "engine/XmlClasses.h"
#include "platform/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once; each input overwrites the same document.
    static FuzzScratch scratch;
    const auto document = scratch.Write("document.xml", data, size);
    const auto info = (scratch.root / "document.inf").u16string();
    try {
        MakeInfoFile(document.u16string(), info, (scratch.root / "Landex.xsl").u16string());
        LoadLandex(info)->Get_KVdocs()->Count();
    } catch (const platform::Exception&) {
        // a document that cannot be read is a fine outcome
    }
    return 0;
}
