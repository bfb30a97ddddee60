#pragma once
// Whether the signer's certificate held at the signing time (now, when the time is unknown) and leads to a trusted
// root.

#include "app/signature/SignatureResult.h"

#include <openssl/x509.h>

#include <optional>
#include <string>

namespace landex::signature {

struct ChainOutcome
{
    ChainState state = ChainState::NotChecked;
    std::u16string reason; // the missing root's subject, or why the chain failed
};

// Checks at the signing time; without one, at the current time. The signature's own certificates
// serve as intermediates only: a root must be in the store.
ChainOutcome CheckChain(X509* signer, STACK_OF(X509) * signatureCertificates, std::optional<Timestamp> signedAt,
                        X509_STORE* trusted);

} // namespace landex::signature
