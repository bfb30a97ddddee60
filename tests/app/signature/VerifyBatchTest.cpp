/*
 * Checks batch signature verification and the folder listing that feeds it. The fixture stores
 * three documents in a fixed order, and VerifyDocuments must return results in that order, report
 * progress before each one and add up a tally. A second test sets the cancel flag from a callback
 * and expects the batch to end early with what it has. The last test needs no fixture: it makes
 * one folder fail to open and expects DocumentsOf to name it and still list the rest.
 */
#include "app/signature/VerifyBatch.h"
#include "SignedDocument.h"
#include "SystemCallFaults.h"
#include "app/signature/StoredDocuments.h"
#include "app/signature/TrustStore.h"

#include <gtest/gtest.h>

namespace {

using namespace landex::signature;

class VerifyBatchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        testsupport::SignedDocument good;
        good.signature = testsupport::SignatureFixture("gost256.der");
        auto altered = good;
        // Flips one bit after the copy, so the signature still belongs to the unaltered bytes and
        // must come out as Invalid.
        altered.document[7] ^= 0x01;
        // The tests go by position: index 0 is valid, 1 is altered and 2 carries no signature.
        for (const auto& [stem, document] : {std::pair{"a 01-01-2018", good}, std::pair{"b 01-01-2018", altered},
                                             std::pair{"c 01-01-2018", testsupport::SignedDocument()}})
            documents.push_back(testsupport::StoreSignedDocument(scratch.path(), stem, document).u16string());
    }

    testsupport::ScratchDir scratch;
    std::vector<std::u16string> documents;
    TrustStore trust;
};

TEST_F(VerifyBatchTest, GivesAResultPerDocumentAndTheTotals)
{
    std::vector<std::size_t> shown;
    VerifyCallbacks callbacks;
    callbacks.progress = [&](std::size_t done, std::size_t total, const std::u16string& document) {
        EXPECT_EQ(total, 3u);
        // done counts the documents already finished, so it is also the index of the one about to
        // be checked: 0, 1, 2.
        EXPECT_EQ(document, documents[done]);
        shown.push_back(done);
    };

    const auto batch = VerifyDocuments(documents, trust, callbacks);

    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2}));
    ASSERT_EQ(batch.documents.size(), 3u);
    EXPECT_EQ(batch.documents[1].result.signature, SignatureState::Invalid);
    EXPECT_EQ(batch.tally.checked, 3u);
    EXPECT_EQ(batch.tally.valid, 1u);
    EXPECT_EQ(batch.tally.invalid, 1u);
    EXPECT_EQ(batch.tally.none, 1u);
    EXPECT_FALSE(batch.tally.AllValid());
    EXPECT_FALSE(batch.cancelled);
}

TEST_F(VerifyBatchTest, ACancelStopsBeforeTheNextDocument)
{
    std::atomic<bool> cancel = false;
    VerifyCallbacks callbacks;
    callbacks.cancel = &cancel;
    // Set once the first document is done, so the two that remain must not be checked.
    callbacks.documentDone = [&](const DocumentSignature&) { cancel = true; };

    const auto batch = VerifyDocuments(documents, trust, callbacks);

    EXPECT_TRUE(batch.cancelled);
    ASSERT_EQ(batch.documents.size(), 1u);
    EXPECT_EQ(batch.documents[0].result.signature, SignatureState::Valid);
}

} // namespace

namespace {

// A folder that cannot be opened (a root-owned lost+found, one removed meanwhile) is named and passed over;
// the documents of every other folder are still checked.
TEST(StoredDocuments, AnUnreadableFolderIsNamedAndPassedOver)
{
    testsupport::ScratchDir scratch;
    for (const auto* folder : {"lost+found", "21/21 02/21 02 010103", "21/21 03/21 03 000001"})
        testsupport::WriteText(scratch / folder / "21 02 010103 08-02-2018.xml", "<KPT/>");
    for (const int error : {EACCES, ENOENT}) {
        // Has to exist before DocumentsOf runs; each pass makes its own fault with the next error
        // code.
        const testsupport::SystemCallFaults fault(scratch / "lost+found", testsupport::FailingCall::OpenFolder, error);
        std::vector<std::u16string> passedOver;

        const auto documents = landex::signature::DocumentsOf({scratch.u16()}, &passedOver);

        // Three files were written, less the one in the folder that fails to open.
        EXPECT_EQ(documents.size(), 2u) << error;
        EXPECT_EQ(passedOver, std::vector<std::u16string>{testsupport::U16(scratch / "lost+found")});
    }
}

} // namespace
