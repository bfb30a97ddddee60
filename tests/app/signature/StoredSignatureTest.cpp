/*
 * Runs CheckStoredDocument on documents laid in a scratch folder, and compares the signature
 * state, chain state and reason it gives with what is expected. A row of Cases says which
 * signature to store, which roots to trust and what must come out, and one parameterised test
 * plays the rows. Separate tests look at the signer's details, the description, a missing archive
 * and archives of several documents, where the stored bytes decide which item counts. The last
 * test takes numbers from stored names and needs no files.
 */
#include "app/signature/StoredSignature.h"
#include "SignedDocument.h"
#include "app/StoredName.h"
#include "app/signature/Description.h"
#include "app/signature/SignatureFile.h"
#include "app/signature/SignatureTexts.h"
#include "app/signature/StoredDocuments.h"
#include "app/signature/TrustStore.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace landex::signature;
using testsupport::SignatureFixture;
using testsupport::SignedDocument;

// Which of the two fixture CA certificates a row trusts; Trust turns the value into calls of
// TrustStore::Add. With None the store stays empty, so a good signature is expected Unverified, or
// Failed when the signer's own dates already rule it out.
enum class Roots
{
    None,
    Gost,
    Rsa,
    Both
};

// One row of the table: how to make the document, what to trust and the outcome expected of both
// checks. The chain is expected NotChecked in each row whose signature is not Valid.
struct Case
{
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as gtest demands.
    const char* name;
    // Called inside the test and not while the table is built, so fixtures are read only when
    // their row runs, and a missing one cannot spoil the program's start.
    std::function<SignedDocument()> make;
    Roots roots;
    SignatureState signature;
    ChainState chain;
    std::u16string reason; // a part of the reason, when it matters
};

// Sets the signature alone: the document and the item names keep SignedDocument's defaults. The
// Valid rows therefore need those default bytes to be the ones the fixtures were signed over.
SignedDocument Signed(const std::string& fixture)
{
    SignedDocument document;
    document.signature = SignatureFixture(fixture);
    return document;
}

// For signatures that are cut, extended or made up. An empty string still counts as a signature
// that is there, and its row expects Unreadable; a SignedDocument with no signature set is the row
// that expects None.
SignedDocument WithSignature(std::string bytes)
{
    SignedDocument document;
    document.signature = std::move(bytes);
    return document;
}

// The stored document with one byte changed after signing.
SignedDocument Altered(const std::string& fixture)
{
    auto document = Signed(fixture);
    // Flips the lowest bit of the middle byte, so the length stays the same and only the digest
    // can tell. The document must not be empty, as the index would then fall on the string's
    // terminator.
    document.document[document.document.size() / 2] ^= 0x01;
    return document;
}

// A signature whose last byte, inside the signature value, was changed.
SignedDocument SignatureValueChanged(const std::string& fixture)
{
    auto document = Signed(fixture);
    // Works on DER fixtures, where the last byte is binary; in PEM or Base64 it would touch the
    // text's end instead. The document still matches its digest, so the rows expect
    // AttributesChangedText and not ContentChangedText.
    document.signature->back() ^= 0x01;
    return document;
}

// Constructed, indefinite-length SEQUENCEs inside one another, far deeper than any real structure.
std::string DeeplyNested()
{
    std::string bytes;
    // Gives 100,000 openings of two bytes each, 200,000 bytes in all, with no end marker for any
    // of them. A parser that recursed once per level without a bound could run out of stack; the
    // row expects an ordinary NotCmsText.
    for (int i = 0; i < 100000; ++i)
        bytes += "\x30\x80";
    return bytes;
}

// An unverified chain's reason must contain the name of the root that was wanted. Both names have
// to stay above Cases, which copies them while it is initialised: objects in one source file are
// initialised in the order they are defined.
const std::u16string GostRoot = u"Тестовый корневой УЦ ГОСТ";
const std::u16string RsaRoot = u"Test RSA Root";

// Rows come in groups: good signatures with various chains, changed documents or signature values,
// no signature for the document, and unreadable ones. The signer's dates are judged at the signing
// time when there is one and now otherwise, hence the separate AtSigning and Now texts. A date
// failure is expected with or without the root, so it outranks an unknown issuer.
const Case Cases[] = {
    {"GostDer", [] { return Signed("gost256.der"); }, Roots::Gost, SignatureState::Valid, ChainState::Verified, {}},
    {"GostPem", [] { return Signed("gost256.pem"); }, Roots::Gost, SignatureState::Valid, ChainState::Verified, {}},
    {"GostBase64Lines",
     [] { return Signed("gost256.b64"); },
     Roots::Gost,
     SignatureState::Valid,
     ChainState::Verified,
     {}},
    {"GostBase64OneLine",
     [] { return Signed("gost256-one-line.b64"); },
     Roots::Gost,
     SignatureState::Valid,
     ChainState::Verified,
     {}},
    {"Gost512", [] { return Signed("gost512.der"); }, Roots::Both, SignatureState::Valid, ChainState::Verified, {}},
    {"GostWithoutRoot", [] { return Signed("gost256.der"); }, Roots::None, SignatureState::Valid,
     ChainState::Unverified, GostRoot},
    {"GostPemWithOtherRoot", [] { return Signed("gost256.pem"); }, Roots::Rsa, SignatureState::Valid,
     ChainState::Unverified, GostRoot},
    {"SignatureItemInCapitals",
     [] {
         // Only the case of the item's name differs from an ordinary one, and the row expects
         // Valid, so the signature must be looked up without regard to case.
         auto document = Signed("gost256.der");
         document.signatureName = "21-02-010103.XML.SIG";
         return document;
     },
     Roots::Gost,
     SignatureState::Valid,
     ChainState::Verified,
     {}},
    {"SignerExpiredAtSigning", [] { return Signed("gost-expired.der"); }, Roots::Gost, SignatureState::Valid,
     ChainState::Failed, std::u16string(ExpiredAtSigningText)},
    {"SignerExpiredWithoutRoot", [] { return Signed("gost-expired.der"); }, Roots::None, SignatureState::Valid,
     ChainState::Failed, std::u16string(ExpiredAtSigningText)},
    {"SignerNotYetValid", [] { return Signed("gost-not-yet-valid.der"); }, Roots::Gost, SignatureState::Valid,
     ChainState::Failed, std::u16string(NotYetValidAtSigningText)},
    {"Rsa", [] { return Signed("rsa.der"); }, Roots::Rsa, SignatureState::Valid, ChainState::Verified, {}},
    {"RsaWithoutRoot", [] { return Signed("rsa.der"); }, Roots::Gost, SignatureState::Valid, ChainState::Unverified,
     RsaRoot},
    {"RsaWithoutSignedAttributes",
     [] { return Signed("rsa-no-attributes.der"); },
     Roots::Rsa,
     SignatureState::Valid,
     ChainState::Verified,
     {}},
    {"ExpiredWithoutSigningTime", [] { return Signed("expired-no-attributes.der"); }, Roots::Rsa, SignatureState::Valid,
     ChainState::Failed, std::u16string(ExpiredNowText)},
    {"ExpiredWithoutSigningTimeOrRoot", [] { return Signed("expired-no-attributes.der"); }, Roots::None,
     SignatureState::Valid, ChainState::Failed, std::u16string(ExpiredNowText)},
    {"NotYetValidWithoutSigningTime", [] { return Signed("not-yet-valid-no-attributes.der"); }, Roots::Rsa,
     SignatureState::Valid, ChainState::Failed, std::u16string(NotYetValidNowText)},
    {"Ecdsa", [] { return Signed("ecdsa.der"); }, Roots::Both, SignatureState::Valid, ChainState::Verified, {}},

    {"GostDocumentChanged", [] { return Altered("gost256.der"); }, Roots::Gost, SignatureState::Invalid,
     ChainState::NotChecked, std::u16string(ContentChangedText)},
    {"Gost512DocumentChanged", [] { return Altered("gost512.der"); }, Roots::Gost, SignatureState::Invalid,
     ChainState::NotChecked, std::u16string(ContentChangedText)},
    {"RsaDocumentChanged", [] { return Altered("rsa.der"); }, Roots::Rsa, SignatureState::Invalid,
     ChainState::NotChecked, std::u16string(ContentChangedText)},
    {"RsaWithoutAttributesDocumentChanged", [] { return Altered("rsa-no-attributes.der"); }, Roots::Rsa,
     SignatureState::Invalid, ChainState::NotChecked, std::u16string(ContentChangedText)},
    {"EcdsaDocumentChanged", [] { return Altered("ecdsa.der"); }, Roots::Rsa, SignatureState::Invalid,
     ChainState::NotChecked, std::u16string(ContentChangedText)},
    {"GostSignatureValueChanged", [] { return SignatureValueChanged("gost256.der"); }, Roots::Gost,
     SignatureState::Invalid, ChainState::NotChecked, std::u16string(AttributesChangedText)},
    {"RsaSignatureValueChanged", [] { return SignatureValueChanged("rsa.der"); }, Roots::Rsa, SignatureState::Invalid,
     ChainState::NotChecked, std::u16string(AttributesChangedText)},

    {"NoSignatureItem", [] { return SignedDocument(); }, Roots::Gost, SignatureState::None, ChainState::NotChecked, {}},
    {"SignatureOfAnotherName",
     [] {
         // The signature itself is good, but its name lacks the .xml of the document it belongs
         // to. Such an item is not paired with the document, and the result is None, not
         // Unreadable.
         auto document = Signed("gost256.der");
         document.signatureName = "21-02-010103.sig";
         return document;
     },
     Roots::Gost,
     SignatureState::None,
     ChainState::NotChecked,
     {}},

    {"Garbage", [] { return WithSignature("this is no signature at all\n"); }, Roots::Gost, SignatureState::Unreadable,
     ChainState::NotChecked, std::u16string(NotEncodedText)},
    {"Empty", [] { return WithSignature(""); }, Roots::Gost, SignatureState::Unreadable, ChainState::NotChecked,
     std::u16string(NotEncodedText)},
    {"TruncatedDer",
     [] {
         // The outer length still promises the whole structure, while half of the bytes are gone.
         auto bytes = SignatureFixture("gost256.der");
         return WithSignature(bytes.substr(0, bytes.size() / 2));
     },
     Roots::Gost, SignatureState::Unreadable, ChainState::NotChecked, std::u16string(NotCmsText)},
    {"TruncatedBase64",
     [] {
         // 600 is a multiple of four, so the cut text still decodes as Base64, to 450 bytes. The
         // failure thus comes from the structure inside and the reason is NotCmsText, not
         // NotEncodedText.
         auto bytes = SignatureFixture("gost256-one-line.b64");
         return WithSignature(bytes.substr(0, 600));
     },
     Roots::Gost, SignatureState::Unreadable, ChainState::NotChecked, std::u16string(NotCmsText)},
    {"PemWithoutEnd",
     [] {
         // Keeps the BEGIN line and the body but drops the closing marker, so the text is refused
         // as an encoding before any structure is parsed.
         auto bytes = SignatureFixture("gost256.pem");
         return WithSignature(bytes.substr(0, bytes.find("-----END")));
     },
     Roots::Gost, SignatureState::Unreadable, ChainState::NotChecked, std::u16string(NotEncodedText)},
    {"TrailingBytes", [] { return WithSignature(SignatureFixture("gost256.der") + "junk"); }, Roots::Gost,
     SignatureState::Unreadable, ChainState::NotChecked, std::u16string(TrailingDataText)},
    {"DeeplyNested", [] { return WithSignature(DeeplyNested()); }, Roots::Gost, SignatureState::Unreadable,
     ChainState::NotChecked, std::u16string(NotCmsText)},
    {"TooLarge", [] { return WithSignature(std::string(MaxSignatureBytes + 1, 'A')); }, Roots::Gost,
     SignatureState::Unreadable, ChainState::NotChecked, u"limit"},
    {"ManyCertificates", [] { return Signed("many-certificates.der"); }, Roots::Rsa, SignatureState::Unreadable,
     ChainState::NotChecked, std::u16string(TooManyCertificatesText)},
    {"NotSignedData", [] { return Signed("digested-data.der"); }, Roots::Gost, SignatureState::Unreadable,
     ChainState::NotChecked, std::u16string(NotSignedDataText)},
};

class StoredSignatureTest : public testing::TestWithParam<Case>
{
protected:
    // The two conditions are independent, so Both passes through each and adds two certificates,
    // while None adds nothing.
    void Trust(TrustStore& trust, Roots roots) const
    {
        if (roots == Roots::Gost || roots == Roots::Both)
            trust.Add(testsupport::U16(testsupport::SignatureFixtures() / "gost-ca.pem"));
        if (roots == Roots::Rsa || roots == Roots::Both)
            trust.Add(testsupport::U16(testsupport::SignatureFixtures() / "rsa-ca.pem"));
    }

    testsupport::ScratchDir scratch;
};

// Stores the row's document, fills a trust store of its own and checks. The three comparisons use
// EXPECT, so one run shows every part of the outcome that differs, each with the reason given.
TEST_P(StoredSignatureTest, GivesItsOutcome)
{
    const auto& c = GetParam();
    const auto document = testsupport::StoreSignedDocument(scratch.path(), "21 02 010103 08-02-2018", c.make());
    TrustStore trust;
    Trust(trust, c.roots);

    const auto result = CheckStoredDocument(document.u16string(), trust);

    // Compared as words because gtest has no names for the enumerators.
    EXPECT_EQ(SignatureWord(result.signature), SignatureWord(c.signature)) << platform::ToUtf8(result.reason);
    EXPECT_EQ(ChainWord(result.chain), ChainWord(c.chain)) << platform::ToUtf8(result.reason);
    // A row with {} for its reason passes here whatever the result says, since an empty string is
    // found at position 0.
    EXPECT_NE(result.reason.find(c.reason), std::u16string::npos)
        << platform::ToUtf8(result.reason) << " lacks " << platform::ToUtf8(c.reason);
    // An Invalid result must still name the signer's certificate; a missing or unreadable
    // signature has none to name.
    if (result.signature == SignatureState::Valid || result.signature == SignatureState::Invalid) {
        EXPECT_FALSE(result.signer.serial.empty());
    }
}

// The third argument names each test after its row, as in
// Signatures/StoredSignatureTest.GivesItsOutcome/GostDer, where gtest would otherwise use the
// row's index.
INSTANTIATE_TEST_SUITE_P(Signatures, StoredSignatureTest, testing::ValuesIn(Cases),
                         [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

TEST(StoredSignature, ReadsTheSignerAndTheSigningTime)
{
    testsupport::ScratchDir scratch;
    const auto document =
        testsupport::StoreSignedDocument(scratch.path(), "21 02 010103 08-02-2018", Signed("gost256.der"));
    // Left empty: the signer's details must be read even when the chain cannot be verified.
    TrustStore trust;

    const auto result = CheckStoredDocument(document.u16string(), trust);

    EXPECT_EQ(result.signer.organisation, u"Тестовый регистратор");
    EXPECT_EQ(result.signer.person, u"Иванов Иван Иванович");
    // ASSERT and not EXPECT, because the lines below dereference these three and must not run when
    // one is absent.
    ASSERT_TRUE(result.signer.notBefore && result.signer.notAfter && result.signedAt);
    EXPECT_EQ(IsoTime(*result.signer.notBefore), "2020-01-01T00:00:00Z");
    EXPECT_EQ(IsoTime(*result.signer.notAfter), "2049-12-31T00:00:00Z");
    // The fixture's exact signing time is not pinned, only that it falls strictly inside the
    // certificate's validity.
    EXPECT_GT(*result.signedAt, *result.signer.notBefore);
    EXPECT_LT(*result.signedAt, *result.signer.notAfter);
}

TEST(StoredSignature, WithoutASigningTimeSaysItWasCheckedNow)
{
    testsupport::ScratchDir scratch;
    const auto document =
        testsupport::StoreSignedDocument(scratch.path(), "21 02 010103 08-02-2018", Signed("rsa-no-attributes.der"));
    TrustStore trust;

    const auto result = CheckStoredDocument(document.u16string(), trust);

    // The signing time is carried by the signed attributes, which this fixture lacks, so there is
    // none to give and the description has to say so.
    EXPECT_FALSE(result.signedAt);
    EXPECT_NE(Describe(result).find(SigningTimeUnknownText), std::u16string::npos);
}

// The signer's texts are shown with their line break, BEL and ESC escaped, the rest as it is.
TEST(StoredSignature, CertificateTextsHaveTheirControlCharactersEscaped)
{
    testsupport::ScratchDir scratch;
    const auto document =
        testsupport::StoreSignedDocument(scratch.path(), "21 02 010103 08-02-2018", Signed("control-characters.der"));
    TrustStore trust;

    const auto result = CheckStoredDocument(document.u16string(), trust);

    // The doubled backslashes make these four visible characters, such as \x0a, in place of one
    // control character. After the escaped ESC the harmless rest, [2J, stays as it was.
    EXPECT_EQ(result.signer.organisation, u"Line one\\x0aLine two");
    EXPECT_EQ(result.signer.person, u"Bell\\x07 Esc\\x1b[2J end");
    // Covers the whole description, so it may hold no line break of its own either. The cast
    // prints the offending code as a number.
    for (const char16_t c : Describe(result))
        EXPECT_FALSE(c < 0x20 || c == 0x7f) << static_cast<int>(c);
}

// Only the .xml is written, with no .zip of the same name beside it. That is expected as
// Unreadable, unlike an archive without a signature, which gives None.
TEST(StoredSignature, WithoutItsArchiveIsUnreadable)
{
    testsupport::ScratchDir scratch;
    const auto document = scratch / "21 02 010103 08-02-2018.xml";
    testsupport::WriteText(document, "<KPT/>");
    TrustStore trust;

    const auto result = CheckStoredDocument(document.u16string(), trust);

    EXPECT_EQ(result.signature, SignatureState::Unreadable);
    EXPECT_NE(result.reason.find(NoArchiveText), std::u16string::npos);
}

} // namespace

namespace {

using landex::signature::CheckStoredDocument;
using landex::signature::SignatureState;
using landex::signature::TrustStore;
using testsupport::ZipEntry;

// An archive of several documents is stored beside each of them; the signature is the one of the item
// the stored document came from.
class SeveralDocumentsTest : public testing::Test
{
protected:
    // Writes the same two paths on each call, so a second call in one test replaces the first
    // call's files. The store is empty because only the signature state is compared here, and the
    // full result is kept for tests that also want the reason.
    SignatureState Check(const std::string& stored, const std::vector<ZipEntry>& entries)
    {
        testsupport::WriteText(scratch / "doc 08-02-2018.xml", stored);
        testsupport::WriteZip(scratch / "doc 08-02-2018.zip", entries);
        TrustStore trust;
        result = CheckStoredDocument((scratch / "doc 08-02-2018.xml").u16string(), trust);
        return result.signature;
    }

    const std::string sample = testsupport::ReadText(testsupport::SignedSample());
    const std::string signature = SignatureFixture("gost256.der");
    testsupport::ScratchDir scratch;
    landex::signature::SignatureResult result;
};

// The same archive is used twice and only the stored bytes differ. The sample matches doc.xml,
// which has a signature; <other/> matches other.xml, which has none, and must not borrow the one
// of doc.xml.
TEST_F(SeveralDocumentsTest, TheItemWithTheStoredBytesGivesTheSignature)
{
    EXPECT_EQ(Check(sample, {{"other.xml", "<other/>"}, {"doc.xml", sample}, {"doc.xml.sig", signature}}),
              SignatureState::Valid);
    EXPECT_EQ(Check("<other/>", {{"other.xml", "<other/>"}, {"doc.xml", sample}, {"doc.xml.sig", signature}}),
              SignatureState::None);
}

// The changed bytes match no item, so the choice falls back on the items that have a signature.
// With one such item the document is taken for it and found Invalid; with two there is no telling
// which, and the result is Unreadable.
TEST_F(SeveralDocumentsTest, AChangedDocumentIsTheOneSignedItem)
{
    auto changed = sample;
    changed[10] ^= 0x01;
    EXPECT_EQ(Check(changed, {{"other.xml", "<other/>"}, {"doc.xml", sample}, {"doc.xml.sig", signature}}),
              SignatureState::Invalid);
    EXPECT_EQ(
        Check(changed, {{"a.xml", "<a/>"}, {"a.xml.sig", signature}, {"doc.xml", sample}, {"doc.xml.sig", signature}}),
        SignatureState::Unreadable);
    // Reads the result of the last Check, so it has to follow the two-signature call directly.
    EXPECT_EQ(result.reason, landex::signature::AmbiguousDocumentText);
}

// The folders, the extension in either case, the date and a copy's counter fall away, and the
// spaces left become colons: "21 02 010103 12 08-02-2018 (2).xml" gives 21:02:010103:12. A name
// without a date is converted the same way.
TEST(DocumentNumber, ComesFromTheStoredName)
{
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"/b/21/21 02/21 02 010103/21 02 010103 08-02-2018.xml", u"21:02:010103"},
        {u"/b/21 02 010103 12 08-02-2018 (2).xml", u"21:02:010103:12"},
        {u"/b/36 20 0000000 ЗУ1 20-03-2015.XML", u"36:20:0000000:ЗУ1"},
        {u"/b/odd name.xml", u"odd:name"},
    };
    for (const auto& [path, number] : cases)
        EXPECT_EQ(landex::app::DocumentNumber(path), number) << platform::ToUtf8(path);
}

} // namespace
