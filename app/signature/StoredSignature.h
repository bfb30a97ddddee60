#pragma once
// The signature check of a document stored in the base: its signature is the item of the stored
// archive (<stem>.zip beside <stem>.xml) named like the document's XML item plus ".sig", in any case,
// and it must hold for the stored document's bytes.

#include "app/signature/SignatureResult.h"

#include <optional>
#include <string>

namespace landex::signature {

class TrustStore;

// The signature file's bytes of the stored document among the archive's XML items, read within
// MaxSignatureBytes; empty when the archive has no such item. Raises Unreadable when the archive or the
// item cannot be read, or the document cannot be told among several.
std::optional<std::string> ReadStoredSignature(const std::u16string& archive, const std::string& document);

// Never raises for a document or signature it cannot read: that is the Unreadable outcome with its reason.
SignatureResult CheckStoredDocument(const std::u16string& document, const TrustStore& trust);

} // namespace landex::signature
