/*
 * Loads trusted certificates from files and folders into an OpenSSL store that the chain check
 * reads. Add decides how strict to be: a file named directly must give a certificate, while a
 * folder's files may fail one by one. Both ways go through AddFile, which bounds the size, picks
 * PEM or DER and keeps the count.
 */
#include "app/signature/TrustStore.h"

#include "app/signature/GostEngine.h"
#include "app/signature/SignatureTexts.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace landex::signature {

namespace {

void AddCertificate(X509_STORE* store, X509* certificate, std::size_t& added)
{
    // A certificate given twice is one trusted root, not an error.
    if (X509_STORE_add_cert(store, certificate) == 1)
        ++added;
    // OpenSSL's error queue belongs to the thread; a leftover entry could be taken for the failure
    // of a later call.
    ERR_clear_error();
}

std::size_t AddPem(X509_STORE* store, const std::string& bytes)
{
    std::size_t added = 0;
    // The BIO reads the string in place, so bytes must outlive it. The size fits an int because
    // AddFile has bounded it.
    BIO* bio = BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()));
    while (X509* certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr)) {
        AddCertificate(store, certificate, added);
        // The store holds its own reference, so ours is released.
        X509_free(certificate);
    }
    BIO_free(bio);
    // The loop ends on a failed read, which leaves an error even after a good file.
    ERR_clear_error();
    return added;
}

std::size_t AddDer(X509_STORE* store, const std::string& bytes)
{
    std::size_t added = 0;
    // d2i_X509 moves this pointer forward.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    if (X509* certificate = d2i_X509(nullptr, &data, static_cast<long>(bytes.size()))) {
        AddCertificate(store, certificate, added);
        X509_free(certificate);
    }
    ERR_clear_error();
    return added;
}

} // namespace

struct TrustStore::Handle
{
    X509_STORE* store = X509_STORE_new();
    ~Handle() { X509_STORE_free(store); }
};

TrustStore::TrustStore() : handle_(std::make_unique<Handle>())
{
    // GOST roots decode only once the engine is there.
    LoadGostEngine();
    if (!handle_->store)
        throw platform::Exception("cannot create a certificate store");
}

// Defined here because unique_ptr needs the complete Handle to delete it.
TrustStore::~TrustStore() = default;

x509_store_st* TrustStore::Store() const noexcept
{
    return handle_->store;
}

std::size_t TrustStore::AddFile(const std::u16string& path)
{
    // The bound is checked before reading, so a huge (or sparse) file is never read into memory.
    if (platform::FileSize(path) > MaxCertificateFileBytes)
        throw platform::Exception(std::u16string(CaTooLargeText));
    const auto bytes = platform::ReadFile(path);
    // Checked again because the file may have grown since its size was taken.
    if (bytes.size() > MaxCertificateFileBytes)
        throw platform::Exception(std::u16string(CaTooLargeText));
    const auto added =
        bytes.find("-----BEGIN") != std::string::npos ? AddPem(handle_->store, bytes) : AddDer(handle_->store, bytes);
    count_ += added;
    return added;
}

void TrustStore::Add(const std::u16string& path)
{
    if (platform::FolderExists(path)) {
        // A file of the folder that cannot be read is passed over with a note; one that holds no
        // certificate silently.
        for (const auto& file : platform::ListFiles(path)) {
            try {
                AddFile(file);
            } catch (const std::exception& error) {
                skipped_.push_back(std::u16string(CaSkippedText) + file + u": " + platform::FromUtf8(error.what()));
            }
        }
        return;
    }
    if (!platform::FileExists(path))
        throw platform::Exception(std::u16string(CaMissingText) + path);
    std::size_t added = 0;
    try {
        added = AddFile(path);
    } catch (const std::exception& error) {
        throw UnusableCertificates(std::u16string(CaUnreadableText) + path + u": " + platform::FromUtf8(error.what()));
    }
    // Outside the try block, so this message is not wrapped a second time.
    if (added == 0)
        throw UnusableCertificates(std::u16string(CaUnreadableText) + path);
}

std::vector<std::u16string> SettingPaths(const std::u16string& value, const std::u16string& programFolder)
{
    std::vector<std::u16string> paths;
    std::size_t start = 0;
    // With "a;;b" the starts are 0, 2 and 3: the empty middle part is dropped, and start 5 passes
    // the size 4 and ends the loop.
    while (start <= value.size()) {
        auto end = value.find(u';', start);
        if (end == std::u16string::npos)
            end = value.size();
        auto path = platform::Trim(std::u16string_view(value).substr(start, end - start));
        if (!path.empty())
            paths.push_back(path.front() == platform::PathDelim
                                ? path
                                : platform::IncludeTrailingPathDelimiter(programFolder) + path);
        start = end + 1;
    }
    return paths;
}

} // namespace landex::signature
