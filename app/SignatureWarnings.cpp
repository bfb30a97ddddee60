/*
 * Picks out the documents whose signature fails and words them for the user. Two overloads filter
 * results an import or a check already has; the third finds the stored documents itself and checks
 * them one by one. All three judge by SignatureFails, so they agree on what counts, and their
 * lists feed FailingSignaturesList.
 */
#include "app/SignatureWarnings.h"

#include "app/Card.h"
#include "app/Texts.h"
#include "app/signature/Description.h"
#include "app/signature/StoredDocuments.h"
#include "app/signature/StoredSignature.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace landex::app {

bool SignatureFails(const signature::SignatureResult& result)
{
    return result.signature == signature::SignatureState::Invalid || result.chain == signature::ChainState::Failed;
}

std::vector<FailingSignature> FailingSignatures(const ImportBatchResult& batch)
{
    std::vector<FailingSignature> failing;
    // A document may carry no signature result, so its presence is tested before it is read.
    for (const auto& archive : batch.archives)
        for (const auto& document : archive.documents)
            if (document.signature && SignatureFails(*document.signature))
                failing.push_back({document.path, *document.signature});
    return failing;
}

std::vector<FailingSignature> FailingSignatures(const signature::VerifyBatchResult& batch)
{
    std::vector<FailingSignature> failing;
    for (const auto& checked : batch.documents)
        if (SignatureFails(checked.result))
            failing.push_back({checked.document, checked.result});
    return failing;
}

std::vector<FailingSignature> FailingSignatures(const std::vector<std::u16string>& entries,
                                                const signature::TrustStore& trust, const std::atomic<bool>* cancel)
{
    // An archive's row stands for the document stored beside it.
    std::vector<std::u16string> documents;
    for (const auto& entry : entries) {
        if (platform::HasExtension(entry, u".zip")) {
            // An archive with no document to stand for it is left out.
            if (auto document = CardDocumentOf(entry); !document.empty())
                documents.push_back(std::move(document));
        } else {
            documents.push_back(entry);
        }
    }
    std::vector<FailingSignature> failing;
    for (const auto& document : signature::DocumentsOf(documents)) {
        // The failures found so far are still returned, so after a cancel a short or empty list
        // does not mean the rest hold.
        if (cancel && cancel->load())
            break;
        // The result is moved only after SignatureFails has read it.
        if (auto result = signature::CheckStoredDocument(document, trust); SignatureFails(result))
            failing.push_back({document, std::move(result)});
    }
    return failing;
}

std::u16string FailingSignaturesSummary(std::size_t count)
{
    if (count == 0)
        return {};
    // The leading blank lets the caller append this straight to its summary.
    return u" " + platform::FormatText(FailingSignaturesText, {platform::NumberText(static_cast<long long>(count))});
}

std::u16string FailingSignaturesList(const std::vector<FailingSignature>& failing)
{
    std::u16string text;
    // The last line ends with a break too, so text put after the list starts on a line of its own.
    for (const auto& document : failing)
        text += platform::ExtractFileName(document.document) + u" — " + signature::OutcomeText(document.result) + u"\n";
    return text;
}

} // namespace landex::app
