// The load page, the export buttons, the list menu and the About link, on the real engine.
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "ZipFixture.h"

#include "app/Texts.h"
#include "frontend/Texts.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include <optional>

namespace fs = std::filesystem;

using namespace landex::frontend;
using landex::app::ExportNoKindText;
using landex::app::StaleListText;

namespace {

// The stem shared by one document's .xml, .inf and .zip. It begins with the name of the folder
// that init() puts it in, so the text "36 20 100" points at DocA and "36 20 200" at DocB.
constexpr char DocA[] = "36 20 100 1 01-02-2020";
constexpr char DocB[] = "36 20 200 5 03-04-2021";
// Real registry documents of two numbers, as the import meets them.
constexpr char ParcelSample[] = "kvzu_v07_gbezyuk-doc14347518.xml";
constexpr char BlockSample[] = "kpt_v10_Niakr1s-21-02-010103.xml";

QString Name(const char* stem, const char* extension)
{
    return QString::fromUtf8(stem) + QString::fromLatin1(extension);
}

// Used both for the answers handed to the dialogs and for the paths expected in messages, so the
// two sides go through the same conversion.
QString Path(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Takes its list by value, so the caller's list keeps its order. Meant for results whose order is
// not part of what a test checks.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Drives the window by its named controls and compares what it shows, stores and copies with the
// expected result. Each test gets a new fixture holding two documents. Dialog answers are queued
// in RecordedDialogs() before the click that needs them, the helper then waits for the worker, and
// the test reads the log, the recorded messages and the files on disk.
class CommandsTest : public QObject
{
    Q_OBJECT

private:
    // Optional so that init() can build it and cleanup() can destroy it around each test. It is
    // empty outside that span.
    std::optional<TWindowFixture> fixture;

    // The cast lets const helpers such as Input() and BaseFiles() use the fixture; the object
    // itself is not const. The optional is not checked here, so call this only between init() and
    // cleanup().
    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    QTabWidget& Pages() { return F().Control<QTabWidget>("PageControl1"); }
    TCheckListView& Browse() { return F().Control<TCheckListView>("CheckSearchFile"); }
    TCheckListView& Found() { return F().Control<TCheckListView>("CheckSearchMask"); }
    QListWidget& Log() { return F().Control<QListWidget>("lstLoad"); }
    // The live record, not a copy: clearing it through this reference is how init() and
    // ExpectOnly() start a new count.
    std::vector<TShownMessage>& Messages() { return RecordedDialogs().Messages; }

    // Only builds the path. The file is there once SampleArchive(), BadArchive() or a direct
    // WriteText() has written it.
    fs::path Input(const std::string& name) const { return F().scratch / "in" / name; }
    // Packs one sample as the sole entry, under its own file name. Two archives made from the same
    // sample hold the same document whatever the archives are called.
    fs::path SampleArchive(const std::string& name, const char* sample) const
    {
        const auto xml = testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / sample);
        testsupport::WriteZip(Input(name), {{sample, xml}});
        return Input(name);
    }
    // Gives the two ways an archive can fail: a real ZIP whose only entry is a text file, or plain
    // text under the given name. The second form also serves for a file that does not claim to be
    // a ZIP, such as notes.txt.
    fs::path BadArchive(const std::string& name, bool isZip) const
    {
        if (isZip)
            testsupport::WriteZip(Input(name), {{"notes.txt", "no document here"}});
        else
            testsupport::WriteText(Input(name), "not a zip archive");
        return Input(name);
    }
    // One dialog answer carries all the archives, as a multiple selection would. Returns after the
    // run has ended, so a test that must act during a run has to click the button itself.
    void Import(const std::vector<fs::path>& archives)
    {
        QStringList answer;
        for (const auto& archive : archives)
            answer << Path(archive);
        // Queued before the click, because the click is what asks the dialog for its answer.
        RecordedDialogs().Answers << answer;
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        F().window->WaitForWork();
    }
    // The information report runs on the worker, as an import does.
    void Describe()
    {
        F().Control<QAction>("N4").trigger();
        F().window->WaitForWork();
    }
    QStringList LogLines() { return TWindowFixture::Rows(Log()); }
    // The closing message of a run without failures, since the second number is fixed at 0. Files
    // turned away as not being ZIP archives do not count as failures: a drop of a.zip and
    // notes.txt still ends in ImportDone(1).
    static QString ImportDone(int added)
    {
        return QString::fromUtf16(ImportDoneText) +
               QStringLiteral(" Добавлено архивов: %1, не загружено: 0.").arg(added);
    }
    // The count is filled in before the folder is appended, so a percent sign in the path cannot
    // be taken for a place marker.
    static QString ExportDone(qsizetype files, const fs::path& target)
    {
        return QString::fromUtf16(ExportDoneText) + QStringLiteral("\r\nВыгружено файлов: %1 в папку ").arg(files) +
               Path(target);
    }
    // Sends the enter event first and requires the page to accept it, as a real drag would, then
    // the drop. A failed QVERIFY leaves only this helper, and the calling test goes on to its own
    // checks.
    void Drop(QWidget& page, QMimeData& data)
    {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&page, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&page, &drop);
        F().window->WaitForWork();
    }
    // Every file of the base, relative to it, sorted.
    QStringList BaseFiles() const
    {
        QStringList files;
        for (const auto& entry : fs::recursive_directory_iterator(F().Base()))
            if (entry.is_regular_file())
                files << Path(fs::relative(entry.path(), F().Base()));
        // Directory iteration has no fixed order, so lists taken before and after an action can
        // only be compared once sorted.
        files.sort();
        return files;
    }

    // Writes the three files of one document, each with its own file name as content. The .xml
    // here is therefore no real document; tests that need readable data import a sample.
    void AddDocument(const std::string& folder, const char* stem)
    {
        for (const char* ext : {".xml", ".inf", ".zip"})
            F().AddFile(folder + "/" + stem + ext, std::string(stem) + ext);
    }
    // The folder is empty as long as the name is new within the test. Exporting the same file
    // twice into one folder is an error, so repeated exports need a name each.
    fs::path NewTarget(const std::string& name)
    {
        const auto target = F().scratch / name;
        fs::create_directories(target);
        return target;
    }
    // The target is queued even where a refusal is expected. A test can then tell from the
    // recorded dialogs whether the export got as far as asking for a folder.
    void Export(const char* button, const fs::path& target)
    {
        RecordedDialogs().Answers << QStringList{Path(target)};
        QTest::mouseClick(&F().Control<QPushButton>(button), Qt::LeftButton);
        F().window->WaitForWork();
    }
    // Replaces the earlier masks and does not wait for the worker: the callers read the found rows
    // straight after the click.
    void SearchMasks(const QString& text)
    {
        F().Control<QPlainTextEdit>("MemoMask").setPlainText(text);
        QTest::mouseClick(&F().Control<QToolButton>("spbtnSearch"), Qt::LeftButton);
    }
    // Each page has its own pair of boxes, so the flag must name the page whose export button will
    // be pressed.
    void SetKinds(bool maskPage, bool xml, bool zip)
    {
        F().Control<QCheckBox>(maskPage ? "chBoxMXml" : "CheckXML").setChecked(xml);
        F().Control<QCheckBox>(maskPage ? "chBoxMZip" : "CheckZIP").setChecked(zip);
    }
    // Requires exactly one message and then clears the record, so a later call in the same test
    // counts from zero. The size check comes first because a failed QCOMPARE returns, which keeps
    // front() away from an empty vector.
    void ExpectOnly(TMessageKind kind, const QString& text)
    {
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages().front().Kind, kind);
        QCOMPARE(Messages().front().Text, text);
        Messages().clear();
    }

private slots:
    // The documents are in the base before the window opens, and messages recorded while opening
    // are dropped. Every test thus starts with two .xml files in the base; the totals of 3 and 4
    // further down are these two plus the imported ones.
    void init()
    {
        fixture.emplace();
        AddDocument("36/36 20/36 20 100", DocA);
        AddDocument("36/36 20/36 20 200", DocB);
        F().Open();
        Messages().clear();
    }
    // Qt Test calls this after each test and each data row, also when a check failed, so no window
    // or base reaches the next one.
    void cleanup() { fixture.reset(); }

    // ---- Import ----

    void aFailingArchiveIsLoggedAndListedWhileTheOthersGoOn_data()
    {
        QTest::addColumn<bool>("refusedZip");
        QTest::newRow("raises: not a zip") << false;
        QTest::newRow("refused without an error") << true;
    }
    void aFailingArchiveIsLoggedAndListedWhileTheOthersGoOn()
    {
        QFETCH(bool, refusedZip);
        const auto a = SampleArchive("a.zip", ParcelSample);
        // The bad archive stands between two good ones, so the line for c.zip proves that the run
        // went on after the failure.
        const auto b = BadArchive("b.zip", refusedZip);
        const auto c = SampleArchive("c.zip", BlockSample);
        Import({a, b, c});
        QCOMPARE(RecordedDialogs().Dialogs, QStringList({"OpenDialog1"}));
        // The reason stands on the failed archive's line itself, and again in the closing message.
        const auto lines = LogLines();
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QStringLiteral("Архив a.zip добавлен."));
        QCOMPARE(lines[2], QStringLiteral("Архив c.zip добавлен."));
        const QString failed = QStringLiteral("Архив b.zip ОШИБКА! ");
        // The wording of the reason depends on the kind of failure, so only its presence is
        // checked: more than ten characters after the fixed beginning.
        QVERIFY2(lines[1].startsWith(failed) && lines[1].size() > failed.size() + 10, qPrintable(lines[1]));
        // Cut from the log and put into the expected message, which ties the two texts together
        // without fixing the wording.
        const auto reason = lines[1].mid(failed.size());
        ExpectOnly(TMessageKind::Error,
                   "Добавлено архивов: 2, не загружено: 1.\r\nДанные файлы не были загружены: \r\n" + Path(b) + " — " +
                       reason + "\r\n");
        QVERIFY(Log().wordWrap());
        // Two documents from init() plus one from each good archive; the failed one must leave no
        // .xml behind.
        QCOMPARE(BaseFiles().filter(QStringLiteral(".xml")).size(), 4);
        const auto& progress = F().Control<QProgressBar>("prgLoad");
        QVERIFY(progress.isHidden());
        // The failed archive counts as a step too: three archives give 3 of 3.
        QCOMPARE(progress.value(), 3);
        QCOMPARE(progress.maximum(), 3);
    }

    void aCancelledDialogTouchesNothing()
    {
        fs::create_directories(F().WorkFolder());
        // Stands for the remains of an earlier run. It must survive, because the working folder
        // may be emptied only once archives have been chosen.
        testsupport::WriteText(F().WorkFolder() / "marker", "m");
        const auto before = BaseFiles();
        // No answer was queued, which the dialog reports as cancelled.
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        QCOMPARE(RecordedDialogs().Dialogs, QStringList({"OpenDialog1"}));
        QVERIFY(fs::exists(F().WorkFolder() / "marker"));
        QCOMPARE(Log().count(), 0);
        QCOMPARE(BaseFiles(), before);
        QVERIFY(Messages().empty());
    }

    void aRunStartsFromAnEmptyWorkingFolderAndASecondRunAppends()
    {
        fs::create_directories(F().WorkFolder());
        testsupport::WriteText(F().WorkFolder() / "left over.xml", "old");
        Import({SampleArchive("a.zip", ParcelSample)});
        QVERIFY(!fs::exists(F().WorkFolder() / "left over.xml"));
        ExpectOnly(TMessageKind::Information, ImportDone(1));
        // The second run adds to the log instead of clearing it, so both lines are expected below.
        Import({SampleArchive("c.zip", BlockSample)});
        ExpectOnly(TMessageKind::Information, ImportDone(1));
        QCOMPARE(LogLines(), QStringList({"Архив a.zip добавлен.", "Архив c.zip добавлен."}));
    }

    // A file that is not a ZIP archive gets a line saying so, never silence.
    void zipFilesDroppedOnTheLoadPageAreImported()
    {
        Pages().setCurrentIndex(2);
        auto& page = F().Control<QWidget>("TabLoad");
        QMimeData onlyText;
        onlyText.setUrls({QUrl::fromLocalFile(Path(BadArchive("notes.txt", false)))});
        Drop(page, onlyText);
        // With no archive among the dropped files nothing is imported, so there is a log line but
        // no closing message.
        QCOMPARE(LogLines(), QStringList({"Файл notes.txt не является ZIP архивом и не загружен."}));
        QVERIFY(Messages().empty());

        QMimeData archives;
        archives.setUrls({QUrl::fromLocalFile(Path(SampleArchive("a.zip", ParcelSample))),
                          QUrl::fromLocalFile(Path(BadArchive("notes.txt", false)))});
        Drop(page, archives);
        // The first entry belongs to the earlier drop. Of the two new lines the refusal comes
        // first, although notes.txt was second in the drop.
        QCOMPARE(LogLines().mid(1),
                 QStringList({"Файл notes.txt не является ZIP архивом и не загружен.", "Архив a.zip добавлен."}));
        ExpectOnly(TMessageKind::Information, ImportDone(1));
    }

    // A folder is walked as landex import walks it: its ZIP archives at every level, the other files named.
    void aFolderDroppedOnTheLoadPageIsImported()
    {
        Pages().setCurrentIndex(2);
        SampleArchive("folder/a.zip", ParcelSample);
        // One level deeper and with the extension in capitals: neither may keep the archive out.
        SampleArchive("folder/deeper/c.ZIP", BlockSample);
        testsupport::WriteText(Input("folder/readme.txt"), "not an archive");
        QMimeData folder;
        folder.setUrls({QUrl::fromLocalFile(Path(Input("folder")))});
        Drop(F().Control<QWidget>("TabLoad"), folder);
        QCOMPARE(LogLines(), QStringList({"Архив a.zip добавлен.", "Архив c.ZIP добавлен.",
                                          "Файл readme.txt не является ZIP архивом и не загружен."}));
        ExpectOnly(TMessageKind::Information, ImportDone(2));
        QCOMPARE(BaseFiles().filter(QStringLiteral(".xml")).size(), 4);
    }

    void aFolderChosenInItsDialogIsImported()
    {
        SampleArchive("chosen/a.zip", ParcelSample);
        // The answer is the folder itself, not the archives in it; finding them is left to the
        // import.
        RecordedDialogs().Answers << QStringList{Path(Input("chosen"))};
        QTest::mouseClick(&F().Control<QPushButton>("btnLoadFolder"), Qt::LeftButton);
        F().window->WaitForWork();
        QCOMPARE(RecordedDialogs().Dialogs, QStringList({"FolderImportDialog"}));
        QCOMPARE(LogLines(), QStringList({"Архив a.zip добавлен."}));
        ExpectOnly(TMessageKind::Information, ImportDone(1));
    }

    // The run goes on the worker: the window's own timer keeps firing, every engine command is off, and
    // «Отмена» stops the run after the archive in hand; what was stored stays.
    void anImportCancelledAfterTheFirstArchiveKeepsWhatItStored()
    {
        const auto a = SampleArchive("a.zip", ParcelSample);
        const auto c = SampleArchive("c.zip", BlockSample);
        const auto d = SampleArchive("d.zip", ParcelSample);
        // Starts with no permits, so acquire() blocks until the test releases one.
        QSemaphore held;
        // Holds the run at the end of the first archive, a fixed point at which the test can look
        // at the window. Later archives would pass unheld, so a cancel that had no effect would
        // show as further log lines.
        F().window->OnArchiveDone = [&held](std::size_t done) {
            if (done == 1)
                held.acquire();
        };
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(1);
        RecordedDialogs().Answers << QStringList{Path(a), Path(c), Path(d)};
        // Clicked directly instead of through Import(), which would wait for a run that cannot end
        // before the release below.
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        // Keeps handling events until the first line arrives, which shows that the run has got as
        // far as the first archive.
        QTRY_COMPARE(LogLines(), QStringList({"Архив a.zip добавлен."}));
        const int before = ticks;
        // At least three more timeouts must arrive while the run is held: with 10 ticks counted
        // before, the check passes at 13. A window blocked by the run would deliver none.
        QTRY_VERIFY(ticks > before + 2);
        QVERIFY(F().window->IsWorking());
        for (const char* name :
             {"EdtSearch", "spbtnSearch", "btnUpload", "btnUploadMask", "BtnBaseDir", "btnLoadFolder", "btnBaseFolder"})
            QVERIFY2(!F().Control<QWidget>(name).isEnabled(), name);
        QVERIFY(!F().Control<QAction>("N4").isEnabled());
        auto& cancel = F().Control<QPushButton>("btnCancel");
        QVERIFY(cancel.isVisible() && cancel.isEnabled());
        // The cancel has to be in place before the release. The other way round, the worker could
        // start the second archive before it sees the request.
        QTest::mouseClick(&cancel, Qt::LeftButton);
        held.release();
        F().window->WaitForWork();

        QCOMPARE(LogLines(), QStringList({"Архив a.zip добавлен."}));
        // Three archives were chosen: one added, none failed, two not reached.
        ExpectOnly(TMessageKind::Warning,
                   QStringLiteral("Добавлено архивов: 1, не загружено: 0. Импорт прерван, не обработано архивов: 2."));
        // Two documents from init() and the one from a.zip.
        QCOMPARE(BaseFiles().filter(QStringLiteral(".xml")).size(), 3);
        QVERIFY(cancel.isHidden());
        QVERIFY(F().Control<QPushButton>("BtnBaseDir").isEnabled());
    }

    // Closing the window during a run asks first; a yes cancels the run and waits for it.
    void closingDuringARunAsksThenCancelsAndWaits()
    {
        QSemaphore held;
        // The first archive's end waits for the test, then for the cancel that closing makes, so the second
        // archive is never started, however the threads are scheduled.
        F().window->OnArchiveDone = [this, &held](std::size_t) {
            held.acquire();
            while (!F().window->CancelRequested())
                QThread::msleep(1);
        };
        // Import() cannot be used here either: it would wait for the end of a run that is still
        // held.
        RecordedDialogs().Answers << QStringList{Path(SampleArchive("a.zip", ParcelSample)),
                                                 Path(SampleArchive("c.zip", BlockSample))};
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        QTRY_COMPARE(LogLines().size(), 1);

        // The first close is answered with no: the window must refuse to close and stay visible
        // while the run goes on.
        RecordedDialogs().AskAnswers << false;
        QVERIFY(!F().window->close());
        QVERIFY(F().window->isVisible());
        QCOMPARE(RecordedDialogs().Questions, QStringList({QString::fromUtf16(CloseDuringRunText)}));

        RecordedDialogs().AskAnswers << true;
        // Released before close(), because close() waits for the run in this same thread, and a
        // release after it would never be reached. The worker then stays in the hook's loop until
        // close() has requested the cancel.
        held.release();
        QVERIFY(F().window->close());
        QVERIFY(!F().window->IsWorking());
        // Two documents from init() and one from a.zip; the second archive must not have been
        // stored.
        QCOMPARE(BaseFiles().filter(QStringLiteral(".xml")).size(), 3);
        // A run ended by closing the window shows no closing message.
        QVERIFY(Messages().empty());
    }

    // ---- Export ----

    void anExportWithNoRowTickedIsRefused_data()
    {
        QTest::addColumn<bool>("maskPage");
        QTest::newRow("browse") << false;
        QTest::newRow("search") << true;
    }
    void anExportWithNoRowTickedIsRefused()
    {
        QFETCH(bool, maskPage);
        // The search page starts without results, so a search supplies rows that are there but not
        // ticked.
        if (maskPage) {
            Pages().setCurrentIndex(1);
            SearchMasks(QStringLiteral("36"));
        }
        const auto target = NewTarget("target");
        Export(maskPage ? "btnUploadMask" : "btnUpload", target);
        // The refusal must come before the folder dialog, so the answer queued by Export() is not
        // asked for.
        QVERIFY(RecordedDialogs().Dialogs.isEmpty());
        ExpectOnly(TMessageKind::Error, QString::fromUtf16(landex::app::ExportNoRowText));
        QVERIFY(TWindowFixture::FilesIn(target).isEmpty());
    }

    // The same two rows, so both refusals are tested on both pages.
    void withBothKindBoxesUncheckedTheExportIsRefused_data() { anExportWithNoRowTickedIsRefused_data(); }
    void withBothKindBoxesUncheckedTheExportIsRefused()
    {
        QFETCH(bool, maskPage);
        if (maskPage) {
            Pages().setCurrentIndex(1);
            SearchMasks(QStringLiteral("36"));
        }
        auto& list = maskPage ? Found() : Browse();
        // A row is ticked so that the missing kinds are the only reason left for the refusal.
        TWindowFixture::SetChecked(list, 0);
        SetKinds(maskPage, false, false);
        const auto target = NewTarget("target");
        Export(maskPage ? "btnUploadMask" : "btnUpload", target);
        ExpectOnly(TMessageKind::Error, QString::fromUtf16(ExportNoKindText));
        QVERIFY(TWindowFixture::FilesIn(target).isEmpty());
    }

    // The engine only adds kinds; the export still copies exactly what the boxes say at that moment.
    void eachExportUsesTheBoxesCheckedAtThatMoment_data()
    {
        QTest::addColumn<bool>("maskPage");
        QTest::addColumn<QString>("row");
        QTest::newRow("browse, folder row") << false << "36 20 100";
        // A row on the search page stands for its whole document: although it names the .xml, the
        // steps below expect the .zip as well, or the .zip alone, as the boxes say. A file row on
        // the browse page exports only itself.
        QTest::newRow("search, document row") << true << Name(DocA, ".xml");
    }
    void eachExportUsesTheBoxesCheckedAtThatMoment()
    {
        QFETCH(bool, maskPage);
        QFETCH(QString, row);
        const char* button = maskPage ? "btnUploadMask" : "btnUpload";
        auto& list = maskPage ? Found() : Browse();
        if (maskPage) {
            Pages().setCurrentIndex(1);
            SearchMasks(QStringLiteral("36 20"));
        } else {
            // Setting the text is enough to fill the browse list; no button is pressed.
            F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20"));
        }
        TWindowFixture::CheckRow(list, row);
        struct Step
        {
            bool xml;
            bool zip;
            QStringList files;
        };
        // The order matters. The third step would still bring the .xml if the kind from the second
        // were kept, and the fourth would still bring the .zip from the third.
        const std::vector<Step> steps{{true, true, Sorted({Name(DocA, ".xml"), Name(DocA, ".zip")})},
                                      {true, false, {Name(DocA, ".xml")}},
                                      {false, true, {Name(DocA, ".zip")}},
                                      {true, false, {Name(DocA, ".xml")}}};
        int n = 0;
        for (const auto& step : steps) {
            SetKinds(maskPage, step.xml, step.zip);
            const auto target = NewTarget("target" + std::to_string(n++));
            Export(button, target);
            ExpectOnly(TMessageKind::Information, ExportDone(step.files.size(), target));
            QCOMPARE(TWindowFixture::FilesIn(target), step.files);
            // An export leaves the tick in place, which is why the row is ticked only once, before
            // the loop.
            QCOMPARE(TWindowFixture::CheckedRows(list), QStringList({row}));
        }
        QCOMPARE(F().Control<QFileDialog>("fodlg").windowTitle(), QString::fromUtf16(ExportFolderTitleText));
    }

    // "Обновить" leaves the mask search's result in the engine, and so does a search on the search page.
    // Either way the checked row is what gets exported.
    void theCheckedRowIsExportedAfterAnotherSearchReplacedTheEngineList_data()
    {
        QTest::addColumn<bool>("refresh");
        QTest::newRow("refresh") << true;
        QTest::newRow("mask search") << false;
    }
    void theCheckedRowIsExportedAfterAnotherSearchReplacedTheEngineList()
    {
        QFETCH(bool, refresh);
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20 100"));
        // A refresh fills the rows anew, so the row is checked after it.
        if (refresh)
            F().Control<QAction>("N3").trigger();
        TWindowFixture::CheckRow(Browse(), Name(DocA, ".zip"));
        // This search is for the other document. An export that took its entry from the engine's
        // latest list would not copy DocA's .zip.
        if (!refresh)
            SearchMasks(QStringLiteral("36 20 200"));
        const auto target = NewTarget("target");
        Export("btnUpload", target);
        ExpectOnly(TMessageKind::Information, ExportDone(1, target));
        QCOMPARE(TWindowFixture::FilesIn(target), QStringList({Name(DocA, ".zip")}));
    }

    // Document-info files have no row; each row still exports its own entry.
    void hiddenEntriesKeepEachRowOnItsOwnEntry()
    {
        // These names sort ahead of the visible files. With DocA's own .inf the folder holds six
        // files, and in name order the .zip is at index 5, counted from 0, while only two rows are
        // shown. A row number used directly as an entry number would pick the wrong file.
        for (const char* hidden :
             {"36 20 100 0 01-01-2019.inf", ".36 20 100 1 01-02-2020.xml.landex-tmp", "36 20 100 0 02-01-2019.INF"})
            F().AddFile(std::string("36/36 20/36 20 100/") + hidden);
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20 100"));
        QCOMPARE(TWindowFixture::SortedRows(Browse()), Sorted({Name(DocA, ".xml"), Name(DocA, ".zip")}));
        TWindowFixture::CheckRow(Browse(), Name(DocA, ".zip"));
        // Both kinds are on, yet one file is expected: a file row on the browse page does not
        // bring in its neighbours.
        SetKinds(false, true, true);
        const auto target = NewTarget("target");
        Export("btnUpload", target);
        ExpectOnly(TMessageKind::Information, ExportDone(1, target));
        QCOMPARE(TWindowFixture::FilesIn(target), QStringList({Name(DocA, ".zip")}));
    }

    void rowsThatNoLongerMatchTheBaseAreRefused()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20 100"));
        F().Control<QAction>("N3").trigger();
        TWindowFixture::CheckRow(Browse(), Name(DocA, ".xml"));
        // Added after the rows were filled. The ticked .xml is still there, but the list no longer
        // agrees with the folder, and that alone must stop the export.
        F().AddFile("36/36 20/36 20 100/36 20 100 3 01-01-2024.xml");
        const auto target = NewTarget("target");
        Export("btnUpload", target);
        ExpectOnly(TMessageKind::Error, QString::fromUtf16(StaleListText));
        QVERIFY(TWindowFixture::FilesIn(target).isEmpty());
    }

    // A file row copied twice into one folder: the engine's own message, with the full stop added.
    void anEngineErrorEndsTheExportInTheErrorBox()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20 100"));
        TWindowFixture::CheckRow(Browse(), Name(DocA, ".xml"));
        const auto target = NewTarget("target");
        Export("btnUpload", target);
        ExpectOnly(TMessageKind::Information, ExportDone(1, target));
        // The same row is still ticked and the target already holds the file, so the copy fails
        // this time.
        Export("btnUpload", target);
        ExpectOnly(TMessageKind::Error, QStringLiteral("The specified file already exists."));
    }

    // ---- The list menu ----

    void selectAllAndClearActOnBothLists()
    {
        Pages().setCurrentIndex(1);
        SearchMasks(QStringLiteral("36 20"));
        // Without this check the comparisons below would also pass on two empty lists.
        QVERIFY(TWindowFixture::Count(Browse()) > 0 && TWindowFixture::Count(Found()) > 0);
        F().Control<QAction>("N1").trigger();
        QCOMPARE(TWindowFixture::CheckedRows(Browse()), TWindowFixture::SortedRows(Browse()));
        QCOMPARE(TWindowFixture::CheckedRows(Found()), TWindowFixture::SortedRows(Found()));
        F().Control<QAction>("N2").trigger();
        QVERIFY(TWindowFixture::CheckedRows(Browse()).isEmpty());
        QVERIFY(TWindowFixture::CheckedRows(Found()).isEmpty());
    }

    void theMenuOpensOnEitherList()
    {
        auto& menu = F().Control<QMenu>("MenuUpload");
        for (auto* list : {&Browse(), &Found()}) {
            // The signal is emitted directly, so the test does not depend on a real right click.
            emit list->customContextMenuRequested(QPoint(3, 3));
            QVERIFY(menu.isVisible());
            // Hidden again so that the second list has to open the menu itself, rather than find
            // it left open by the first.
            menu.hide();
        }
    }

    void refreshSearchesBothListsAnew()
    {
        Pages().setCurrentIndex(1);
        SearchMasks(QStringLiteral("36 20"));
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20"));
        // Added after both lists were filled, so only a new search can show the third folder. The
        // refresh must find it for the text and for the masks alike.
        F().AddFile("36/36 20/36 20 300/36 20 300 1 01-01-2024.xml");
        F().Control<QAction>("N3").trigger();
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36 20 100", "36 20 200", "36 20 300"}));
        QCOMPARE(TWindowFixture::Count(Found()), 3);
    }

    void informationForHighlightedAndCheckedRows()
    {
        Import({SampleArchive("a.zip", ParcelSample), SampleArchive("c.zip", BlockSample)});
        // Drops the closing message of the import, so that the last check speaks only of the
        // reports.
        Messages().clear();
        Pages().setCurrentIndex(1);
        SearchMasks(QStringLiteral("47, 21, 36 20 100"));
        QCOMPARE(TWindowFixture::Count(Found()), 3);
        auto& memo = F().Control<QPlainTextEdit>("MemoSearchMask");
        // Finds a row by the beginning of its text, since the order of the results is not fixed.
        // Gives -1 when no row matches.
        const auto row = [this](const char* start) {
            for (int i = 0; i < TWindowFixture::Count(Found()); ++i)
                if (TWindowFixture::Text(Found(), i).startsWith(QString::fromUtf8(start)))
                    return i;
            return -1;
        };

        // Old text that must disappear: a report with nothing to describe empties the memo.
        memo.setPlainText(QStringLiteral("old"));
        TWindowFixture::SetCurrentRow(Found(), -1);
        Describe();
        QVERIFY(memo.toPlainText().isEmpty());

        // A row made current without being highlighted (what focus alone does) is not described.
        TWindowFixture::SetCurrentRow(Found(), row("47"), QItemSelectionModel::NoUpdate);
        Describe();
        QVERIFY(memo.toPlainText().isEmpty());

        TWindowFixture::SetCurrentRow(Found(), row("47"));
        Describe();
        // The line a person reads, with the engine's line beside it.
        const auto extract = QStringLiteral("47:20:0835002:286 — выписка, 22.11.2016, № 47/201/16-842652   "
                                            "(47:20:0835002:286,2016-11-22,47/201/16-842652)");
        QCOMPARE(memo.toPlainText(), extract);

        // The row for 47 is still highlighted, so one row is highlighted and another ticked, and
        // the report must cover both. The lines are sorted for the comparison because their order
        // is not checked.
        TWindowFixture::SetChecked(Found(), row("21"));
        Describe();
        const auto lines = memo.toPlainText().split(u'\n');
        QCOMPARE(Sorted(lines), QStringList({"21:02:010103 — кадастровый план территории, 08.02.2018, № "
                                             "99/2018/78206043   (21:02:010103,2018-02-08,99/2018/78206043)",
                                             extract}));
        QVERIFY(Messages().empty());
    }

    void informationOnTheBrowsePageAfterTheMaskSearchRan()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20 100"));
        // The refresh runs the mask search last, so the engine's list is no longer the browse
        // page's when the report is asked for. The report must still describe the ticked browse
        // row.
        F().Control<QAction>("N3").trigger();
        TWindowFixture::CheckRow(Browse(), Name(DocA, ".zip"));
        // Removes the highlight, which leaves the ticked row as the only one to describe.
        TWindowFixture::SetCurrentRow(Browse(), -1);
        Describe();
        QCOMPARE(F().Control<QPlainTextEdit>("MemoInf").toPlainText(), Name(DocA, ".zip") + " не является xml!");
    }

    void aFolderRowIsDescribedAsAFolder()
    {
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("36 20"));
        TWindowFixture::CheckRow(Browse(), QStringLiteral("36 20 100"));
        TWindowFixture::SetCurrentRow(Browse(), -1);
        Describe();
        QCOMPARE(F().Control<QPlainTextEdit>("MemoInf").toPlainText(),
                 QStringLiteral("36 20 100 — это папка, а не документ"));
    }

    // ---- About ----

    void theWebLinkOpensTheMakersAddress()
    {
        Pages().setCurrentIndex(3);
        // The click is checked through the recorded addresses: exactly one must have been asked
        // for.
        QTest::mouseClick(&F().Control<QLabel>("Label3"), Qt::LeftButton);
        QCOMPARE(RecordedDialogs().Addresses, QList<QUrl>({QUrl("https://landex.example.org")}));
    }
};

LANDEX_WINDOW_TEST_MAIN(CommandsTest)
#include "CommandsTest.moc"
