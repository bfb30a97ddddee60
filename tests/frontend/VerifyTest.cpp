// «Проверить подпись»: the signatures of the chosen rows' documents, checked on the worker.
#include "SignedDocument.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "app/signature/SignatureTexts.h"
#include "frontend/Texts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>

#include <optional>

namespace {

constexpr char Block[] = "21/21 02/21 02 010103";

} // namespace

class VerifyTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;

    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    std::vector<TShownMessage>& Messages() { return RecordedDialogs().Messages; }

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
        altered.document[50] ^= 0x01;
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
        QVERIFY(!F().Control<QPushButton>("btnVerify").isEnabled());
        QVERIFY(!command.isEnabled());
        QCOMPARE(F().Control<QPushButton>("btnVerifyMask").text(), command.text());
        F().window->WaitForWork();
        QVERIFY(F().Control<QPushButton>("btnVerify").isEnabled());

        const auto lines = F().Control<QPlainTextEdit>("MemoInf").toPlainText().split(u'\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith(QStringLiteral("21 02 010103 01-02-2018.xml: ") +
                                    QString::fromUtf16(landex::signature::ValidUnverifiedText.data(),
                                                       landex::signature::ValidUnverifiedText.size())));
        QVERIFY(lines[1].startsWith(
            QStringLiteral("21 02 010103 02-02-2018.xml: ") +
            QString::fromUtf16(landex::signature::InvalidText.data(), landex::signature::InvalidText.size())));
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages().front().Text, QStringLiteral("Проверено документов: 2, подпись верна: 1 (сертификат "
                                                         "подтверждён: 0), не верна: 1, без подписи: 0, не "
                                                         "прочитана: 0."));
    }
};

LANDEX_WINDOW_TEST_MAIN(VerifyTest)
#include "VerifyTest.moc"
