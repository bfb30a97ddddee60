/*
 * Checks documents one after another, gathering each result and a running tally, and reports to
 * the caller before and after each check.
 */
#include "app/signature/VerifyBatch.h"

#include "app/signature/StoredSignature.h"

namespace landex::signature {

VerifyBatchResult VerifyDocuments(const std::vector<std::u16string>& documents, const TrustStore& trust,
                                  const VerifyCallbacks& callbacks)
{
    VerifyBatchResult batch;
    for (std::size_t i = 0; i < documents.size(); ++i) {
        // Looked at only between documents: a check under way finishes, and the results so far are
        // kept.
        if (callbacks.cancel && callbacks.cancel->load()) {
            batch.cancelled = true;
            break;
        }
        // The index counts from 0, so it equals the number already finished.
        if (callbacks.progress)
            callbacks.progress(i, documents.size(), documents[i]);
        batch.documents.push_back({documents[i], CheckStoredDocument(documents[i], trust)});
        batch.tally.Add(batch.documents.back().result);
        if (callbacks.documentDone)
            callbacks.documentDone(batch.documents.back());
    }
    return batch;
}

} // namespace landex::signature
