#pragma once
// The trusted root (and intermediate) certificates a chain is checked against: the files and folders
// named by the setting CACertificates and by the command line. Only these; nothing is fetched.

#include "platform/Exception.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct x509_store_st;

namespace landex::signature {

inline constexpr char16_t CaCertificatesKey[] = u"CACertificates";
// Larger than any bundle of a registry's roots.
inline constexpr std::size_t MaxCertificateFileBytes = std::size_t{16} << 20;

// A named file that exists but gives no certificate: a FIFO, a device, a file too large or of other content.
class UnusableCertificates : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

class TrustStore
{
public:
    TrustStore();
    ~TrustStore();
    TrustStore(const TrustStore&) = delete;
    TrustStore& operator=(const TrustStore&) = delete;

    // Adds every certificate of a file (PEM with one or more, or DER), or of each file lying directly in
    // a folder (files that hold no certificate are passed over there, unreadable ones noted in Skipped).
    // Raises CaMissingText for a path that does not exist, UnusableCertificates (CaUnreadableText) for a
    // named file that gives no certificate.
    void Add(const std::u16string& path);
    std::size_t Count() const noexcept { return count_; }
    // One sentence per file of a folder that could not be read.
    const std::vector<std::u16string>& Skipped() const noexcept { return skipped_; }
    x509_store_st* Store() const noexcept;

private:
    std::size_t AddFile(const std::u16string& path);

    struct Handle;
    std::unique_ptr<Handle> handle_;
    std::size_t count_ = 0;
    std::vector<std::u16string> skipped_;
};

// The paths of a CACertificates value: separated by ';', blanks around them dropped, relative ones
// taken from the program folder.
std::vector<std::u16string> SettingPaths(const std::u16string& value, const std::u16string& programFolder);

} // namespace landex::signature
