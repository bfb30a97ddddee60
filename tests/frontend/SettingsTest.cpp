// «Настройки…»: the dialog shows the settings the programs read and its «OK» writes them to the same file.
#include "SignedDocument.h"
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "app/Texts.h"
#include "app/signature/SignatureTexts.h"
#include "frontend/SettingsDialog.h"
#include "frontend/Texts.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <optional>

namespace {

// Opens the settings dialog with the window's own button, changes its fields and compares
// Landex.ini before and after. init() writes the starting settings before the window opens: one
// relative root and 45 days. The tests then work on the dialog's public widgets, answer its file
// dialogs from the queue in RecordedDialogs() and close it with Press(). What was stored is judged
// by the text of the file, which Ini() reads anew at each call.
QString Path(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

class SettingsTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;

    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    std::string Ini() const { return testsupport::ReadText(F().Program() / "Landex.ini"); }

    // The search for the dialog follows the click directly, so the dialog has to be shown without
    // blocking: one that ran its own event loop inside the click would never let the test go on.
    // The reference stays usable after the dialog is closed only until its deletion is carried
    // out.
    TSettingsDialog& OpenSettings()
    {
        QTest::mouseClick(&F().Control<QPushButton>("btnSettings"), Qt::LeftButton);
        // One closed before may still wait for its deletion.
        for (auto* dialog : F().window->findChildren<TSettingsDialog*>(QStringLiteral("SettingsDialog")))
            if (dialog->isVisible())
                return *dialog;
        // Ends the process, so no value has to be returned after it.
        qFatal("the settings dialog was not shown");
    }
    static void Press(TSettingsDialog& dialog, QDialogButtonBox::StandardButton which)
    {
        // Takes the first button box found in the dialog; a second one would make this lookup
        // ambiguous. The button asked for has to exist in the box, since button() gives null
        // otherwise.
        QTest::mouseClick(dialog.findChild<QDialogButtonBox*>()->button(which), Qt::LeftButton);
    }
    static QStringList Roots(const TSettingsDialog& dialog)
    {
        QStringList roots;
        for (int row = 0; row < dialog.lstRoots->count(); ++row)
            roots << dialog.lstRoots->item(row)->text();
        return roots;
    }

private slots:
    void init()
    {
        fixture.emplace();
        std::filesystem::create_directories(F().Program() / "roots");
        // This root lies in the program folder and is named relative to it in the file; the other
        // one, copied to the scratch folder, is chosen by its full path. So both ways of writing a
        // root are covered.
        std::filesystem::copy_file(testsupport::SignatureFixtures() / "gost-ca.pem",
                                   F().Program() / "roots" / "gost-ca.pem");
        std::filesystem::copy_file(testsupport::SignatureFixtures() / "rsa-ca.pem", F().scratch / "rsa-ca.pem");
        // Added behind the text the fixture wrote, which therefore has to end with a line break,
        // or the first key would run into the line before it.
        testsupport::WriteText(F().Program() / "Landex.ini",
                               Ini() + "CACertificates=roots/gost-ca.pem\nStaleAfterDays=45\n");
        F().Open();
    }
    void cleanup() { fixture.reset(); }

    // What it shows is what the file holds (a relative root as written); «OK» writes every change there, and a
    // new base folder is the window's base at once.
    void ShowsAndWritesTheSettings()
    {
        QCOMPARE(F().Control<QPushButton>("btnSettings").text(),
                 QString::fromUtf16(landex::frontend::SettingsButtonText));
        auto& dialog = OpenSettings();
        QCOMPARE(dialog.windowTitle(), QString::fromUtf16(landex::frontend::SettingsTitleText));
        QCOMPARE(dialog.edtBaseFolder->text(), Path(F().Base()));
        QCOMPARE(Roots(dialog), QStringList{QStringLiteral("roots/gost-ca.pem")});
        QCOMPARE(dialog.spnStaleAfterDays->value(), 45);

        // The blank in the folder's name is meant to stay: the path is expected in the file as it
        // is, without quotes.
        const auto otherBase = F().scratch / "other base";
        std::filesystem::create_directories(otherBase);
        // The answers are taken in the order of the three clicks below: the base folder, the root
        // file, the root folder. Changing the order of the clicks means changing the order here.
        RecordedDialogs().Answers << QStringList{Path(otherBase)} << QStringList{Path(F().scratch / "rsa-ca.pem")}
                                  << QStringList{Path(F().Program() / "roots")};
        QTest::mouseClick(dialog.btnChooseBase, Qt::LeftButton);
        QTest::mouseClick(dialog.btnAddRootFiles, Qt::LeftButton);
        QTest::mouseClick(dialog.btnAddRootFolder, Qt::LeftButton);
        QCOMPARE(RecordedDialogs().Dialogs,
                 (QStringList{QStringLiteral("SettingsBaseDialog"), QStringLiteral("RootFilesDialog"),
                              QStringLiteral("RootFolderDialog")}));
        // The relative root is taken off; a path chosen twice is listed once.
        dialog.lstRoots->item(0)->setSelected(true);
        // The list held the relative root, rsa-ca.pem and the roots folder. Without the first, two
        // are left, and choosing rsa-ca.pem again must leave it at two.
        QTest::mouseClick(dialog.btnRemoveRoot, Qt::LeftButton);
        RecordedDialogs().Answers << QStringList{Path(F().scratch / "rsa-ca.pem")};
        QTest::mouseClick(dialog.btnAddRootFiles, Qt::LeftButton);
        dialog.spnStaleAfterDays->setValue(90);
        Press(dialog, QDialogButtonBox::Ok);

        QVERIFY(RecordedDialogs().Messages.empty());
        QVERIFY(!dialog.isVisible());
        const auto ini = Ini();
        // The line break at the end belongs to the check: it proves that the value stops after two
        // roots, in the order they were added, with neither the removed root nor a repeated one
        // behind them.
        QVERIFY(ini.find("CACertificates=" + (F().scratch / "rsa-ca.pem").string() + ";" +
                         (F().Program() / "roots").string() + "\n") != std::string::npos);
        QVERIFY(ini.find("StaleAfterDays=90\n") != std::string::npos);
        QVERIFY(ini.find("Directory=" + otherBase.string() + "\n") != std::string::npos);
        QVERIFY(F().Control<QLabel>("lblBaseDir").text().endsWith(Path(otherBase)));
    }

    // «Отмена» writes nothing, and neither does an «OK» whose root cannot be used: the dialog then stays open
    // with the reason.
    void WritesNothingUnlessEveryRootCanBeUsed_data()
    {
        // The root is a path below the scratch folder, and the reason is a part of the message,
        // not the whole of it.
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("reason");
        // Paths under the scratch folder, made by the test.
        QTest::newRow("missing") << QStringLiteral("no such.pem")
                                 << QString::fromUtf16(landex::signature::CaMissingText.data(),
                                                       landex::signature::CaMissingText.size());
        // A file that exists but holds no certificate, so the failure comes from its content and
        // not from a missing path.
        QTest::newRow("no certificate") << QStringLiteral("program/Landex.ini")
                                        << QString::fromUtf16(landex::signature::CaUnreadableText.data(),
                                                              landex::signature::CaUnreadableText.size());
        // The semicolon parts the roots in the file, so a path with one inside would be read back
        // as two roots. The file behind this row is a copy of a usable certificate: its name alone
        // is the reason.
        QTest::newRow("separator") << QStringLiteral("a;b.pem") << QStringLiteral("содержит «;»");
    }
    void WritesNothingUnlessEveryRootCanBeUsed()
    {
        QFETCH(QString, root);
        QFETCH(QString, reason);
        const auto before = Ini();
        auto& cancelled = OpenSettings();
        // 7 differs from the stored 45, so a write in spite of the cancel would show in the file.
        cancelled.spnStaleAfterDays->setValue(7);
        Press(cancelled, QDialogButtonBox::Cancel);
        QCOMPARE(Ini(), before);

        auto& dialog = OpenSettings();
        dialog.spnStaleAfterDays->setValue(7);
        std::filesystem::copy_file(F().scratch / "rsa-ca.pem", F().scratch / "a;b.pem");
        // The usable root from init() stays in the list beside the bad one. One bad root has to
        // hold back the whole write, the changed number of days included.
        RecordedDialogs().Answers << QStringList{Path(F().scratch / root.toStdString())};
        QTest::mouseClick(dialog.btnAddRootFiles, Qt::LeftButton);
        Press(dialog, QDialogButtonBox::Ok);
        QCOMPARE(RecordedDialogs().Messages.size(), size_t(1));
        QCOMPARE(RecordedDialogs().Messages.front().Kind, TMessageKind::Error);
        QVERIFY2(RecordedDialogs().Messages.front().Text.contains(reason),
                 qPrintable(RecordedDialogs().Messages.front().Text));
        QVERIFY(dialog.isVisible());
        QCOMPARE(Ini(), before);
    }
};

LANDEX_WINDOW_TEST_MAIN(SettingsTest)
#include "SettingsTest.moc"
