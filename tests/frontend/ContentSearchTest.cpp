// The search page's «Поиск по содержанию» on real documents imported through the window.
#include "WindowFixture.h"
#include "WindowTestMain.h"
#include "ZipFixture.h"

#include "app/index/BaseIndex.h"
#include "frontend/Texts.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTabWidget>

#include <optional>

namespace fs = std::filesystem;

using namespace landex::frontend;

namespace {

// ImportSamples zips and imports these three before each test. Two tests further down expect an
// index of exactly 3 documents, so adding or dropping a sample means changing those counts too.
constexpr const char* Samples[] = {"kvoks_v03_MikePodshivalov-building.xml", "kpoks_v04_MikePodshivalov-room.xml",
                                   "kpt_v10_Niakr1s-21-02-010103.xml"};
// Searches are checked against the names the base stores, not the samples' own file names. A
// stored name is the object's number with spaces for colons, then the document's date: "40 27
// 040101 253 29-11-2021.xml" is dated 29.11.2021 in the browse list.
constexpr char Building[] = "40 27 000000 171 29-11-2021.xml";
constexpr char Room[] = "40 27 040101 253 29-11-2021.xml";
constexpr char Plan[] = "21 02 010103 08-02-2018.xml";
constexpr char ParcelSample[] = "kvzu_v07_MikePodshivalov-zu.xml";
constexpr char ParcelName[] = "77 01 0004044 3224 01-04-2021.xml";
// The expected lists put the copy before the first document, in line with plain character order,
// where the space before "(2)" precedes the full stop of ".xml".
constexpr char ParcelCopyName[] = "77 01 0004044 3224 01-04-2021 (2).xml";
constexpr char ParcelFolder[] = "77/77 01/77 01 0004044/77 01 0004044 3224";
// This is ParcelFolder, a slash and ParcelName written out, relative to the base folder; the three
// have to change together.
constexpr char ParcelStored[] = "77/77 01/77 01 0004044/77 01 0004044 3224/77 01 0004044 3224 01-04-2021.xml";

// QString::fromStdString reads its bytes as UTF-8, so the path's narrow form must be UTF-8 as
// well.
QString Path(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

} // namespace

// Each test drives a real window through its controls: an import queues the dialog's answer and
// clicks the button, a search fills in the box and clicks, and both wait for the worker before any
// row is read. init() gives every test its own base with the three samples, so no test depends on
// what another imported. The last tests go beneath the window and open the content index
// themselves, to see what the window left in it.
class ContentSearchTest : public QObject
{
    Q_OBJECT

private:
    // Engaged by init() and emptied by cleanup(). F() dereferences it without a check, so the
    // helpers may be used only between those two calls.
    std::optional<TWindowFixture> fixture;

    TWindowFixture& F() { return *fixture; }
    // The search page's list. The browse page has one of its own, CheckSearchFile, which the
    // column tests read.
    TCheckListView& Found() { return F().Control<TCheckListView>("CheckSearchMask"); }

    // Zips one sample under its own file name and imports it as a user would. It returns only once
    // the work is over, so a test that must look at a running import cannot use it.
    void ImportArchive(const char* sample)
    {
        const auto archive = F().scratch / "in" / (std::string(sample) + ".zip");
        testsupport::WriteZip(archive,
                              {{sample, testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / sample)}});
        // Queued before the click, because the click is what opens the dialog that takes the
        // answer.
        RecordedDialogs().Answers << QStringList{Path(archive)};
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        F().window->WaitForWork();
        // Drops what the import reported, so that later messages are not mixed with it.
        RecordedDialogs().Messages.clear();
    }
    // One click imports all three archives: their paths are gathered into a single list and given
    // as the dialog's answer.
    void ImportSamples()
    {
        QStringList archives;
        for (const char* sample : Samples) {
            const auto archive = F().scratch / "in" / (std::string(sample) + ".zip");
            testsupport::WriteZip(
                archive, {{sample, testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / sample)}});
            archives << Path(archive);
        }
        RecordedDialogs().Answers << archives;
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        F().window->WaitForWork();
        RecordedDialogs().Messages.clear();
    }
    // Runs one search from the search page and returns when its rows can be read. A failed
    // QVERIFY2 leaves only this helper; the failure is recorded, but the calling test goes on to
    // its own comparisons.
    void SearchContent(const QString& words, const QString& field = QString::fromUtf16(ContentFieldAnyText))
    {
        F().Control<QTabWidget>("PageControl1").setCurrentIndex(1);
        F().Control<QLineEdit>("EdtContent").setText(words);
        auto& fields = F().Control<QComboBox>("cmbContentField");
        // findText() gives -1 for a field the box does not offer, and setting -1 leaves nothing
        // chosen. The check that follows then fails and prints the field's name.
        fields.setCurrentIndex(fields.findText(field));
        QVERIFY2(fields.currentIndex() >= 0, qPrintable(field));
        QTest::mouseClick(&F().Control<QPushButton>("btnContentSearch"), Qt::LeftButton);
        F().window->WaitForWork();
        // Handles events still queued when the work ended, so that the rows are not read before
        // the window has dealt with them.
        QCoreApplication::processEvents();
    }
    // The stored names of the rows, in their order.
    QStringList FoundNames()
    {
        // filename() keeps what follows the last slash: a row reading "a/b/x.xml" gives "x.xml".
        // The folders of a row are therefore not compared.
        QStringList names;
        for (const auto& row : TWindowFixture::Rows(Found()))
            names << QString::fromStdString(fs::path(row.toStdString()).filename().string());
        return names;
    }

private slots:
    // Qt Test calls this before each test function and again for each data row, so the nine rows
    // of the first test import the samples nine times.
    void init()
    {
        fixture.emplace();
        F().Open();
        ImportSamples();
    }
    // Called after failed tests too, so the next init() starts with no window left over.
    void cleanup() { fixture.reset(); }

    // Each row is words, field and the expected stored names in list order. The words are partly
    // in another case than the documents: "обнинск" has to match the address "г.Обнинск".
    void findsTheDocumentsThatSayTheWords_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QStringList>("names");
        const auto any = QString::fromUtf16(ContentFieldAnyText);
        QTest::newRow("address word") << QStringLiteral("обнинск") << any << QStringList{Building, Room};
        QTest::newRow("holder, two words") << QStringLiteral("Венталл общество") << any << QStringList{Building, Room};
        // The plan's own number is 21:02:010103. The one ending in ":9" stands only inside it, so
        // this row passes only if the contents of the plan are indexed.
        QTest::newRow("number inside a plan") << QStringLiteral("21:02:010103:9") << any << QStringList{Plan};
        QTest::newRow("nothing") << QStringLiteral("несуществующее") << any << QStringList{};
        // The field chosen beside the words limits where they are looked for.
        QTest::newRow("address word in addresses")
            << QStringLiteral("обнинск") << QString::fromUtf16(ContentFieldAddressText) << QStringList{Building, Room};
        // Counterpart of the row before: the same word finds two documents among addresses and
        // none among holders, so a search that ignored the field would fail here. The next two
        // rows try it the other way round.
        QTest::newRow("address word among holders")
            << QStringLiteral("обнинск") << QString::fromUtf16(ContentFieldHolderText) << QStringList{};
        QTest::newRow("holder among holders")
            << QStringLiteral("Венталл") << QString::fromUtf16(ContentFieldHolderText) << QStringList{Building, Room};
        QTest::newRow("holder in addresses")
            << QStringLiteral("Венталл") << QString::fromUtf16(ContentFieldAddressText) << QStringList{};
        QTest::newRow("number among numbers")
            << QStringLiteral("21:02:010103:9") << QString::fromUtf16(ContentFieldNumberText) << QStringList{Plan};
    }
    void findsTheDocumentsThatSayTheWords()
    {
        QFETCH(QString, words);
        QFETCH(QString, field);
        QFETCH(QStringList, names);
        SearchContent(words, field);
        QCOMPARE(FoundNames(), names);
        // An empty result has to be told twice, by the list's own placeholder and by the memo, and
        // the two texts differ.
        if (names.isEmpty()) {
            QCOMPARE(Found().EmptyText(), QString::fromUtf16(NothingFoundRowsText));
            QCOMPARE(F().Control<QPlainTextEdit>("MemoSearchMask").toPlainText(), QString::fromUtf16(NothingFoundText));
        }
    }

    // While a job runs the box waits, as the window's other engine commands do; a search asked then would be
    // refused.
    void theBoxWaitsWhileAJobRuns()
    {
        // Starts with nothing to acquire, so the first acquire() blocks until the test releases
        // it.
        QSemaphore held;
        // Holds the job at the end of its archive. The callback must run off the GUI thread, since
        // this thread has to stay free to look at the controls and then release it.
        F().window->OnArchiveDone = [&held](std::size_t) { held.acquire(); };
        const auto archive = F().scratch / "in" / "held.zip";
        // The steps of ImportArchive are repeated here without its wait: WaitForWork() would not
        // return while the callback is held, and the release comes only later.
        testsupport::WriteZip(archive, {{ParcelSample, testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) /
                                                                             "samples" / ParcelSample)}});
        RecordedDialogs().Answers << QStringList{Path(archive)};
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        // Polls with the event loop running, as the work need not have begun when the click
        // returns.
        QTRY_VERIFY(F().window->IsWorking());
        for (const char* name : {"EdtContent", "cmbContentField", "btnContentSearch"})
            QVERIFY2(!F().Control<QWidget>(name).isEnabled(), name);
        // One release lets one archive through. With a second archive in the job, its acquire()
        // would block and the wait below would not end.
        held.release();
        F().window->WaitForWork();
        // The callback refers to the local semaphore, while the window lives on until cleanup().
        // It is taken off before the semaphore goes out of scope.
        F().window->OnArchiveDone = {};
        for (const char* name : {"EdtContent", "cmbContentField", "btnContentSearch"})
            QVERIFY2(F().Control<QWidget>(name).isEnabled(), name);
    }

    // The rows are the search list's own: checked and exported as any.
    void aContentSearchsRowsAreExported()
    {
        // The other checks take their texts from the frontend's constants; this one pins the
        // wording itself.
        QCOMPARE(QString::fromUtf16(ContentSearchText), QStringLiteral("Поиск по содержанию"));
        SearchContent(QStringLiteral("финсервис"));
        QCOMPARE(FoundNames(), (QStringList{Building, Room}));
        F().Control<QAction>("N1").trigger();
        const auto target = F().scratch / "target";
        // The folder must exist before it is given as the dialog's answer.
        fs::create_directories(target);
        RecordedDialogs().Answers << QStringList{Path(target)};
        QTest::mouseClick(&F().Control<QPushButton>("btnUploadMask"), Qt::LeftButton);
        F().window->WaitForWork();
        // Exactly the two found documents arrive, under their stored names; the plan, which was
        // not found, must be absent.
        QCOMPARE(TWindowFixture::FilesIn(target), (QStringList{Building, Room}));
    }

    // The browse list's columns say what each document is; a click on a column's title sorts the rows by it.
    void theBrowseListsColumnsSortByDate()
    {
        ImportArchive(ParcelSample);
        F().Control<QTabWidget>("PageControl1").setCurrentIndex(0);
        // Several numbers, separated by commas, are listed at once. The room is typed before the
        // building, against the order of their names, so that the sort below can show that rows of
        // equal date keep their listed order.
        F().Control<QLineEdit>("EdtSearch")
            .setText(QStringLiteral("40 27 040101 253, 21 02 010103, 77 01 0004044 3224, 40 27 000000 171"));
        auto& list = F().Control<TCheckListView>("CheckSearchFile");
        const auto* rows = list.model();
        const auto cell = [rows](int row, int column) { return rows->index(row, column).data().toString(); };
        // The columns may be filled after the rows appear, so this polls. RowOf is evaluated again
        // at each try.
        QTRY_COMPARE(cell(TWindowFixture::RowOf(list, QString::fromLatin1(Plan)), TResultModel::KindColumn),
                     QStringLiteral("Кадастровый план территории"));
        // Good only until the first sort; after that, rows are looked up again by name.
        const int room = TWindowFixture::RowOf(list, QString::fromLatin1(Room));
        QCOMPARE(cell(room, TResultModel::DateColumn), QStringLiteral("29.11.2021"));
        QCOMPARE(cell(room, TResultModel::PlaceColumn),
                 QStringLiteral("Калужская область, г.Обнинск, Муниципальная промышленная зона, Киевское шоссе, 100"));
        QCOMPARE(cell(room, TResultModel::AreaColumn), QStringLiteral("766"));
        // Thousands are grouped and the decimal mark is a comma; the room's 766 needs neither.
        QCOMPARE(cell(TWindowFixture::RowOf(list, QString::fromLatin1(Building)), TResultModel::AreaColumn),
                 QStringLiteral("36 328,5"));
        // For the plan the place column gives a number, where the room has an address.
        QCOMPARE(cell(TWindowFixture::RowOf(list, QString::fromLatin1(Plan)), TResultModel::PlaceColumn),
                 QStringLiteral("21:02:010103"));
        QCOMPARE(rows->headerData(TResultModel::DateColumn, Qt::Horizontal).toString(), QStringLiteral("Дата"));

        // A title is clicked by position: 5 pixels right of the column's left edge and 5 down. The
        // click goes to the header's viewport, the widget that receives the mouse and whose
        // coordinates sectionViewportPosition() gives.
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.header()->sectionViewportPosition(TResultModel::DateColumn) + 5, 5));
        QStringList dated;
        for (int row = 0; row < rows->rowCount(); ++row)
            if (!cell(row, TResultModel::DateColumn).isEmpty())
                dated << cell(row, TResultModel::NameColumn);
        // The plan of 2018, the parcel of April 2021, then the two of November 2021 in their listed order; rows
        // without a date (the archives) come last.
        QCOMPARE(dated, (QStringList{Plan, "77 01 0004044 3224 01-04-2021.xml", Room, Building}));
        QVERIFY(cell(rows->rowCount() - 1, TResultModel::DateColumn).isEmpty());
        // Checked between the two sorts, so that the second one has a mark to move.
        TWindowFixture::CheckRow(list, QString::fromLatin1(Building));
        QTest::mouseClick(list.header()->viewport(), Qt::LeftButton, {},
                          QPoint(list.header()->sectionViewportPosition(TResultModel::DateColumn) + 5, 5));
        // Newest first now; a check mark stays with its row.
        QCOMPARE(cell(0, TResultModel::DateColumn), QStringLiteral("29.11.2021"));
        // Rows 0 and 1 are the two documents of November, so the parcel of April is row 2.
        QCOMPARE(cell(2, TResultModel::DateColumn), QStringLiteral("01.04.2021"));
        QCOMPARE(TWindowFixture::CheckedRows(list), QStringList{Building});
        // The row is looked up anew after the sort. A mark kept by row number would now stand
        // beside another document.
        QVERIFY(TWindowFixture::IsChecked(list, TWindowFixture::RowOf(list, QString::fromLatin1(Building))));
    }

    // A base another user filed (their own index, their own journal): this user's index is not there when the
    // window opens, and the window reads the base into it without a search; what the other user files later
    // is found from their journal, in a content search and in the browse list's columns.
    void aBaseAnotherUserFiledIsReadWhenTheWindowOpens()
    {
        namespace contentindex = landex::app::index;
        // The first window goes before its cache folder is moved.
        F().window.reset();
        const auto theirCache = F().scratch / "their-cache";
        // The base keeps its three documents, but this user has no index any more. The moved
        // folder also serves as the place for the other user's index file.
        fs::rename(F().scratch / "cache", theirCache);
        F().Open();
        // The base is read apart from opening the window, and the counts below need that reading
        // finished.
        F().window->WaitForIndex();
        const auto program = F().Program().u16string();
        const auto base = F().Base().u16string();
        {
            // Opens the index the window has just filled, by the same program and base paths. The
            // inner scope lets it go before the other user files anything.
            const auto mine = contentindex::OpenBaseIndex(program, base);
            // With no walk left to do, the 3 documents are the whole base and not a part read so
            // far.
            QVERIFY(!mine->NeedsWalk());
            QCOMPARE(mine->DocumentCount(), std::size_t(3));
        }

        // Puts the file straight into the base, without an import, so this window has no word of
        // it from its own work.
        F().AddFile(ParcelStored, testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / ParcelSample));
        contentindex::ContentIndex theirs({base, (theirCache / "theirs.sqlite").u16string(), u"0123456789abcdef"},
                                          contentindex::StoredDocumentReader(program));
        // AddFile only put the file on disk. This call reports its full path to the other user's
        // index, and that is the filing this window has to learn of.
        theirs.Stored({(F().Base() / fs::u8path(ParcelStored)).u16string()});
        SearchContent(QStringLiteral("шмитовский"));
        QCOMPARE(FoundNames(), QStringList{"77 01 0004044 3224 01-04-2021.xml"});
        F().Control<QTabWidget>("PageControl1").setCurrentIndex(0);
        F().Control<QLineEdit>("EdtSearch").setText(QStringLiteral("77 01 0004044 3224"));
        auto& list = F().Control<TCheckListView>("CheckSearchFile");
        const int row = TWindowFixture::RowOf(list, QStringLiteral("77 01 0004044 3224 01-04-2021.xml"));
        // Only the cell is polled; the row was looked up once, before the date had to be there.
        QTRY_COMPARE(list.model()->index(row, TResultModel::DateColumn).data().toString(),
                     QStringLiteral("01.04.2021"));
    }

    // The window reads its base into the content index only once it is drawn: its first list comes first.
    void theBaseIsReadOnceTheWindowIsDrawn()
    {
        namespace contentindex = landex::app::index;
        F().window.reset();
        // With the cache gone, the new window has no index to start from and must plan a walk.
        fs::remove_all(F().scratch / "cache");
        // Built directly, not with Open(), so that the test can stop between the making of the
        // window and its showing.
        F().window = std::make_unique<TForm1>(RecordedDialogs(), F().Program().u16string());
        // The list has rows although the window has not been shown and the walk is still to come.
        QVERIFY(TWindowFixture::Count(F().Control<TCheckListView>("CheckSearchFile")) > 0);
        QVERIFY(F().window->IndexWalkToCome());
        F().window->show();
        // Polling runs the event loop, which lets the window be painted and the walk start.
        // WaitForIndex() then waits for its end.
        QTRY_VERIFY(!F().window->IndexWalkToCome());
        F().window->WaitForIndex();
        const auto index = contentindex::OpenBaseIndex(F().Program().u16string(), F().Base().u16string());
        QVERIFY(!index->NeedsWalk());
        QCOMPARE(index->DocumentCount(), std::size_t(3));
    }

    // A second document of the parcel's number and date, other in content, is stored as its copy "… (2).xml":
    // each is a row only where its own content matches, and once.
    void aStoredCopyIsARowOnlyWhereItsOwnContentMatches_data()
    {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QStringList>("names");
        // The two spellings differ by one letter, and neither contains the other, so each can
        // match only its own document.
        QTest::newRow("the first only") << QStringLiteral("шмитовский") << QStringList{ParcelName};
        QTest::newRow("the copy only") << QStringLiteral("шмидтовский") << QStringList{ParcelCopyName};
        QTest::newRow("both, each once") << QStringLiteral("москва") << QStringList{ParcelCopyName, ParcelName};
    }
    void aStoredCopyIsARowOnlyWhereItsOwnContentMatches()
    {
        QFETCH(QString, words);
        QFETCH(QStringList, names);
        ImportArchive(ParcelSample);
        const auto text = testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / ParcelSample);
        // The sample with its street renamed throughout; number and date stay the same. Searching
        // again from the same place ends, because the new word does not contain the old one. Sizes
        // are in bytes: the ten letters of "Шмитовский" take 20 in UTF-8.
        std::string other = text;
        for (size_t at = other.find("Шмитовский"); at != std::string::npos; at = other.find("Шмитовский", at))
            other.replace(at, std::string("Шмитовский").size(), "Шмидтовский");
        const auto archive = F().scratch / "in" / "copy.zip";
        // The entry inside keeps the sample's name and only the archive's name differs.
        // ImportArchive cannot be used, as it takes the text from the sample on disk.
        testsupport::WriteZip(archive, {{ParcelSample, other}});
        RecordedDialogs().Answers << QStringList{Path(archive)};
        QTest::mouseClick(&F().Control<QPushButton>("BtnBaseDir"), Qt::LeftButton);
        F().window->WaitForWork();
        RecordedDialogs().Messages.clear();
        // Makes sure the second document was filed as a copy before anything is searched;
        // otherwise a wrong result could come from the import.
        QVERIFY(fs::exists(F().Base() / fs::u8path(std::string(ParcelFolder) + "/" + ParcelCopyName)));

        SearchContent(words);
        QCOMPARE(FoundNames(), names);
    }

    // A document stored after the index was made is found at the next search, from the journal.
    void anImportAfterASearchIsFound()
    {
        // Gives the index a search before the import, and shows that none of the three samples
        // holds the word.
        SearchContent(QStringLiteral("Шмитовский"));
        QCOMPARE(FoundNames(), QStringList{});
        ImportArchive(ParcelSample);
        SearchContent(QStringLiteral("шмитовский"));
        QCOMPARE(FoundNames(), QStringList{"77 01 0004044 3224 01-04-2021.xml"});
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this .cpp and not in a
// header.
LANDEX_WINDOW_TEST_MAIN(ContentSearchTest)
#include "ContentSearchTest.moc"
