/*
 * Brings the root certificates named in the settings into a trust store and words the outcome of
 * signature checks for the card. CardSignatureOf fills a fresh store, checks the document against
 * it and turns the result into a line and a verdict. NoRootsHint applies the same NeedsRoots test
 * to a whole batch.
 */
#include "app/SignatureRoots.h"

#include "app/Settings.h"
#include "app/SignatureWarnings.h"
#include "app/Texts.h"
#include "app/signature/Description.h"
#include "app/signature/SignatureTexts.h"
#include "app/signature/StoredSignature.h"
#include "platform/Exception.h"

namespace landex::app {

namespace {

// The store has to be empty too: with a root present, an unverified chain means that root does not
// confirm it, and advice to set roots would mislead.
bool NeedsRoots(const signature::SignatureResult& result, const signature::TrustStore& trust)
{
    return result.Holds() && result.chain == signature::ChainState::Unverified && trust.Count() == 0;
}

} // namespace

void AddConfiguredRoots(signature::TrustStore& trust, const std::u16string& programFolder)
{
    const auto value = ReadOptionalSetting(programFolder, signature::CaCertificatesKey);
    for (const auto& path : signature::SettingPaths(value, programFolder))
        trust.Add(path);
}

std::u16string AddUsableRoots(signature::TrustStore& trust, const std::u16string& programFolder)
{
    // Roots added before the exception stay in trust, and the check goes on with them.
    try {
        AddConfiguredRoots(trust, programFolder);
        return {};
    } catch (const std::exception& error) {
        return platform::MessageOf(error);
    }
}

std::u16string CardSignatureLine(const std::u16string& document, const std::u16string& programFolder)
{
    return CardSignatureOf(document, programFolder).line;
}

CardSignature CardSignatureOf(const std::u16string& document, const std::u16string& programFolder)
{
    signature::TrustStore trust;
    // The card has one line for the signature; an unusable root shows there as an unverified chain.
    AddUsableRoots(trust, programFolder);
    const auto result = signature::CheckStoredDocument(document, trust);
    CardSignature card{std::u16string(signature::CardSignatureText) + signature::Describe(result), {}};
    // Failure is tested first: a failed chain also differs from Verified and could otherwise read
    // "unverified". A result that neither fails nor holds leaves the verdict empty.
    if (SignatureFails(result))
        card.verdict = u"invalid";
    else if (result.Holds() && result.chain != signature::ChainState::Verified)
        card.verdict = u"unverified";
    else if (result.Holds())
        card.verdict = u"valid";
    if (NeedsRoots(result, trust))
        card.line += u" " + std::u16string(NoRootsText);
    return card;
}

std::u16string NoRootsHint(const signature::VerifyBatchResult& batch, const signature::TrustStore& trust)
{
    for (const auto& checked : batch.documents)
        if (NeedsRoots(checked.result, trust))
            return NoRootsText;
    return {};
}

} // namespace landex::app
