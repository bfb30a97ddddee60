#pragma once
// The trusted roots Landex.ini names in CACertificates, for every check of signatures the programs make.

#include "app/signature/TrustStore.h"
#include "app/signature/VerifyBatch.h"

#include <string>

namespace landex::app {

// Writes the key empty when it is absent; raises as TrustStore::Add does for a path it cannot use.
void AddConfiguredRoots(signature::TrustStore& trust, const std::u16string& programFolder);
// AddConfiguredRoots for a check that goes on whatever the roots are: what cannot be used is passed over (a
// chain it would have verified then reads unverified) and the error's message returned; empty when none.
std::u16string AddUsableRoots(signature::TrustStore& trust, const std::u16string& programFolder);
// The card's line about a stored document's signature: what its check finds against the configured roots
// (a root path that cannot be used is passed over; the chain then reads unverified).
std::u16string CardSignatureLine(const std::u16string& document, const std::u16string& programFolder);

// The card's line and the word of its verdict band: "invalid" for a signature that does not hold, "unverified"
// for a chain no trusted root confirms, "valid", or empty for a document without a signature. Until roots
// are set, an unverified line says how to set them.
struct CardSignature
{
    std::u16string line;
    std::u16string verdict;
};
CardSignature CardSignatureOf(const std::u16string& document, const std::u16string& programFolder);

// After a check: NoRootsText when no root is set and a signature that holds has a chain nothing confirms;
// empty otherwise.
std::u16string NoRootsHint(const signature::VerifyBatchResult& batch, const signature::TrustStore& trust);

} // namespace landex::app
