/*
 * Parses a DER SignedData, checks each of its signers against the content and returns the worst
 * result. CheckSigner first settles whether content and signature match, and only then asks
 * CheckChain about the certificate. A mismatch comes back as Invalid, whereas input that cannot be
 * read or checked leaves through RaiseUnreadable as an exception. Both paths depend on libcrypto's
 * error queue, which tells a mismatch from a technical failure, so it is emptied at the start and
 * after each expected mismatch.
 */
#include "app/signature/DetachedSignature.h"

#include "app/signature/Certificate.h"
#include "app/signature/CertificateChain.h"
#include "app/signature/GostEngine.h"
#include "app/signature/OpenSsl.h"
#include "app/signature/SignatureTexts.h"
#include "app/signature/TrustStore.h"
#include "app/signature/Unreadable.h"
#include "platform/Text.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>

#include <algorithm>
#include <vector>

namespace landex::signature {

namespace {

[[noreturn]] void RaiseUnreadable(std::u16string_view reason)
{
    // OpenSslReason empties the queue, so callers must not clear it before they come here.
    auto text = std::u16string(reason) + OpenSslReason();
    // A missing engine may be why a GOST algorithm was not understood, so its load error is added
    // to whatever reason was given.
    if (const auto& gost = LoadGostEngine(); !gost.loaded)
        text += u"; " + std::u16string(GostMissingText) + platform::FromUtf8(gost.error);
    throw Unreadable(text);
}

CmsPtr ParseSignedData(std::string_view der)
{
    const auto* data = reinterpret_cast<const unsigned char*>(der.data());
    const auto* end = data + der.size();
    // The parser moves data past what it consumed, which the next test but one relies on.
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &data, static_cast<long>(der.size())));
    if (!cms)
        RaiseUnreadable(NotCmsText);
    // The structure must fill the input: if 100 of 102 bytes are parsed, data stops two short of
    // end and the input is refused.
    if (data != end)
        RaiseUnreadable(TrailingDataText);
    if (OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed)
        RaiseUnreadable(NotSignedDataText);
    return cms;
}

std::optional<Timestamp> SigningTime(CMS_SignerInfo* signerInfo)
{
    const int index = CMS_signed_get_attr_by_NID(signerInfo, NID_pkcs9_signingTime, -1);
    if (index < 0)
        return std::nullopt;
    // Only the attribute's first value is read.
    const ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(CMS_signed_get_attr(signerInfo, index), 0);
    if (!value || (value->type != V_ASN1_UTCTIME && value->type != V_ASN1_GENERALIZEDTIME))
        return std::nullopt;
    // Both accepted types are stored as the same kind of string, so the utctime member of the
    // union serves for either. The type test above keeps other union members from being read as a
    // time.
    return TimeOf(value->value.utctime);
}

// The content's digest, made with the signer's digest algorithm, against the one it signed.
bool DigestMatches(CMS_SignerInfo* signerInfo, X509_ALGOR* digestAlgorithm, std::string_view content)
{
    // With -3 the lookup gives null unless the attribute occurs once and holds a single value, so
    // an ambiguous digest is refused like an absent one.
    const auto* signedDigest = static_cast<const ASN1_OCTET_STRING*>(
        CMS_signed_get0_data_by_OBJ(signerInfo, OBJ_nid2obj(NID_pkcs9_messageDigest), -3, V_ASN1_OCTET_STRING));
    if (!signedDigest)
        RaiseUnreadable(NoMessageDigestText);
    const ASN1_OBJECT* algorithm = nullptr;
    X509_ALGOR_get0(&algorithm, nullptr, nullptr, digestAlgorithm);
    const EVP_MD* digest = EVP_get_digestbyobj(algorithm);
    if (!digest) {
        char name[80] = "";
        // Gives the algorithm's name if libcrypto knows one, else its dotted number.
        OBJ_obj2txt(name, sizeof name, algorithm, 0);
        RaiseUnreadable(std::u16string(UnknownDigestText) + platform::FromUtf8(name));
    }
    unsigned char value[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(content.data(), content.size(), value, &length, digest, nullptr) != 1)
        RaiseUnreadable(CheckFailedText);
    // Lengths are compared first, so that the byte comparison never runs past the signed digest:
    // 32 computed bytes against 20 signed ones is simply a mismatch.
    return static_cast<int>(length) == ASN1_STRING_length(signedDigest) &&
           std::equal(value, value + length, ASN1_STRING_get0_data(signedDigest));
}

bool IsVerificationFailure()
{
    // Peeking leaves the error queued, so RaiseUnreadable can still report it. An empty queue
    // gives 0, which is not a CMS error, and the answer is false.
    const unsigned long code = ERR_peek_last_error();
    return ERR_GET_LIB(code) == ERR_LIB_CMS &&
           (ERR_GET_REASON(code) == CMS_R_VERIFICATION_FAILURE || ERR_GET_REASON(code) == CMS_R_CONTENT_VERIFY_ERROR);
}

// A signer without signed attributes signs the content itself; libcrypto's whole check covers that.
bool ContentSignatureHolds(CMS_ContentInfo* cms, std::string_view content)
{
    BioPtr bio(BIO_new_mem_buf(content.data(), static_cast<int>(content.size())));
    // CMS_BINARY keeps line ends as they are, since a translated byte would change the digest. The
    // certificate check is switched off here because CheckChain does it afterwards.
    if (CMS_verify(cms, nullptr, nullptr, bio.get(), nullptr, CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY) == 1)
        return true;
    if (!IsVerificationFailure())
        RaiseUnreadable(CheckFailedText);
    ERR_clear_error();
    return false;
}

SignatureResult CheckSigner(CMS_ContentInfo* cms, CMS_SignerInfo* signerInfo, STACK_OF(X509) * certificates,
                            std::string_view content, const TrustStore& trust)
{
    EVP_PKEY* key = nullptr;
    X509* signer = nullptr;
    X509_ALGOR* digestAlgorithm = nullptr;
    // Key and certificate are borrowed from the signer info and must not be freed. They are null
    // unless CMS_set1_signers_certs found a match earlier.
    CMS_SignerInfo_get0_algs(signerInfo, &key, &signer, &digestAlgorithm, nullptr);
    if (!signer)
        RaiseUnreadable(NoSignerCertificateText);
    if (!key)
        RaiseUnreadable(CheckFailedText);
    SignatureResult result;
    result.signer = SignerOf(signer);
    result.signedAt = SigningTime(signerInfo);
    // Invalid until proven otherwise, so the early returns below need to set only a reason.
    result.signature = SignatureState::Invalid;
    // A negative count means that there are no signed attributes at all.
    if (CMS_signed_get_attr_count(signerInfo) < 0) {
        if (!ContentSignatureHolds(cms, content)) {
            result.reason = ContentChangedText;
            return result;
        }
    } else {
        // With signed attributes the signature covers them and not the content, so two steps are
        // needed: the content must match the digest they hold, and the signature must match the
        // attributes. Leaving out the first would accept any content.
        if (!DigestMatches(signerInfo, digestAlgorithm, content)) {
            result.reason = ContentChangedText;
            return result;
        }
        if (CMS_SignerInfo_verify(signerInfo) != 1) {
            if (!IsVerificationFailure())
                RaiseUnreadable(CheckFailedText);
            ERR_clear_error();
            result.reason = AttributesChangedText;
            return result;
        }
    }
    // From here on the signature stays Valid even when the chain fails; the chain state and reason
    // say so separately.
    result.signature = SignatureState::Valid;
    const auto chain = CheckChain(signer, certificates, result.signedAt, trust.Store());
    result.chain = chain.state;
    result.reason = chain.reason;
    return result;
}

// Worse outcomes first: a changed document, then a failed chain, then a missing root.
int Rank(const SignatureResult& result)
{
    if (result.signature != SignatureState::Valid)
        return 0;
    switch (result.chain) {
    case ChainState::Failed:
        return 1;
    case ChainState::Unverified:
        return 2;
    default:
        return 3;
    }
}

} // namespace

SignatureResult CheckDetachedSignature(std::string_view der, std::string_view content, const TrustStore& trust)
{
    // Must come before parsing, so that GOST keys can be decoded. A failed load is no error yet,
    // as other algorithms work without the engine.
    LoadGostEngine();
    // Drops errors left by earlier work, which could otherwise be reported as this signature's.
    ERR_clear_error();
    const auto cms = ParseSignedData(der);
    // These are references of our own, hence the owning handle; the signer infos below still
    // belong to cms.
    const CertificatesPtr certificates(CMS_get1_certs(cms.get()));
    if (certificates && sk_X509_num(certificates.get()) > MaxCertificates)
        RaiseUnreadable(TooManyCertificatesText);
    STACK_OF(CMS_SignerInfo)* signerInfos = CMS_get0_SignerInfos(cms.get());
    const int signers = signerInfos ? sk_CMS_SignerInfo_num(signerInfos) : 0;
    if (signers <= 0)
        RaiseUnreadable(NoSignerText);
    if (signers > MaxSigners)
        RaiseUnreadable(TooManySignersText);
    // Finds each signer's certificate among the signature's own and takes its key.
    if (CMS_set1_signers_certs(cms.get(), nullptr, 0) < 0)
        RaiseUnreadable(NoSignerCertificateText);
    // A signer that cannot be checked raises and ends the whole check, even if the others hold.
    std::vector<SignatureResult> results;
    results.reserve(static_cast<size_t>(signers));
    for (int i = 0; i < signers; ++i)
        results.push_back(
            CheckSigner(cms.get(), sk_CMS_SignerInfo_value(signerInfos, i), certificates.get(), content, trust));
    // The list has at least one entry, as zero signers were refused above. Ranks 3, 1 and 2 give
    // the result ranked 1; among equals the first signer wins.
    return *std::min_element(results.begin(), results.end(),
                             [](const auto& a, const auto& b) { return Rank(a) < Rank(b); });
}

} // namespace landex::signature
