#pragma once
// What a certificate says of its holder and its validity, as plain text and times.

#include "app/signature/SignatureResult.h"

#include <openssl/x509.h>

#include <optional>
#include <string>

namespace landex::signature {

// The organisation (O) and the person (surname and given names, else the common name) of the subject.
Signer SignerOf(X509* certificate);
// A name in the order written, "CN=…, O=…", UTF-8 kept.
std::u16string NameText(const X509_NAME* name);
// Empty when the time cannot be read.
std::optional<Timestamp> TimeOf(const ASN1_TIME* time);

} // namespace landex::signature
