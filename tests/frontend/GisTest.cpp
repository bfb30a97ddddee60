// «Выгрузить в ГИС…»: the chosen rows' documents written to the GIS file the user names, on the worker.
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "frontend/Texts.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <optional>

namespace fs = std::filesystem;

namespace {

// Each folder level repeats the number so far and adds a part, down to the parcel
// 47:20:0835002:286.
constexpr char ParcelFolder[] = "47/47 20/47 20 0835002/47 20 0835002 286";
constexpr char Stem[] = "47 20 0835002 286 22-11-2016";

} // namespace

// Both tests find the parcel's row by its number, make it current and trigger the command. They
// differ in whether a file name was queued for the save dialog.
class GisTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;
    // Shared by both tests, unlike the fixture, so a file written by one is still there for the
    // other.
    testsupport::ScratchDir out;

    // The cast lets a const method hand out the window for driving; the optional itself is not
    // const.
    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    TCheckListView& Browse() { return F().Control<TCheckListView>("CheckSearchFile"); }
    std::vector<TShownMessage>& Messages() { return RecordedDialogs().Messages; }

private slots:
    void init()
    {
        fixture.emplace();
        const auto xml =
            testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / "kvzu_v07_gbezyuk-doc14347518.xml");
        F().AddFile(std::string(ParcelFolder) + "/" + Stem + ".xml", xml);
        F().Open();
        // Forgets what opening the window recorded, so the tests can expect exactly one dialog and
        // one message.
        RecordedDialogs().Reset();
    }
    void cleanup() { fixture.reset(); }

    void WritesTheChosenRowsToTheFileNamed()
    {
        auto& command = F().Control<QAction>("actGis");
        QCOMPARE(command.text(), QString::fromUtf16(landex::frontend::GisActionText));
        QVERIFY(F().Control<QMenu>("MenuUpload").actions().contains(&command));
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("47:20:0835002:286"));
        TWindowFixture::SetCurrentRow(Browse(), TWindowFixture::RowOf(Browse(), QString::fromUtf8(Stem) + ".xml"));
        const QString target = QString::fromStdString((out.path() / "parcels.gpkg").string());
        RecordedDialogs().Answers << QStringList{target};
        command.trigger();
        // trigger() returns with the work still going on; the command stays off until it ends.
        QVERIFY(!command.isEnabled());
        F().window->WaitForWork();
        QVERIFY(command.isEnabled());
        QCOMPARE(RecordedDialogs().Dialogs, QStringList{QStringLiteral("GisSaveDialog")});
        QVERIFY(fs::is_regular_file(out.path() / "parcels.gpkg"));
        const QString memo = F().Control<QPlainTextEdit>("MemoInf").toPlainText();
        // Only the start of the layer's name is checked.
        QVERIFY2(memo.contains(QStringLiteral("Слой parcels_")), qPrintable(memo));
        QCOMPARE(Messages().size(), size_t(1));
        QVERIFY(Messages().front().Text.startsWith(QStringLiteral("Выгрузка в ГИС записана в файл ") + target));
    }

    void ACancelledDialogWritesNothing()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("47:20:0835002:286"));
        TWindowFixture::SetCurrentRow(Browse(), TWindowFixture::RowOf(Browse(), QString::fromUtf8(Stem) + ".xml"));
        // The folder may already hold the other test's file, so the count is compared with itself
        // and not with zero.
        const auto before = std::distance(fs::directory_iterator(out.path()), fs::directory_iterator());
        // No answer was queued, which the dialog takes as cancelled.
        F().Control<QAction>("actGis").trigger();
        F().window->WaitForWork();
        QCOMPARE(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), before);
        QVERIFY(Messages().empty());
    }
};

LANDEX_WINDOW_TEST_MAIN(GisTest)
#include "GisTest.moc"
