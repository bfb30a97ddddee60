#pragma once
// The check of a detached CMS SignedData against the bytes it signs, done by libcrypto alone: the
// content's digest, the signature over the signed attributes with the signer certificate's key, the
// signer's certificate at the signing time, and its chain up to a trusted root. No CRL, no OCSP.

#include "app/signature/SignatureResult.h"

#include <string_view>

namespace landex::signature {

class TrustStore;

// Signatures carrying more are taken for hostile ones.
inline constexpr int MaxSigners = 16;
inline constexpr int MaxCertificates = 64;

// Returns Valid (with its chain state) or Invalid; raises Unreadable with the reason when the signature
// cannot be read or checked. With several signers the worst outcome is reported.
SignatureResult CheckDetachedSignature(std::string_view der, std::string_view content, const TrustStore& trust);

} // namespace landex::signature
