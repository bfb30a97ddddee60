// «Реестр…»: the register of the chosen rows' documents, written on the worker into the file the dialog names.
#include "TestSupport.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "frontend/Texts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <optional>

// Runs the register command through a whole window against a base that holds one document. A test
// chooses the block's row, queues the answer the file dialog will get, triggers the action and
// waits for the worker before it looks at the file, the log and the message. Dialogs and messages
// are read from the shared RecordedDialogs(), so an answer has to be queued before the trigger: an
// empty queue counts as a cancelled dialog.
class RegisterTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;

    // Valid only between init() and cleanup(), as it dereferences the optional without a check.
    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    std::vector<TShownMessage>& Messages() { return RecordedDialogs().Messages; }

    // The block's folder row of the plan stored under it.
    void ChooseBlock()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("21:02"));
        auto& list = F().Control<TCheckListView>("CheckSearchFile");
        TWindowFixture::SetCurrentRow(list, TWindowFixture::RowOf(list, QStringLiteral("21 02 010103")));
    }

private slots:
    void init()
    {
        // A new window for each test. The document is added before Open(), so the window starts on
        // a base that already holds it.
        fixture.emplace();
        F().AddFile("21/21 02/21 02 010103/21 02 010103 08-02-2018.xml",
                    testsupport::ReadText(std::filesystem::path(LANDEX_TEST_DATA_DIR) / "samples" /
                                          "kpt_v10_Niakr1s-21-02-010103.xml"));
        F().Open();
    }
    void cleanup() { fixture.reset(); }

    void WritesTheRegisterOfTheChosenRows()
    {
        auto& command = F().Control<QAction>("actRegister");
        QCOMPARE(command.text(), QString::fromUtf16(landex::frontend::RegisterActionText));
        QVERIFY(F().Control<QMenu>("MenuUpload").actions().contains(&command));
        ChooseBlock();
        const auto file = F().Target() / "register.xlsx";
        std::filesystem::create_directories(F().Target());
        RecordedDialogs().Answers << QStringList{QString::fromStdString(file.string())};
        command.trigger();
        // Checked before the wait: trigger() returns while the work still goes on, and the command
        // has to be locked for that time.
        QVERIFY(!command.isEnabled());
        F().window->WaitForWork();
        QVERIFY(command.isEnabled());
        QCOMPARE(RecordedDialogs().Dialogs, QStringList{QStringLiteral("RegisterDialog")});
        QVERIFY(std::filesystem::exists(file));
        const auto summary =
            QStringLiteral("Реестр записан: %1, документов: 1, строк: 11.").arg(QString::fromStdString(file.string()));
        QCOMPARE(F().Control<QPlainTextEdit>("MemoInf").toPlainText(), summary);
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages().front().Text, summary);
        QCOMPARE(Messages().front().Kind, TMessageKind::Information);
    }

    void PerRightWithoutPersonsAsCsv()
    {
        F().Control<QAction>("actRegisterPerRight").setChecked(true);
        F().Control<QAction>("actRegisterNoPersons").setChecked(true);
        ChooseBlock();
        const auto file = F().Target() / "register.csv";
        std::filesystem::create_directories(F().Target());
        RecordedDialogs().Answers << QStringList{QString::fromStdString(file.string())};
        F().Control<QAction>("actRegister").trigger();
        F().window->WaitForWork();
        // The three bytes are the UTF-8 byte order mark, by which spreadsheet programs recognise
        // the encoding.
        QVERIFY(testsupport::ReadText(file).starts_with("\xEF\xBB\xBF"));
    }

    void ACancelledDialogWritesNothing()
    {
        // No answer is queued, which is the cancel. The wait stays, so that work started in spite
        // of it would have ended before the checks.
        ChooseBlock();
        F().Control<QAction>("actRegister").trigger();
        F().window->WaitForWork();
        QCOMPARE(RecordedDialogs().Dialogs, QStringList{QStringLiteral("RegisterDialog")});
        QVERIFY(Messages().empty());
        QVERIFY(TWindowFixture::FilesIn(F().Target()).isEmpty());
    }
};

LANDEX_WINDOW_TEST_MAIN(RegisterTest)
#include "RegisterTest.moc"
