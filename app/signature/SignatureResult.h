#pragma once
// What the check of one stored document's signature found, and the words JSON uses for it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace landex::signature {

enum class SignatureState
{
    Valid,      // the document is the one signed and the signature holds with the signer's key
    Invalid,    // the document or its signed attributes were changed after signing
    None,       // the archive carries no signature of the document
    Unreadable, // a signature is there but cannot be read or checked
};

// Only a valid signature has its chain checked.
enum class ChainState
{
    NotChecked,
    Verified,   // the signer's certificate leads to a trusted root
    Unverified, // it holds, but no trusted root was found
    Failed,     // a certificate was not valid at the signing time, or the chain is broken
};

// Seconds since 1970-01-01 UTC.
using Timestamp = std::int64_t;

struct Signer
{
    std::u16string organisation;
    std::u16string person;
    std::u16string serial; // the certificate's serial number in hexadecimal
    std::optional<Timestamp> notBefore;
    std::optional<Timestamp> notAfter;
};

struct SignatureResult
{
    SignatureState signature = SignatureState::None;
    ChainState chain = ChainState::NotChecked;
    // Why it is unreadable or invalid, which root is missing (its subject), or why the chain failed.
    std::u16string reason;
    Signer signer;
    std::optional<Timestamp> signedAt;

    bool Holds() const { return signature == SignatureState::Valid; }
};

std::string_view SignatureWord(SignatureState state);
// Empty for NotChecked.
std::string_view ChainWord(ChainState state);

} // namespace landex::signature
