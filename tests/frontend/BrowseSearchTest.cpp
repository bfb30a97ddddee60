// The window at start, the browse page and the search page, on the real engine.
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "app/Texts.h"
#include "app/index/BaseIndex.h"
#include "frontend/CardView.h"
#include "frontend/Texts.h"
#include "frontend/Translations.h"
#include "platform/Exception.h"
#include "platform/Text.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabWidget>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>

#include <optional>
#include <unistd.h>

// Whether LeakSanitizer checks this process at exit (gcc defines the first, clang answers the second).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool LeakCheckAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// Tested in a nested #if because a compiler without __has_feature could not parse
// __has_feature(address_sanitizer) in the same condition as the defined() check.
constexpr bool LeakCheckAtExit = true;
#else
constexpr bool LeakCheckAtExit = false;
#endif
#else
constexpr bool LeakCheckAtExit = false;
#endif

using namespace landex::frontend;
using landex::app::ExportNoKindText;
using landex::app::StaleListText;

namespace {

// The stems begin with the number of the folder they are filed in. DocA and DocB share 36 20 and
// DocC lies under 36 21, so the mask "36 20" finds two documents, "36 21" one and "36 2*" all
// three.
constexpr char DocA[] = "36 20 100 1 01-02-2020";
constexpr char DocB[] = "36 20 200 5 03-04-2021";
constexpr char DocC[] = "36 21 300 7 05-06-2022";

QString Xml(const char* stem)
{
    return QString::fromUtf8(stem) + QStringLiteral(".xml");
}

// Takes a copy and sorts that. Expected rows pass through it before they are compared with
// SortedRows, so the order in which a test writes them does not matter.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

// An object whose event handler fails, for the application's last line of defence.
class TFailingObject final : public QObject
{
public:
    // Throws on whatever event arrives, so a single sendEvent is enough to bring an exception out
    // of a handler.
    bool event(QEvent*) override { throw platform::Exception(u"Сбой обработчика"); }
};

// A folder of the base nobody may open, for the scope: mode 000, and as root (whom modes do not stop) the
// effective user "nobody" meanwhile, the rest of the scratch readable by all.
class TUnreadableFolder
{
public:
    // Both modes are set before the user changes, since afterwards the process may no longer have
    // the right to set them. The scratch folder becomes 0755 (0777 without the write bits of group
    // and others), so that the other user can still enter it and reach the readable part of the
    // base. The call is not recursive: the folders below keep their modes.
    TUnreadableFolder(const std::filesystem::path& scratch, const std::filesystem::path& folder) : folder_(folder)
    {
        std::filesystem::permissions(scratch, std::filesystem::perms::all & ~std::filesystem::perms::others_write &
                                                  ~std::filesystem::perms::group_write);
        std::filesystem::permissions(folder_, std::filesystem::perms::none);
        // The flag is set only when the switch succeeded, so the destructor switches back exactly
        // then. Changing just the effective user leaves the real user root, which is what allows
        // the return.
        if (::geteuid() == 0 && ::seteuid(65534) == 0)
            asRoot_ = true;
    }
    ~TUnreadableFolder()
    {
        // The user comes back before the mode is restored, because only the owner or root may
        // change it. A destructor cannot report failure, and going on as the other user would
        // upset the tests that follow, so the process ends here.
        if (asRoot_ && ::seteuid(0) != 0)
            std::abort();
        // Gives the owner full access (0700), not the mode the folder had before; that is enough
        // for its contents to be listed and removed again.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    }
    // A copy would switch the user and restore the mode a second time, at the end of its own life.
    TUnreadableFolder(const TUnreadableFolder&) = delete;
    TUnreadableFolder& operator=(const TUnreadableFolder&) = delete;

private:
    std::filesystem::path folder_;
    bool asRoot_ = false;
};

} // namespace

// Drives the window through its real controls: a test types a number, searches by masks or clicks,
// then compares the rows, texts and recorded messages. The base on disk is rebuilt for each test
// function and each data row, so a test may add, remove or lock folders without touching the next
// one.
class BrowseSearchTest : public QObject
{
    Q_OBJECT

private:
    // Optional so that init can build a new fixture and cleanup can destroy it while the test
    // object itself lives on.
    std::optional<TWindowFixture> fixture;

    // Dereferences without a check, so this and the accessors built on it may be used only between
    // init and cleanup.
    TWindowFixture& F() { return *fixture; }
    QLineEdit& Number() { return F().Control<QLineEdit>("EdtSearch"); }
    TCheckListView& Browse() { return F().Control<TCheckListView>("CheckSearchFile"); }
    TCheckListView& Found() { return F().Control<TCheckListView>("CheckSearchMask"); }
    QPlainTextEdit& Masks() { return F().Control<QPlainTextEdit>("MemoMask"); }
    QPlainTextEdit& MaskInfo() { return F().Control<QPlainTextEdit>("MemoSearchMask"); }
    QTabWidget& Pages() { return F().Control<QTabWidget>("PageControl1"); }

    // Files a document as three files of one stem. The .inf file gets no row of its own: browsing
    // 36 20 100 shows the .xml, the .zip and the subfolder.
    void AddDocument(const std::string& folder, const char* stem)
    {
        for (const char* ext : {".xml", ".inf", ".zip"})
            F().AddFile(folder + "/" + stem + ext);
    }
    // Switch to the search page before calling this: a page change empties the mask box, so text
    // entered earlier would be lost. The text replaces what the box held.
    void SearchMasks(const QString& text)
    {
        Masks().setPlainText(text);
        QTest::mouseClick(&F().Control<QToolButton>("spbtnSearch"), Qt::LeftButton);
    }
    // Setting the text is enough to start the lookup, and the tests read the rows straight
    // afterwards. A line edit announces only a changed text, so setting the number it already
    // shows starts nothing.
    void GoTo(const QString& number) { Number().setText(number); }
    QStringList AllMessages() const
    {
        QStringList texts;
        for (const auto& message : RecordedDialogs().Messages)
            texts << message.Text;
        return texts;
    }

private slots:
    // The base is filled before the window opens, because the window lists the top level as it
    // starts. Folders 36 20 100 2 and 37 stay empty; the first gives a document's folder a
    // subfolder row, the second gives the top level a second row.
    void init()
    {
        fixture.emplace();
        AddDocument("36/36 20/36 20 100", DocA);
        F().AddFolder("36/36 20/36 20 100/36 20 100 2");
        AddDocument("36/36 20/36 20 200", DocB);
        AddDocument("36/36 21/36 21 300", DocC);
        F().AddFolder("37");
        F().Open();
    }
    void cleanup() { fixture.reset(); }

    void startUpShowsTheTopLevelOfTheBase()
    {
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36", "37"}));
        QCOMPARE(Pages().currentIndex(), 0);
        QCOMPARE(F().window->windowTitle(), QStringLiteral("Landex 0.2.2"));
        QCOMPARE(F().window->size(), QSize(900, 650));
        QVERIFY(F().Control<QCheckBox>("CheckXML").isChecked());
        QVERIFY(!F().Control<QCheckBox>("CheckZIP").isChecked());
        QVERIFY(F().Control<QCheckBox>("chBoxMXml").isChecked());
        QVERIFY(!F().Control<QCheckBox>("chBoxMZip").isChecked());
        QVERIFY(TWindowFixture::Count(Found()) == 0 && F().Control<QListWidget>("lstLoad").count() == 0);
        QVERIFY(RecordedDialogs().Messages.empty());
    }

    // Kept in the program's own settings when the window closes, given back at the next start.
    void sizePlaceSplittersAndPageAreRememberedAcrossTwoStarts()
    {
        auto& window = *F().window;
        window.setGeometry(QRect(20, 30, 700, 500));
        // Lets the new geometry reach the layout before the splitter is set, since a splitter
        // shares out the space it has at that moment.
        QCoreApplication::processEvents();
        auto& splitter = F().Control<QSplitter>("spl3");
        splitter.setSizes({150, 200});
        // The sizes are read back instead of assuming 150 and 200, because the splitter scales
        // what it is asked for to its real extent.
        const auto sizes = splitter.sizes();
        Pages().setCurrentIndex(3);
        window.close();
        const auto geometry = window.geometry();
        // The first window is destroyed before the second opens, so the values checked below can
        // come only from the stored settings.
        F().window.reset();

        F().Open();
        QCOMPARE(F().window->geometry(), geometry);
        QCOMPARE(Pages().currentIndex(), 3);
        // The sizes were taken with page 0 in front, so that page is brought back before they are
        // compared.
        Pages().setCurrentIndex(0);
        QCOMPARE(F().Control<QSplitter>("spl3").sizes(), sizes);
    }

    void standardDialogsSpeakRussian()
    {
        QVERIFY(LoadQtTranslations(*QCoreApplication::instance()));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    }

    void controlsCarryTheirNamesAndTexts_data()
    {
        // Qt Test runs the function of the same name without _data once for each row below. A
        // control that is renamed or gets another caption needs its row changed here.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("back") << "spbtnBack"
                              << "Назад";
        QTest::newRow("upload") << "btnUpload"
                                << "Выгрузить";
        QTest::newRow("search") << "spbtnSearch"
                                << "Поиск";
        QTest::newRow("upload mask") << "btnUploadMask"
                                     << "Выгрузить";
        QTest::newRow("load") << "BtnBaseDir"
                              << "Загрузить ZIP архивы в базу";
        QTest::newRow("xml") << "CheckXML"
                             << "XML";
        QTest::newRow("zip") << "CheckZIP"
                             << "ZIP";
        QTest::newRow("mask xml") << "chBoxMXml"
                                  << "XML";
        QTest::newRow("mask zip") << "chBoxMZip"
                                  << "ZIP";
        QTest::newRow("label upload") << "lblUpload"
                                      << "Выгрузка файлов";
        QTest::newRow("label 1") << "lbl1"
                                 << "Выгрузка файлов";
        QTest::newRow("version") << "Version"
                                 << "Landex Version 0.2.2 (" LANDEX_BUILD_TYPE ")";
        QTest::newRow("maker") << "Label2"
                               << "Landex";
        QTest::newRow("address") << "Label3"
                                 << "https://landex.example.org";
        QTest::newRow("contact") << "Label4"
                                 << "e-mail: landex@example.org";
    }
    void controlsCarryTheirNamesAndTexts()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        // Looked up as a plain widget because the rows mix buttons and labels. The casts below
        // then pick the right text(), and a control of another kind fails the test instead of
        // passing unchecked.
        auto* control = F().window->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        if (auto* button = qobject_cast<QAbstractButton*>(control))
            QCOMPARE(button->text(), text);
        else if (auto* label = qobject_cast<QLabel*>(control))
            QCOMPARE(label->text(), text);
        else
            QFAIL("neither a button nor a label");
    }

    void pagesMenuAndHints()
    {
        QStringList titles;
        for (int i = 0; i < Pages().count(); ++i)
            titles << Pages().tabText(i);
        QCOMPARE(titles, QStringList({"Просмотр базы", "Поиск", "Загрузка данных", "О Landex"}));
        QCOMPARE(Number().toolTip(), QStringLiteral("Поиск по одному кадастровому номеру"));
        QVERIFY(Masks().toolTip().startsWith(QStringLiteral("Поиск по нескольким кадастровым номерам")));
        QStringList items;
        // A separator has no text of its own, so it is written as "-"; this way the comparison
        // also fixes where the groups of the menu begin and end.
        for (const auto* action : F().Control<QMenu>("MenuUpload").actions())
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(items, QStringList({"Выбрать все", "Очистить  выбор", "Обновить", "-", "Вывести сведения", "Карточка",
                                     "История", "Проверить подпись", "Выгрузить в ГИС…", "-", "Реестр…",
                                     "Реестр: строка на каждое право", "Реестр: без имён физических лиц"}));
        QCOMPARE(Browse().contextMenuPolicy(), Qt::CustomContextMenu);
        QCOMPARE(Found().contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // Names a hash-ordered file system lists in any order come in natural order: digit runs as numbers,
    // letters without regard to case, folders before files.
    void aBrowseListComesInNaturalOrder()
    {
        for (const char* folder : {"36/36 20/36 20 154", "36/36 20/36 20 4", "36/36 20/36 20 289", "36/36 20/36 20 45",
                                   "36/36 20/36 20 86", "36/36 20/36 20 1000", "36/36 20/36 20 b", "36/36 20/36 20 A"})
            F().AddFolder(folder);
        F().AddFile("36/36 20/36 20 10 01-01-2020.xml");
        F().AddFile("36/36 20/36 20 9 01-01-2020.xml");
        GoTo(QStringLiteral("36 20"));
        // Compared through Rows, which keeps the order shown, and not through SortedRows. Ordering
        // by character would put 1000 directly after 100 and the file numbered 10 before the one
        // numbered 9; by value, 289 comes before 1000 and 9 before 10.
        QCOMPARE(
            TWindowFixture::Rows(Browse()),
            QStringList({"36 20 4", "36 20 45", "36 20 86", "36 20 100", "36 20 154", "36 20 200", "36 20 289",
                         "36 20 1000", "36 20 A", "36 20 b", "36 20 9 01-01-2020.xml", "36 20 10 01-01-2020.xml"}));
    }

    // Each keystroke lists what its prefix finds; a prefix that names no folder empties the list, which says so.
    void typingANumberListsWhatEachPrefixFinds()
    {
        struct Step
        {
            char key;
            QStringList rows;
        };
        const QStringList district{"36 20", "36 21"};
        // The box grows by one character a step: "3" names no folder, "36" lists its two
        // districts, "36 " with its trailing blank lists the same, "36 2" names none again, and
        // "36 20" lists the two numbers below it.
        const std::vector<Step> steps{
            {'3', {}}, {'6', district}, {' ', district}, {'2', {}}, {'0', {"36 20 100", "36 20 200"}}};
        auto& info = F().Control<QPlainTextEdit>("MemoInf");
        for (const auto& step : steps) {
            // Planted before each key so that the check at the end of the loop shows that this
            // lookup emptied the box, whether or not it found rows.
            info.setPlainText(QStringLiteral("old"));
            QTest::keyClick(&Number(), step.key);
            QCOMPARE(TWindowFixture::SortedRows(Browse()), step.rows);
            if (step.rows.isEmpty())
                QCOMPARE(Browse().EmptyText(), QString::fromUtf16(NothingFoundRowsText));
            QVERIFY(info.toPlainText().isEmpty());
        }
    }

    // The rows of the earlier lookup would otherwise stand for entries the engine no longer holds.
    void aLookupFindingNothingAfterOneThatFoundRowsEmptiesTheList()
    {
        GoTo(QStringLiteral("36 20"));
        // Checked so that the last line of the test can show that the mark does not return with
        // the row when the same number is looked up again.
        TWindowFixture::CheckRow(Browse(), QStringLiteral("36 20 100"));
        GoTo(QStringLiteral("36 20 999"));
        QCOMPARE(TWindowFixture::Count(Browse()), 0);
        QCOMPARE(Browse().EmptyText(), QString::fromUtf16(NothingFoundRowsText));
        GoTo(QStringLiteral("36 20"));
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36 20 100", "36 20 200"}));
        QVERIFY(TWindowFixture::CheckedRows(Browse()).isEmpty());
    }

    // The folder is written where the engine reads it and a fresh engine is bound on it.
    void changingTheBaseFolderBindsAFreshEngineOnIt()
    {
        const auto path = [](const std::filesystem::path& folder) { return QString::fromStdString(folder.string()); };
        auto& shown = F().Control<QLabel>("lblBaseDir");
        QCOMPARE(shown.text(), QStringLiteral("Папка базы: ") + path(F().Base()));
        // Leaves a number in the box; the check below that it is empty would otherwise prove
        // nothing, as the box starts empty.
        GoTo(QStringLiteral("36"));
        const auto other = F().scratch / "other base";
        std::filesystem::create_directories(other / "50");
        // The answer is queued before the click because the dialog opens and is answered while the
        // click is being handled.
        RecordedDialogs().Answers << QStringList{path(other)};
        QTest::mouseClick(&F().Control<QPushButton>("btnBaseFolder"), Qt::LeftButton);
        QCOMPARE(RecordedDialogs().Dialogs, QStringList({"BaseFolderDialog"}));
        QCOMPARE(shown.text(), QStringLiteral("Папка базы: ") + path(other));
        QVERIFY(Number().text().isEmpty());
        QCOMPARE(TWindowFixture::Rows(Browse()), QStringList({"50"}));
        // The line break is part of the text sought, so a longer path that merely begins with this
        // folder does not match.
        QVERIFY(testsupport::ReadText(F().Program() / "Landex.ini").find("Directory=" + other.string() + "\n") !=
                std::string::npos);

        // A folder that is not there is shown as such, not as an empty search.
        const auto missing = F().scratch / "missing";
        RecordedDialogs().Answers << QStringList{path(missing)};
        QTest::mouseClick(&F().Control<QPushButton>("btnBaseFolder"), Qt::LeftButton);
        QCOMPARE(shown.text(),
                 QStringLiteral("Папка базы: ") + path(missing) + QStringLiteral(" (папка не существует)"));
        QCOMPARE(Browse().EmptyText(),
                 QString::fromUtf16(MissingBaseText) + path(missing) + QString::fromUtf16(MissingBaseHint));
        QVERIFY(RecordedDialogs().Messages.empty());
    }

    void anEmptyOrMissingBaseSaysSoWithItsFolder()
    {
        const auto base = QString::fromStdString(F().Base().string());
        std::filesystem::remove_all(F().Base());
        // The box is empty at the start, so clearing it alone would change nothing and start no
        // lookup. Putting a number in first makes the clear a real change, which then finds the
        // base gone.
        Number().setText(QStringLiteral("36"));
        Number().clear();
        QCOMPARE(TWindowFixture::Count(Browse()), 0);
        QCOMPARE(Browse().EmptyText(),
                 QString::fromUtf16(MissingBaseText) + base + QString::fromUtf16(MissingBaseHint));

        std::filesystem::create_directories(F().Base());
        // Back on an empty number lists the top level anew, so the folder just created again is
        // noticed without any change to the text.
        QTest::mouseClick(&F().Control<QToolButton>("spbtnBack"), Qt::LeftButton);
        QVERIFY2(Browse().EmptyText().startsWith(QString::fromUtf16(EmptyBasePrefix)),
                 qPrintable(Browse().EmptyText()));
        QVERIFY(Browse().EmptyText().endsWith(base));
    }

    void doubleClickStepsIntoFoldersAndBackGoesUp()
    {
        TWindowFixture::DoubleClickRow(Browse(), "36");
        QCOMPARE(Number().text(), QStringLiteral("36"));
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36 20", "36 21"}));
        TWindowFixture::DoubleClickRow(Browse(), "36 20");
        TWindowFixture::DoubleClickRow(Browse(), "36 20 100");
        // The number now stands at 36 20 100, whose folder holds a subfolder and the files of
        // DocA; folders and files are listed together.
        QCOMPARE(TWindowFixture::SortedRows(Browse()),
                 Sorted({"36 20 100 2", Xml(DocA), QString::fromUtf8(DocA) + QStringLiteral(".zip")}));
        QTest::mouseClick(&F().Control<QToolButton>("spbtnBack"), Qt::LeftButton);
        QCOMPARE(Number().text(), QStringLiteral("36 20"));
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36 20 100", "36 20 200"}));
    }

    void backGoesOneLevelUp_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("up");
        QTest::addColumn<QStringList>("rows");
        // In the rows below, going up drops the last part of the number, and the result is written
        // with blanks even when the number was typed with colons: both "36 20 100" and "36:20:100"
        // become "36 20". A single part gives the empty text, and an empty number stays empty but
        // still lists the top level.
        QTest::newRow("blanks") << "36 20 100"
                                << "36 20" << QStringList({"36 20 100", "36 20 200"});
        QTest::newRow("colons") << "36:20:100"
                                << "36 20" << QStringList({"36 20 100", "36 20 200"});
        QTest::newRow("one part") << "36"
                                  << "" << QStringList({"36", "37"});
        QTest::newRow("empty") << ""
                               << "" << QStringList({"36", "37"});
    }
    void backGoesOneLevelUp()
    {
        QFETCH(QString, number);
        QFETCH(QString, up);
        QFETCH(QStringList, rows);
        GoTo(number);
        F().Control<QPlainTextEdit>("MemoInf").setPlainText(QStringLiteral("old"));
        QTest::mouseClick(&F().Control<QToolButton>("spbtnBack"), Qt::LeftButton);
        QCOMPARE(Number().text(), up);
        QCOMPARE(TWindowFixture::SortedRows(Browse()), rows);
        QVERIFY(F().Control<QPlainTextEdit>("MemoInf").toPlainText().isEmpty());
    }

    // A document's row opens its card; the number and the rows stay.
    void aFileRowDoubleClickedOpensItsCardAndChangesNoRows()
    {
        GoTo(QStringLiteral("36 20 100"));
        // Taken in the order shown, so the comparison after the double click would notice a
        // reordered list as well as a changed one.
        const auto before = TWindowFixture::Rows(Browse());
        TWindowFixture::DoubleClickRow(Browse(), Xml(DocA));
        QCOMPARE(Number().text(), QStringLiteral("36 20 100"));
        QCOMPARE(TWindowFixture::Rows(Browse()), before);
        // A card is made as a child of the window, which is how the tests find and count the open
        // ones.
        QCOMPARE(F().window->findChildren<TCardView*>().size(), 1);
    }

    void aDoubleClickWithoutACurrentRowDoesNothing()
    {
        const auto rows = TWindowFixture::Rows(Browse());
        TWindowFixture::SetCurrentRow(Browse(), -1);
        // The point lies three pixels above the lower edge of the list, below its few rows, so the
        // double click hits no row; the row set to -1 above ensures that no earlier one stands in
        // for it.
        QTest::mouseDClick(Browse().viewport(), Qt::LeftButton, {}, QPoint(5, Browse().viewport()->height() - 3));
        QVERIFY(Number().text().isEmpty());
        QCOMPARE(TWindowFixture::Rows(Browse()), rows);

        Pages().setCurrentIndex(1);
        SearchMasks(QStringLiteral("36"));
        TWindowFixture::SetCurrentRow(Found(), -1);
        QTest::mouseDClick(Found().viewport(), Qt::LeftButton, {}, QPoint(5, Found().viewport()->height() - 3));
        QVERIFY(TWindowFixture::CheckedRows(Found()).isEmpty());
    }

    void maskSearch_data()
    {
        // The rows expected are .xml files alone because at the start the mask page has XML
        // checked and ZIP unchecked. An empty box is the exception: it lists the top-level folders
        // instead of documents.
        QTest::addColumn<QString>("masks");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("info");
        QTest::newRow("found") << "36 20" << Sorted({Xml(DocA), Xml(DocB)}) << "";
        QTest::newRow("one mask a line") << "36 20 100\n36 21" << Sorted({Xml(DocA), Xml(DocC)}) << "";
        QTest::newRow("starred") << "36 2*" << Sorted({Xml(DocA), Xml(DocB), Xml(DocC)}) << "";
        QTest::newRow("nothing") << "99" << QStringList() << QString::fromUtf16(NothingFoundText);
        QTest::newRow("empty box") << "" << QStringList({"36", "37"}) << "";
    }
    void maskSearch()
    {
        QFETCH(QString, masks);
        QFETCH(QStringList, rows);
        QFETCH(QString, info);
        Pages().setCurrentIndex(1);
        // Fills the list first, so that the case finding nothing shows that the old rows are
        // removed, not just that none were added.
        SearchMasks(QStringLiteral("36"));
        QVERIFY(TWindowFixture::Count(Found()) > 0);
        SearchMasks(masks);
        QCOMPARE(TWindowFixture::SortedRows(Found()), rows);
        QCOMPARE(MaskInfo().toPlainText(), info);
    }

    // The search lists the rest of the base and names the folder in the page's log, as landex does.
    void aMaskSearchNamesTheFolderItCannotReadAndListsTheRest()
    {
        // Once a process has changed its effective user, LeakSanitizer's check at its exit reports Qt's
        // application palette and locale data as lost, even when the user is changed back at once.
        if (LeakCheckAtExit && ::geteuid() == 0)
            QSKIP("as root this needs another effective user, which LeakSanitizer's check at exit cannot follow");
        Pages().setCurrentIndex(1);
        const auto unreadable = F().Base() / "36" / "36 21";
        {
            // The scope closes right after the search, so the rows and the log are compared with
            // the user and the mode already restored. The folder passed first is the parent of the
            // base, which the other user has to get through.
            const TUnreadableFolder scope(F().Base().parent_path(), unreadable);
            SearchMasks(QStringLiteral("36 2*"));
        }
        // DocC lies in the locked folder and is therefore missing, though the mask "36 2*" matches
        // it.
        QCOMPARE(TWindowFixture::SortedRows(Found()), Sorted({Xml(DocA), Xml(DocB)}));
        const auto named =
            QString::fromStdU16String(platform::FormatText(FolderPassedOverText, {unreadable.u16string()}));
        QCOMPARE(MaskInfo().toPlainText(), named);
    }

    // A search listing far more documents than the content index holds (filed by hand, after the window's walk):
    // the list's columns read only the top of it into the index, and closing the window gives that up, so the
    // application's threads end without having read the list through.
    void closingAfterALongListDoesNotWaitForEveryDocumentToBeRead()
    {
        // The window's own walk over the base has to end before the files are added; otherwise it
        // could read them into the index itself and the count at the end would say nothing about
        // the list.
        F().window->WaitForIndex();
        constexpr int Listed = 3000;
        for (int i = 1; i <= Listed; ++i)
            F().AddFile("50/50 1/50 1 1/50 1 1 " + std::to_string(i) + " 01-01-2020.xml", "<x/>");
        Pages().setCurrentIndex(1);
        SearchMasks(QStringLiteral("50 1 1"));
        QCOMPARE(TWindowFixture::Count(Found()), Listed);
        // The window goes first, so that the reading it has asked for is given up; the wait after
        // it then lasts only as long as the work that is still running.
        F().window.reset();
        QThreadPool::globalInstance()->waitForDone();
        const auto index = landex::app::index::OpenBaseIndex(F().Program().u16string(), F().Base().u16string());
        // The limit is half the list, 1500 of 3000 documents: generous enough for the rows read at
        // the top, yet far below what reading the list through would leave in the index.
        QVERIFY2(index->DocumentCount() < std::size_t(Listed / 2), qPrintable(QString::number(index->DocumentCount())));
    }

    void aSearchByFiveNumbersNamesTheTwoThatAreMissing()
    {
        Pages().setCurrentIndex(1);
        auto& missing = F().Control<QPlainTextEdit>("MemoMissing");
        // isHidden asks about the box itself, whatever page is in front. Below, isVisibleTo also
        // asks whether anything between the box and the window hides it.
        QVERIFY(missing.isHidden());
        // Blanks and colons are mixed on purpose: 36:21:300 finds DocC just as 36 21 300 would.
        // The two numbers without a document are named in the order typed, written with blanks.
        SearchMasks(QStringLiteral("36 20 100\n36 20 999\n36:21:300\n47 01 01\n36 20 200"));
        QCOMPARE(TWindowFixture::SortedRows(Found()), Sorted({Xml(DocA), Xml(DocB), Xml(DocC)}));
        QVERIFY(missing.isVisibleTo(F().window.get()));
        QVERIFY(missing.isReadOnly());
        QCOMPARE(missing.toPlainText(), QStringLiteral("Нет в базе: 36 20 999, 47 01 01"));
        SearchMasks(QStringLiteral("36 20 100"));
        QVERIFY(missing.isHidden());
        // Commas separate the entries as line breaks do. With none found, the list shows its own
        // text and the box names both.
        SearchMasks(QStringLiteral("99, 98"));
        QCOMPARE(missing.toPlainText(), QStringLiteral("Нет в базе: 99, 98"));
        QCOMPARE(Found().EmptyText(), QString::fromUtf16(NothingFoundRowsText));
    }

    // The browse page names its list's entries that found nothing as the search page does, the texts that
    // are no cadastral number first.
    void aLookupNamesTheNumbersThatAreNotInTheBase()
    {
        auto& missing = F().Control<QPlainTextEdit>("MemoMissingNum");
        QVERIFY(missing.isHidden());
        GoTo(QStringLiteral("36 20 100, 36 20 999, abc, 36:21"));
        QCOMPARE(TWindowFixture::Rows(Browse()).size(), 4); // three files and a folder
        QVERIFY(missing.isVisibleTo(F().window.get()));
        QVERIFY(missing.isReadOnly());
        // The text that is no number and the number that is not in the base stand on separate
        // lines; the entries that found something are not named at all.
        QCOMPARE(missing.toPlainText(), QStringLiteral("Не является кадастровым номером: abc\nНет в базе: 36 20 999"));
        GoTo(QStringLiteral("47"));
        QCOMPARE(missing.toPlainText(), QStringLiteral("Нет в базе: 47"));
        QCOMPARE(Browse().EmptyText(), QString::fromUtf16(NothingFoundRowsText));
        GoTo(QString());
        QVERIFY(missing.isHidden());
    }

    // The list lets events run after each batch of rows; a search started then replaces the list, and the first
    // filling must not append its remaining rows to it.
    void aSearchStartedWhileTheListFillsReplacesItWhole()
    {
        Pages().setCurrentIndex(1);
        // Queued before the first search begins, so it fires as soon as the filling lets events
        // run. The nested search then completes inside the outer one, and the outer has to notice
        // on its return that the list is no longer its own.
        QTimer::singleShot(0, this, [this] { SearchMasks(QStringLiteral("36 21")); });
        SearchMasks(QStringLiteral("36 2*"));
        // If the first filling went on after the nested search, the rows of DocA or DocB would
        // stand here beside the one of DocC.
        QCOMPARE(TWindowFixture::Rows(Found()), QStringList({Xml(DocC)}));
    }

    // Every row the search finds is a document: a double click opens its card and leaves the check marks.
    void doubleClickOnASearchRowOpensItsCardAndKeepsTheCheckMarks()
    {
        Pages().setCurrentIndex(1);
        SearchMasks(QStringLiteral("36 20"));
        TWindowFixture::CheckRow(Found(), Xml(DocB));
        TWindowFixture::DoubleClickRow(Found(), Xml(DocA));
        QCOMPARE(TWindowFixture::CheckedRows(Found()), QStringList({Xml(DocB)}));
        // The checked row is double-clicked too: a click that toggled the mark would show here as
        // an unchecked DocB, and on the line above as a checked DocA.
        TWindowFixture::DoubleClickRow(Found(), Xml(DocB));
        QCOMPARE(TWindowFixture::CheckedRows(Found()), QStringList({Xml(DocB)}));
        QCOMPARE(F().window->findChildren<TCardView*>().size(), 2);
        QCOMPARE(TWindowFixture::SortedRows(Found()), Sorted({Xml(DocA), Xml(DocB)}));
    }

    void aPageChangeResetsBothPagesAndTheLog()
    {
        GoTo(QStringLiteral("36 20"));
        Pages().setCurrentIndex(1);
        QVERIFY(Number().text().isEmpty());
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36", "37"}));
        SearchMasks(QStringLiteral("99"));
        Masks().setPlainText(QStringLiteral("36"));
        // Put in by hand, as nothing is imported here; it gives the page change a log entry to
        // clear.
        F().Control<QListWidget>("lstLoad").addItem(QStringLiteral("earlier line"));
        // Fills the list again after the search for 99 left it empty, so that the page change
        // below has rows to remove.
        SearchMasks(QStringLiteral("36"));
        QVERIFY(TWindowFixture::Count(Found()) > 0);

        // The box is empty already, yet the number search runs and sees the new folder.
        F().AddFolder("38");
        Pages().setCurrentIndex(2);
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36", "37", "38"}));
        QVERIFY(Masks().toPlainText().isEmpty());
        QCOMPARE(TWindowFixture::Count(Found()), 0);
        QVERIFY(MaskInfo().toPlainText().isEmpty());
        QCOMPARE(F().Control<QListWidget>("lstLoad").count(), 0);
        Pages().setCurrentIndex(0);
        QCOMPARE(TWindowFixture::SortedRows(Browse()), QStringList({"36", "37", "38"}));
    }

    // The engine's message as it is: this one ends in a quotation mark, coded below the full stop.
    void anEngineErrorReachesTheErrorBoxAndTheWindowStaysUsable()
    {
        Pages().setCurrentIndex(1);
        SearchMasks(QStringLiteral("36 20"));
        const auto rows = TWindowFixture::Rows(Found());
        SearchMasks(QStringLiteral("36 [*"));
        // The text shows the pattern the engine built: the mask typed followed by "*.xml", so "36
        // [*" becomes "36 [**.xml" and its bracket is never closed.
        QCOMPARE(AllMessages(), QStringList({"Unclosed bracket set in file name pattern \"36 [**.xml\""}));
        QCOMPARE(RecordedDialogs().Messages.front().Kind, TMessageKind::Error);
        // A failed search leaves the earlier rows standing, unlike one that finds nothing, which
        // empties the list.
        QCOMPARE(TWindowFixture::Rows(Found()), rows);
        SearchMasks(QStringLiteral("36 21"));
        QCOMPARE(TWindowFixture::Rows(Found()), QStringList({Xml(DocC)}));
    }

    void anExceptionEscapingAnyEventHandlerIsShownByTheApplication()
    {
        TFailingObject failing;
        QEvent event(QEvent::User);
        // sendEvent passes through the application's notify, where the exception is caught;
        // calling event() directly would let it escape into the test.
        QCoreApplication::sendEvent(&failing, &event);
        // The exception was thrown without a full stop and is shown with one, unlike the engine's
        // message in the test before, which keeps its closing quotation mark as its end.
        QCOMPARE(AllMessages(), QStringList({"Сбой обработчика."}));
        QCOMPARE(RecordedDialogs().Messages.front().Kind, TMessageKind::Error);
    }
};

// The .moc include after this line holds the meta-object code for the class; it has to follow the
// class because the class is declared in this source file and not in a header.
LANDEX_WINDOW_TEST_MAIN(BrowseSearchTest)
#include "BrowseSearchTest.moc"
