#include "app/signature/CertificateChain.h"

#include "app/signature/Certificate.h"
#include "app/signature/OpenSsl.h"
#include "app/signature/SignatureTexts.h"
#include "platform/Text.h"

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <ctime>

namespace landex::signature {

namespace {

std::u16string ExpiredText(bool atSigning)
{
    return std::u16string(atSigning ? ExpiredAtSigningText : ExpiredNowText);
}

std::u16string NotYetValidText(bool atSigning)
{
    return std::u16string(atSigning ? NotYetValidAtSigningText : NotYetValidNowText);
}

// The signer's own validity decides before the chain, so an expired signer fails even without its root.
// Without a signing time it must hold now: an unknown time never excuses an expired certificate.
std::optional<ChainOutcome> SignerValidity(X509* signer, std::optional<Timestamp> signedAt)
{
    auto at = signedAt ? static_cast<std::time_t>(*signedAt) : std::time(nullptr);
    if (X509_cmp_time(X509_get0_notAfter(signer), &at) < 0)
        return ChainOutcome{ChainState::Failed, ExpiredText(signedAt.has_value())};
    if (X509_cmp_time(X509_get0_notBefore(signer), &at) > 0)
        return ChainOutcome{ChainState::Failed, NotYetValidText(signedAt.has_value())};
    return std::nullopt;
}

bool IsMissingRoot(int error)
{
    return error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY || error == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT ||
           error == X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT || error == X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN;
}

// The issuer of the last certificate the chain reached: the root that would have completed it.
std::u16string MissingRoot(X509_STORE_CTX* context, X509* signer)
{
    STACK_OF(X509)* chain = X509_STORE_CTX_get0_chain(context);
    X509* last = chain && sk_X509_num(chain) > 0 ? sk_X509_value(chain, sk_X509_num(chain) - 1) : signer;
    return NameText(X509_get_issuer_name(last));
}

std::u16string ChainError(int error, bool atSigning)
{
    if (error == X509_V_ERR_CERT_HAS_EXPIRED)
        return ExpiredText(atSigning);
    if (error == X509_V_ERR_CERT_NOT_YET_VALID)
        return NotYetValidText(atSigning);
    return platform::FromUtf8(X509_verify_cert_error_string(error));
}

} // namespace

ChainOutcome CheckChain(X509* signer, STACK_OF(X509) * signatureCertificates, std::optional<Timestamp> signedAt,
                        X509_STORE* trusted)
{
    if (auto outcome = SignerValidity(signer, signedAt))
        return *outcome;
    StoreContextPtr context(X509_STORE_CTX_new());
    if (!context || X509_STORE_CTX_init(context.get(), trusted, signer, signatureCertificates) != 1)
        return {ChainState::Failed, std::u16string(CheckFailedText) + OpenSslReason()};
    // Without a signing time the store's default, the current time, applies.
    if (signedAt)
        X509_STORE_CTX_set_time(context.get(), 0, static_cast<std::time_t>(*signedAt));
    const int verified = X509_verify_cert(context.get());
    const int error = X509_STORE_CTX_get_error(context.get());
    ERR_clear_error();
    if (verified == 1)
        return {ChainState::Verified, {}};
    if (IsMissingRoot(error))
        return {ChainState::Unverified, MissingRoot(context.get(), signer)};
    return {ChainState::Failed, ChainError(error, signedAt.has_value())};
}

} // namespace landex::signature
