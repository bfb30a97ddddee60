#pragma once
// A check of many stored documents' signatures, as a command of either program runs it: a result per
// document, progress, a cancel flag checked between documents, and the totals.

#include "app/signature/Description.h"
#include "app/signature/SignatureResult.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace landex::signature {

class TrustStore;

struct DocumentSignature
{
    std::u16string document;
    SignatureResult result;
};

struct VerifyCallbacks
{
    // Before each document: how many are done, of how many, and the one in hand.
    std::function<void(std::size_t done, std::size_t total, const std::u16string& document)> progress;
    std::function<void(const DocumentSignature&)> documentDone;
    // Set from any thread; the batch stops before the next document.
    const std::atomic<bool>* cancel = nullptr;
};

struct VerifyBatchResult
{
    std::vector<DocumentSignature> documents;
    Tally tally;
    bool cancelled = false;
};

VerifyBatchResult VerifyDocuments(const std::vector<std::u16string>& documents, const TrustStore& trust,
                                  const VerifyCallbacks& callbacks = {});

} // namespace landex::signature
