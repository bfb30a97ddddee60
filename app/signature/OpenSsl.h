#pragma once
// Owning handles for libcrypto's objects, and its last error as a reason text.

#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

namespace landex::signature {

template <auto Free> struct OpenSslFree
{
    template <class T> void operator()(T* object) const { Free(object); }
};

using BioPtr = std::unique_ptr<BIO, OpenSslFree<BIO_free>>;
using CmsPtr = std::unique_ptr<CMS_ContentInfo, OpenSslFree<CMS_ContentInfo_free>>;
using StoreContextPtr = std::unique_ptr<X509_STORE_CTX, OpenSslFree<X509_STORE_CTX_free>>;

struct CertificatesFree
{
    void operator()(STACK_OF(X509) * certificates) const { sk_X509_pop_free(certificates, X509_free); }
};
using CertificatesPtr = std::unique_ptr<STACK_OF(X509), CertificatesFree>;

// The reason of libcrypto's first queued error, in parentheses after a blank; empty when none is
// queued. Empties the queue.
std::u16string OpenSslReason();

} // namespace landex::signature
