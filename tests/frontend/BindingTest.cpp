// The window when the engine cannot be bound: built twice, beside no library and beside a module that
// lacks the factory; either way the window opens, says why, and offers no command that needs the engine.
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "app/Binding.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <optional>

// Runs the window without a bound engine and checks what remains usable. Around each test function
// Qt Test calls init, which builds a scratch base holding folder 36 and opens the window on it,
// and cleanup, which destroys both. The tests read the messages and dialogs kept in the shared
// RecordedDialogs, then look at the controls by object name. One source serves two builds:
// LANDEX_EXPECT_MISSING_EXPORT selects which failure the first test expects.
class BindingTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;

private slots:
    void init()
    {
        fixture.emplace();
        fixture->AddFolder("36");
        fixture->Open();
    }
    void cleanup() { fixture.reset(); }

    void theWindowOpensAndSaysWhy()
    {
        const auto& messages = RecordedDialogs().Messages;
        QCOMPARE(messages.size(), size_t(1));
#ifdef LANDEX_EXPECT_MISSING_EXPORT
        // A module without the factory gives an error with a fixed text, while a library that is
        // not there gives a warning that also carries the loader's own reason.
        QCOMPARE(messages.front().Kind, TMessageKind::Error);
        QCOMPARE(messages.front().Text, QString::fromUtf16(landex::app::MissingFactoryText));
#else
        QCOMPARE(messages.front().Kind, TMessageKind::Warning);
        QVERIFY(messages.front().Text.startsWith(QStringLiteral("Не удалось загрузить библиотеку LandexStore.so")));
        QVERIFY2(messages.front().Text.contains(QStringLiteral("cannot open shared object file")),
                 qPrintable(messages.front().Text));
        QCOMPARE(fixture->Control<QPlainTextEdit>("MemoInf").toPlainText(), messages.front().Text);
#endif
        QVERIFY(fixture->window->isVisible());
        QCOMPARE(TWindowFixture::Count(fixture->Control<TCheckListView>("CheckSearchFile")), 0);
    }

    void everyCommandThatNeedsTheEngineIsDisabled()
    {
        for (const char* name : {"EdtSearch", "spbtnBack", "MemoMask", "spbtnSearch", "btnUpload", "btnUploadMask",
                                 "BtnBaseDir", "EdtContent", "cmbContentField", "btnContentSearch"})
            QVERIFY2(!fixture->Control<QWidget>(name).isEnabled(), name);
        for (const char* name : {"actDoFind", "actDoFindMask", "N3", "N4"})
            QVERIFY2(!fixture->Control<QAction>(name).isEnabled(), name);
        // These two stay enabled, so triggering them in the next test does run their handlers
        // without an engine.
        for (const char* name : {"N1", "N2"})
            QVERIFY2(fixture->Control<QAction>(name).isEnabled(), name);
    }

    // Nothing reaches the empty engine reference: no error box, no dialog.
    void usingTheWindowTouchesNoEngine()
    {
        RecordedDialogs().Reset();
        RecordedDialogs().Answers << QStringList{QString::fromStdString(fixture->Target().string())};
        for (const char* name : {"spbtnBack", "spbtnSearch", "btnUpload", "btnUploadMask", "BtnBaseDir"})
            QTest::mouseClick(&fixture->Control<QAbstractButton>(name), Qt::LeftButton);
        for (const char* name : {"N1", "N2", "N3", "N4"})
            fixture->Control<QAction>(name).trigger();
        auto& pages = fixture->Control<QTabWidget>("PageControl1");
        // Page 0 comes last because a tab widget reports nothing when its current page is set
        // again; in this order each step is a real change.
        for (int page : {1, 2, 3, 0})
            pages.setCurrentIndex(page);
        QVERIFY(RecordedDialogs().Messages.empty());
        QVERIFY(RecordedDialogs().Dialogs.isEmpty());
    }
};

LANDEX_WINDOW_TEST_MAIN(BindingTest)
#include "BindingTest.moc"
