#include "app/signature/DetachedSignature.h"
#include "app/signature/SignatureFile.h"
#include "app/signature/TrustStore.h"
#include "app/signature/Unreadable.h"

#include <string_view>

// Any bytes as a document's signature file: an outcome or Unreadable, never a crash or a hang.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const landex::signature::TrustStore trust;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const auto der = landex::signature::SignatureDer(bytes);
        landex::signature::CheckDetachedSignature(der, "<document/>", trust);
    } catch (const landex::signature::Unreadable&) {
    }
    return 0;
}
