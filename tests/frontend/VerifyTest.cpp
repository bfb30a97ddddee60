// «Проверить подпись»: the signatures of the chosen rows' documents, checked on the worker.
#include "SignedDocument.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "app/Texts.h"
#include "app/signature/SignatureTexts.h"
#include "frontend/Texts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace {

// Checks signatures through the window in three ways: by the verify command, on import and before
// an export. init() stores two documents in this one folder, one that matches its signature and
// one with a single bit changed, and the tests choose one or both by the search text and the row.
// The work runs on the worker, so results are read after WaitForWork(); what the user would have
// seen is read from RecordedDialogs(), where messages and questions add up within a test.
constexpr char Block[] = "21/21 02/21 02 010103";

} // namespace

class VerifyTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;

    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    std::vector<TShownMessage>& Messages() { return RecordedDialogs().Messages; }
    // Built from pointer and length, so it does not depend on a zero at the end of the text.
    static QString Invalid()
    {
        return QString::fromUtf16(landex::signature::InvalidText.data(), landex::signature::InvalidText.size());
    }

    // Files the document and, under the same stem, an archive with the signed sample and its
    // signature. The archive gets the unchanged sample even when the document was altered, so the
    // .xml alone makes the difference between the two verdicts. The signature has to be set before
    // the call, as it is dereferenced unchecked.
    void Store(const std::string& stem, const testsupport::SignedDocument& document)
    {
        F().AddFile(std::string(Block) + "/" + stem + ".xml", document.document);
        F().AddFile(std::string(Block) + "/" + stem + ".zip",
                    testsupport::ZipBytes({{document.itemName, testsupport::ReadText(testsupport::SignedSample())},
                                           {document.signatureName, *document.signature}}));
    }

private slots:
    void init()
    {
        fixture.emplace();
        testsupport::SignedDocument good;
        good.signature = testsupport::SignatureFixture("gost256.der");
        auto altered = good;
        // Flips the lowest bit of one byte: the length stays the same and only the content no
        // longer fits the signature. The copy is made first, so the good document is untouched.
        altered.document[50] ^= 0x01;
        // The stems differ only in the date. The tests rely on these names: the log is expected to
        // list 01-02-2018 before 02-02-2018.
        Store("21 02 010103 01-02-2018", good);
        Store("21 02 010103 02-02-2018", altered);
        F().Open();
    }
    void cleanup() { fixture.reset(); }

    void ChecksTheChosenRowsAndSumsUp()
    {
        auto& command = F().Control<QAction>("actVerify");
        QCOMPARE(command.text(), QString::fromUtf16(landex::frontend::VerifyActionText));
        QVERIFY(F().Control<QMenu>("MenuUpload").actions().contains(&command));
        // The block's folder row stands for both documents in it.
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("21:02"));
        TWindowFixture::SetCurrentRow(
            F().Control<TCheckListView>("CheckSearchFile"),
            TWindowFixture::RowOf(F().Control<TCheckListView>("CheckSearchFile"), QStringLiteral("21 02 010103")));
        // The page's own button runs the rows' command; while it runs, neither can start another.
        QTest::mouseClick(&F().Control<QPushButton>("btnVerify"), Qt::LeftButton);
        // Looked at before the wait, so the lock has to be in place by the time the click returns,
        // not when the worker gets going.
        QVERIFY(!F().Control<QPushButton>("btnVerify").isEnabled());
        QVERIFY(!command.isEnabled());
        QCOMPARE(F().Control<QPushButton>("btnVerifyMask").text(), command.text());
        F().window->WaitForWork();
        QVERIFY(F().Control<QPushButton>("btnVerify").isEnabled());

        // One line for each document and none empty at the end. The log is parted by a bare
        // newline, while the closing message below uses CR LF.
        const auto lines = F().Control<QPlainTextEdit>("MemoInf").toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 2);
        // The signature holds, but with no root set its certificate cannot be confirmed, hence
        // this text and the 0 confirmed in the summary below.
        QVERIFY(lines[0].startsWith(QStringLiteral("21 02 010103 01-02-2018.xml: ") +
                                    QString::fromUtf16(landex::signature::ValidUnverifiedText.data(),
                                                       landex::signature::ValidUnverifiedText.size())));
        QVERIFY(lines[1].startsWith(
            QStringLiteral("21 02 010103 02-02-2018.xml: ") +
            QString::fromUtf16(landex::signature::InvalidText.data(), landex::signature::InvalidText.size())));
        // A signature that does not hold makes the closing message a warning naming the document.
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages().front().Kind, TMessageKind::Warning);
        const auto shown = Messages().front().Text.split(QStringLiteral("\r\n"));
        // The summary, the one document whose signature does not hold, and the hint about roots.
        // The good document gets no line of its own here.
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown[0], QStringLiteral("Проверено документов: 2, подпись верна: 1 (сертификат подтверждён: 0), "
                                          "не верна: 1, без подписи: 0, не прочитана: 0. Подпись не верна у "
                                          "документов: 1."));
        QVERIFY(shown[1].startsWith(QStringLiteral("21 02 010103 02-02-2018.xml — ") + Invalid()));
        // No root is set, so the chain could not be confirmed: the message says how to set them.
        QCOMPARE(shown[2], QString::fromUtf16(landex::app::NoRootsText));
    }

    // The way to set roots is told only while none is set; a root, even one not of this chain, ends it.
    void TellsHowToSetRootsOnlyWhileNoneIsSet_data()
    {
        // The second column says whether the hint is expected in the closing message.
        QTest::addColumn<QString>("roots");
        QTest::addColumn<bool>("told");
        QTest::newRow("none set") << QString() << true;
        QTest::newRow("another chain's root") << QStringLiteral("rsa-ca.pem") << false;
        QTest::newRow("this chain's root") << QStringLiteral("gost-ca.pem") << false;
    }
    void TellsHowToSetRootsOnlyWhileNoneIsSet()
    {
        QFETCH(QString, roots);
        QFETCH(bool, told);
        // The window is already open when the root is written, so the rows with a root pass only
        // if the settings file is read again after opening. The row without one leaves the file as
        // init() made it.
        if (!roots.isEmpty())
            testsupport::WriteText(F().Program() / "Landex.ini",
                                   testsupport::ReadText(F().Program() / "Landex.ini") + "CACertificates=" +
                                       (testsupport::SignatureFixtures() / roots.toStdString()).string() + "\n");
        // The full block number lists the documents themselves, while the shorter 21:02 used above
        // gives the block's folder row. The next lines need a document's row.
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("21:02:010103"));
        auto& list = F().Control<TCheckListView>("CheckSearchFile");
        // The good document alone is chosen, so the altered one has no part in the message.
        TWindowFixture::SetCurrentRow(list, TWindowFixture::RowOf(list, QStringLiteral("21 02 010103 01-02-2018.xml")));
        F().Control<QAction>("actVerify").trigger();
        F().window->WaitForWork();
        QCOMPARE(Messages().size(), size_t(1));
        // Compared with the expected value rather than just verified, so a hint shown when it
        // should not be fails as well.
        QCOMPARE(Messages().front().Text.contains(QString::fromUtf16(landex::app::NoRootsText)), told);
    }

    // Where every signature holds, the closing message stays the information it was.
    void ACheckWhereAllHoldEndsInInformation()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("21:02:010103"));
        auto& list = F().Control<TCheckListView>("CheckSearchFile");
        TWindowFixture::SetCurrentRow(list, TWindowFixture::RowOf(list, QStringLiteral("21 02 010103 01-02-2018.xml")));
        F().Control<QAction>("actVerify").trigger();
        F().window->WaitForWork();
        QCOMPARE(Messages().size(), size_t(1));
        // No root is set here either, so an unconfirmed certificate alone does not turn the
        // message into a warning.
        QCOMPARE(Messages().front().Kind, TMessageKind::Information);
    }

    // An import that files a document changed after signing ends in a warning naming it; one whose every
    // signature holds ends in the success dialog.
    void AnImportWithASignatureThatDoesNotHoldEndsInAWarning()
    {
        const auto sample = testsupport::ReadText(testsupport::SignedSample());
        auto altered = sample;
        // The signature below was made for the unchanged sample, so this one bit is enough to
        // break it.
        altered[100] ^= 0x01;
        const auto signature = testsupport::SignatureFixture("gost256.der");
        const auto alteredArchive = F().scratch / "altered.zip";
        const auto goodArchive = F().scratch / "good.zip";
        testsupport::WriteZip(alteredArchive, {{"doc.xml", altered}, {"doc.xml.sig", signature}});
        testsupport::WriteZip(goodArchive, {{"doc.xml", sample}, {"doc.xml.sig", signature}});

        // The good archive goes first on purpose: it takes the plain name of its block and date,
        // and the altered one is then filed beside it with (2) in its name, which the last check
        // expects.
        RecordedDialogs().Answers << QStringList{QString::fromStdString(goodArchive.string())};
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        F().window->WaitForWork();
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages().back().Kind, TMessageKind::Information);
        QVERIFY(Messages().back().Text.startsWith(QString::fromUtf16(landex::frontend::ImportDoneText)));

        RecordedDialogs().Answers << QStringList{QString::fromStdString(alteredArchive.string())};
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        F().window->WaitForWork();
        // The message of the first import is still in the record, so the count is 2 and back() is
        // the new one.
        QCOMPARE(Messages().size(), size_t(2));
        QCOMPARE(Messages().back().Kind, TMessageKind::Warning);
        // The first line is the closing text with the number of such documents at its end, the
        // second names the document.
        const auto lines = Messages().back().Text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].endsWith(QStringLiteral(" Подпись не верна у документов: 1.")));
        QVERIFY(lines[1].startsWith(QStringLiteral("21 02 010103 08-02-2018 (2).xml — ") + Invalid()));
    }

    // Exporting a document whose signature does not hold asks first; No exports nothing and asks for no folder.
    void ExportingADocumentWhoseSignatureDoesNotHoldAsks()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("21:02:010103"));
        F().Control<QAction>("N1").trigger();
        const auto target = F().scratch / "client";
        // Made beforehand, because is_empty() throws for a folder that does not exist.
        std::filesystem::create_directories(target);
        // An empty queue would answer No as well; queuing it makes the answer of this first try
        // plain to see.
        RecordedDialogs().AskAnswers << false;
        QTest::mouseClick(&F().Control<QPushButton>("btnUpload"), Qt::LeftButton);
        F().window->WaitForWork();
        // One question stands for the whole export, and it names the altered document but not the
        // good one.
        QCOMPARE(RecordedDialogs().Questions.size(), 1);
        QVERIFY(
            RecordedDialogs().Questions.front().contains(QStringLiteral("21 02 010103 02-02-2018.xml — ") + Invalid()));
        QVERIFY(!RecordedDialogs().Questions.front().contains(QStringLiteral("01-02-2018")));
        // The question comes before the folder dialog, so after a No that dialog must not have
        // been opened.
        QVERIFY(!RecordedDialogs().Dialogs.contains(QStringLiteral("fodlg")));
        QVERIFY(std::filesystem::is_empty(target));

        // The second try needs both answers queued before the click: Yes to the question, then the
        // folder. The choice of documents made above still holds.
        RecordedDialogs().AskAnswers << true;
        RecordedDialogs().Answers << QStringList{QString::fromStdString(target.string())};
        QTest::mouseClick(&F().Control<QPushButton>("btnUpload"), Qt::LeftButton);
        F().window->WaitForWork();
        QCOMPARE(RecordedDialogs().Questions.size(), 2);
        // After a Yes the altered document is exported too, not left out.
        QVERIFY(std::filesystem::exists(target / "21 02 010103 02-02-2018.xml"));
    }

    // The export's signature check runs on the worker: nothing is asked while it runs, and «Отмена» ends the
    // export there, asking nothing and exporting nothing.
    void TheExportsSignatureCheckRunsOnTheWorkerAndCanBeCancelled()
    {
        // No answer is queued, so a question or folder dialog would be recorded and answered as
        // refused or cancelled; the checks below look for such records.
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("21:02:010103"));
        F().Control<QAction>("N1").trigger();
        QTest::mouseClick(&F().Control<QPushButton>("btnUpload"), Qt::LeftButton);
        QVERIFY(F().window->IsWorking());
        QVERIFY(RecordedDialogs().Questions.isEmpty());
        QTest::mouseClick(&F().Control<QPushButton>("btnCancel"), Qt::LeftButton);
        // Needed after the cancel too: the worker has to come to its end before it is certain that
        // nothing more is asked or shown.
        F().window->WaitForWork();
        QVERIFY(RecordedDialogs().Questions.isEmpty());
        QVERIFY(!RecordedDialogs().Dialogs.contains(QStringLiteral("fodlg")));
        // A cancelled export ends quietly, without a closing message.
        QVERIFY(Messages().empty());
    }
};

LANDEX_WINDOW_TEST_MAIN(VerifyTest)
#include "VerifyTest.moc"
