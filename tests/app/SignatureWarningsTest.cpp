// The documents an export's rows stand for, checked before they go out.
#include "app/SignatureWarnings.h"
#include "SignedDocument.h"
#include "app/signature/TrustStore.h"

#include <gtest/gtest.h>

namespace {

// A stored document changed after signing, kept under the letter case of its archive item.
class FailingSignatureOfARow : public testing::TestWithParam<const char*>
{
};

TEST_P(FailingSignatureOfARow, IsFoundFromTheArchiveBesideTheDocument)
{
    testsupport::ScratchDir scratch;
    testsupport::SignedDocument altered;
    altered.signature = testsupport::SignatureFixture("gost256.der");
    altered.document[altered.document.size() / 2] ^= 0x01;
    const std::string stem = "21 02 010103 08-02-2018";
    const auto stored = testsupport::StoreSignedDocument(scratch.path(), stem, altered);
    const auto document = scratch.path() / (stem + GetParam());
    std::filesystem::rename(stored, document);
    landex::signature::TrustStore trust;
    trust.Add(testsupport::U16(testsupport::SignatureFixtures() / "gost-ca.pem"));

    const auto failing = landex::app::FailingSignatures({testsupport::U16(scratch.path() / (stem + ".zip"))}, trust);

    ASSERT_EQ(failing.size(), 1u);
    EXPECT_EQ(failing[0].document, testsupport::U16(document));
}

INSTANTIATE_TEST_SUITE_P(Spellings, FailingSignatureOfARow, testing::Values(".xml", ".XML"));

} // namespace
