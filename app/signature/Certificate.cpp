/*
 * Turns the fields of an X509 certificate into UTF-16 texts and into seconds since the Unix epoch.
 * SignerOf gathers the subject's organisation and person, the serial number and the validity
 * period; NameText and TimeOf also serve the chain and signature checks. Texts taken from names
 * pass through Escaped before they leave. A field that cannot be read becomes an empty text or no
 * time, and libcrypto's error queue is cleared so that a later OpenSslReason does not report it.
 */
#include "app/signature/Certificate.h"

#include "app/signature/OpenSsl.h"
#include "platform/Text.h"

#include <openssl/bn.h>
#include <openssl/err.h>

#include <chrono>
#include <ctime>

namespace landex::signature {

namespace {

// A certificate's texts are the signer's to choose: a line break, ESC or BEL in them is shown as \xNN, so
// that no output line of one document can be forged by another's certificate.
std::u16string Escaped(std::u16string_view text)
{
    return platform::ControlsEscaped(text);
}

std::u16string EntryText(const X509_NAME* name, int nid)
{
    // Starting at -1 finds the first entry of this kind; repeated ones are ignored.
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    unsigned char* utf8 = nullptr;
    // libcrypto allocates the buffer, which is freed below once the text is copied. The explicit
    // length keeps a NUL inside the value from cutting it short.
    const int length = ASN1_STRING_to_UTF8(&utf8, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index)));
    if (length < 0) {
        ERR_clear_error();
        return {};
    }
    auto text =
        Escaped(platform::FromUtf8(std::string(reinterpret_cast<char*>(utf8), static_cast<std::size_t>(length))));
    OPENSSL_free(utf8);
    return text;
}

std::u16string PersonOf(const X509_NAME* name)
{
    auto person = EntryText(name, NID_surname);
    const auto given = EntryText(name, NID_givenName);
    if (!person.empty() && !given.empty())
        person += u' ';
    person += given;
    // The common name is used only when both surname and given name are empty.
    return person.empty() ? EntryText(name, NID_commonName) : person;
}

std::u16string SerialOf(X509* certificate)
{
    // Each step passes a null on, and both frees accept one, so a failure ends as an empty serial.
    // The hex has whole bytes: 10 becomes "0A".
    BIGNUM* number = ASN1_INTEGER_to_BN(X509_get0_serialNumber(certificate), nullptr);
    char* hex = number ? BN_bn2hex(number) : nullptr;
    std::u16string serial = hex ? platform::FromUtf8(hex) : std::u16string();
    OPENSSL_free(hex);
    BN_free(number);
    ERR_clear_error();
    return serial;
}

} // namespace

Signer SignerOf(X509* certificate)
{
    const X509_NAME* subject = X509_get_subject_name(certificate);
    auto organisation = EntryText(subject, NID_organizationName);
    return {std::move(organisation), PersonOf(subject), SerialOf(certificate), TimeOf(X509_get0_notBefore(certificate)),
            TimeOf(X509_get0_notAfter(certificate))};
}

std::u16string NameText(const X509_NAME* name)
{
    BioPtr bio(BIO_new(BIO_s_mem()));
    // Without ESC_MSB, bytes above 127 stay UTF-8 instead of becoming escapes.
    if (!bio || X509_NAME_print_ex(bio.get(), name, 0, XN_FLAG_ONELINE & ~ASN1_STRFLGS_ESC_MSB) < 0) {
        ERR_clear_error();
        return {};
    }
    char* data = nullptr;
    // The data belongs to the BIO, so it is copied before the BIO goes.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return Escaped(platform::FromUtf8(std::string(data, static_cast<std::size_t>(length))));
}

std::optional<Timestamp> TimeOf(const ASN1_TIME* time)
{
    std::tm parts{};
    // Null is tested first because ASN1_TIME_to_tm would take it for the current time.
    if (!time || ASN1_TIME_to_tm(time, &parts) != 1) {
        ERR_clear_error();
        return std::nullopt;
    }
    // timegm, which not every C library has.
    using namespace std::chrono;
    // tm_year counts from 1900 and tm_mon from 0: 124, 1 and 29 give 29 February 2024.
    const sys_days day = year(parts.tm_year + 1900) / (parts.tm_mon + 1) / parts.tm_mday;
    const auto utc = day + hours(parts.tm_hour) + minutes(parts.tm_min) + seconds(parts.tm_sec);
    return static_cast<Timestamp>(utc.time_since_epoch().count());
}

} // namespace landex::signature
