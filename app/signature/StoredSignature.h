#pragma once
// The signature check of a document stored in the base: its signature is the item of the stored
// archive (<stem>.zip beside <stem>.xml) named like the archive's XML document plus ".sig", in any case,
// and it must hold for the stored document's bytes.

#include "app/signature/SignatureResult.h"

#include <optional>
#include <string>

namespace landex::signature {

class TrustStore;

// The signature file's bytes, read from the archive within MaxSignatureBytes; empty when the archive
// has no such item. Raises Unreadable when the archive or the item cannot be read.
std::optional<std::string> ReadStoredSignature(const std::u16string& archive);

// Never raises for a document or signature it cannot read: that is the Unreadable outcome with its reason.
SignatureResult CheckStoredDocument(const std::u16string& document, const TrustStore& trust);

} // namespace landex::signature
