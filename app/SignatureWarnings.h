#pragma once
// Documents whose signature does not hold, gathered from an import or a check, so that both programs say so
// loudly: a document changed after signing, or a certificate chain that fails. A chain left unverified (no
// trusted root set) is not counted, since the signature itself holds; nor is a signature that cannot be read,
// which tells nothing either way (the check's own line says so).

#include "app/ImportBatch.h"
#include "app/signature/SignatureResult.h"
#include "app/signature/VerifyBatch.h"

#include <atomic>
#include <string>
#include <vector>

namespace landex::signature {
class TrustStore;
}

namespace landex::app {

struct FailingSignature
{
    std::u16string document;
    signature::SignatureResult result;
};

bool SignatureFails(const signature::SignatureResult& result);

std::vector<FailingSignature> FailingSignatures(const ImportBatchResult& batch);
std::vector<FailingSignature> FailingSignatures(const signature::VerifyBatchResult& batch);
// The stored documents of the entries (a folder for those below it) whose signature does not hold; a set
// cancel flag ends the check before the next document.
std::vector<FailingSignature> FailingSignatures(const std::vector<std::u16string>& entries,
                                                const signature::TrustStore& trust,
                                                const std::atomic<bool>* cancel = nullptr);

// " Подпись не верна у документов: N." to follow a summary; empty for none.
std::u16string FailingSignaturesSummary(std::size_t count);
// One line per document: its file name, a dash and what the check found.
std::u16string FailingSignaturesList(const std::vector<FailingSignature>& failing);

} // namespace landex::app
