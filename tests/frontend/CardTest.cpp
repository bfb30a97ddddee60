// The card command of the window: which rows open a card, the view, its PDF and its print.
#include "WindowFixture.h"
#include "WindowTestMain.h"

#include "frontend/CardView.h"
#include "frontend/Texts.h"

#include <QAction>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace fs = std::filesystem;

namespace {

// These three describe one parcel and have to change together: the number as typed, with colons,
// the folders that hold it, one more part a level, and the document's stem, which is the number
// with blanks and a date.
constexpr char ParcelNumber[] = "47:20:0835002:286";
constexpr char ParcelFolder[] = "47/47 20/47 20 0835002/47 20 0835002 286";
constexpr char ParcelStem[] = "47 20 0835002 286 22-11-2016";

QString Q(const char* text)
{
    return QString::fromUtf8(text);
}

// The text of a PDF as pdftotext reads it, and its page count as pdfinfo tells it.
QString PdfText(const fs::path& pdf)
{
    // The "-" sends the text to standard output. If the tool is missing or takes longer than 30
    // seconds, the result is empty or cut short, so a caller looking for a text in it fails
    // instead of passing.
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QString::fromStdString(pdf.string()), QStringLiteral("-")});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Takes what follows the six characters of "Pages:", trims the padding and reads it as a number:
// "Pages:   2" gives 2. Output without such a line gives 0, which fails the caller's check for at
// least one page.
int PdfPages(const fs::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf.string())});
    process.waitForFinished(30000);
    for (const auto& line : QString::fromUtf8(process.readAllStandardOutput()).split(u'\n'))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// The images of a PDF as pdfimages lists them.
int PdfImages(const fs::path& pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), QString::fromStdString(pdf.string())});
    // Three lines of output mean one image. Empty output still splits into one piece, which would
    // give -1, so the result is held at 0 or above.
    process.waitForFinished(30000);
    // Two heading lines, then one line an image.
    return std::max(0, int(QString::fromUtf8(process.readAllStandardOutput()).trimmed().split(u'\n').size()) - 2);
}

} // namespace

// Opens cards from both lists and checks the view, the saved PDF and the printed one. A card is
// finished some time after its row is clicked, so tests fetch it through OpenedCard, which waits,
// and then look at its browser, its full HTML or the files it wrote. PDFs are read back with the
// command-line tools wrapped above, which therefore have to be installed.
class CardTest : public QObject
{
    Q_OBJECT

private:
    std::optional<TWindowFixture> fixture;

    // Const so that Views can be const too. The cast is allowed because the fixture it refers to
    // is not itself a const object.
    TWindowFixture& F() const { return const_cast<TWindowFixture&>(*fixture); }
    TCheckListView& Browse() { return F().Control<TCheckListView>("CheckSearchFile"); }
    TCheckListView& Found() { return F().Control<TCheckListView>("CheckSearchMask"); }
    std::vector<TShownMessage>& Messages() { return RecordedDialogs().Messages; }

    // A stored document: the sample's bytes under the name the import gives them.
    void Store(const std::string& folder, const std::string& stem, const std::string& sample)
    {
        // The document is a real sample, while its archive is just the text "zip": the row of the
        // archive needs a file of that name, not its contents.
        const auto xml = testsupport::ReadText(fs::path(LANDEX_TEST_DATA_DIR) / "samples" / sample);
        F().AddFile(folder + "/" + stem + ".xml", xml);
        F().AddFile(folder + "/" + stem + ".zip", "zip");
    }
    void ShowNumber(const char* number) { F().Control<QLineEdit>("EdtSearch").setText(Q(number)); }
    void SearchMask(const char* mask)
    {
        // The page is switched before the mask is entered, because a page change empties the mask
        // box.
        F().Control<QTabWidget>("PageControl1").setCurrentIndex(1);
        F().Control<QPlainTextEdit>("MemoMask").setPlainText(Q(mask));
        QTest::mouseClick(&F().Control<QToolButton>("spbtnSearch"), Qt::LeftButton);
    }
    void Highlight(TCheckListView& list, const QString& text)
    {
        // Makes the row current without a click, so no card opens and no check mark changes; the
        // menu command then works on this row.
        TWindowFixture::SetCurrentRow(list, TWindowFixture::RowOf(list, text));
    }
    QList<TCardView*> Views() const { return F().window->findChildren<TCardView*>(); }
    // The one open card, once it is made.
    TCardView* OpenedCard()
    {
        // Gives null for no card, for more than one, and for a card not finished within 20
        // seconds. The wait keeps events running, which the card needs in order to finish. Callers
        // have to check the pointer before they use it.
        if (Views().size() != 1)
            return nullptr;
        auto* view = Views().front();
        if (!QTest::qWaitFor([view] { return view->IsDone(); }, 20000))
            return nullptr;
        return view;
    }
    void CloseCards()
    {
        // Views returns a separate list, so deleting a card, which takes it out of the window's
        // children, does not disturb the loop.
        for (auto* view : Views())
            delete view;
    }

private slots:
    void init()
    {
        fixture.emplace();
        // Stored before the window opens, so the document is already in the base when the window
        // first reads it.
        Store(ParcelFolder, ParcelStem, "kvzu_v07_gbezyuk-doc14347518.xml");
        F().Open();
    }
    void cleanup() { fixture.reset(); }

    void DoubleClickOnADocumentOpensItsCard()
    {
        ShowNumber(ParcelNumber);
        TWindowFixture::DoubleClickRow(Browse(), Q(ParcelStem) + QStringLiteral(".xml"));
        auto* view = OpenedCard();
        QVERIFY(view);
        QVERIFY(view->isVisible());
        QVERIFY(view->CardBrowser->toPlainText().contains(Q(ParcelNumber)));
        QVERIFY(
            view->CardBrowser->toPlainText().replace(QChar(0xa0), u' ').contains(QStringLiteral("90 445 ± 526 кв. м")));
        // The contour sketch closes the card: drawn as an image of its SVG, and its coordinates.
        QVERIFY(view->CardBrowser->toPlainText().contains(QStringLiteral("Схема расположения и координаты: ") +
                                                          Q(ParcelNumber)));
        QVERIFY(view->CardBrowser->toPlainText().contains(QStringLiteral("6581205.78")));
        // The browser gets the sketch as an image resource, while FullHtml, checked below, keeps
        // the SVG itself.
        QVERIFY(!view->CardBrowser->toHtml().contains(QStringLiteral("<svg")));
        const QImage sketch = view->CardBrowser->document()
                                  ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("landex-sketch:1")))
                                  .value<QImage>();
        QVERIFY(!sketch.isNull());
        // Drawn, not a blank page: the outline's colour is there.
        bool outlined = false;
        // Looks for one pixel of exactly this colour and stops at the first; a sketch that is
        // blank, or drawn in other colours, has none.
        for (int y = 0; y < sketch.height() && !outlined; ++y)
            for (int x = 0; x < sketch.width() && !outlined; ++x)
                outlined = sketch.pixelColor(x, y) == QColor(QStringLiteral("#dde8f4"));
        QVERIFY(outlined);
        // On a line of its own, not laid out on the heading's.
        int images = 0;
        // An image in a text document stands in its block's text as a single object replacement
        // character. A block equal to that character therefore holds the image and nothing else.
        for (auto block = view->CardBrowser->document()->begin(); block.isValid(); block = block.next())
            if (block.text().contains(QChar::ObjectReplacementCharacter)) {
                ++images;
                QCOMPARE(block.text(), QString(QChar::ObjectReplacementCharacter));
            }
        QCOMPARE(images, 1);
        QVERIFY(view->FullHtml().contains(QStringLiteral("<svg")));
        QVERIFY(view->windowTitle().contains(Q(ParcelNumber)));
        QVERIFY(view->btnPrint->isEnabled() && view->btnSavePdf->isEnabled());
        // The browse list stays where it was.
        QCOMPARE(F().Control<QLineEdit>("EdtSearch").text(), Q(ParcelNumber));
        QVERIFY(Messages().empty());
    }

    void DoubleClickOnAFolderStillStepsIntoIt()
    {
        ShowNumber("47:20:0835002");
        TWindowFixture::DoubleClickRow(Browse(), QStringLiteral("47 20 0835002 286"));
        QCOMPARE(F().Control<QLineEdit>("EdtSearch").text(), QStringLiteral("47 20 0835002 286"));
        QVERIFY(Views().isEmpty());
    }

    // On the search page a double click opens a document's card instead of checking its row.
    void DoubleClickOnAFoundDocumentOpensItsCard()
    {
        SearchMask("47 20*");
        const auto row = Q(ParcelStem) + QStringLiteral(".xml");
        TWindowFixture::DoubleClickRow(Found(), row);
        QVERIFY(OpenedCard());
        QVERIFY(TWindowFixture::CheckedRows(Found()).isEmpty());
    }

    void MenuCommandOpensTheCardOfTheHighlightedRow()
    {
        auto& menu = F().Control<QMenu>("MenuUpload");
        // The action is used only if it bears the expected caption; otherwise the pointer stays
        // null and the next check ends the test.
        auto* command = F().Control<QAction>("actCard").text() == QStringLiteral("Карточка")
                            ? &F().Control<QAction>("actCard")
                            : nullptr;
        QVERIFY(command);
        QVERIFY(menu.actions().contains(command));
        // The archive's row stands for its document too.
        ShowNumber(ParcelNumber);
        Highlight(Browse(), Q(ParcelStem) + QStringLiteral(".zip"));
        command->trigger();
        auto* view = OpenedCard();
        QVERIFY(view);
        QVERIFY(view->CardBrowser->toPlainText().contains(Q(ParcelNumber)));
        // The first card is closed so that an empty list of views below shows that the folder's
        // row opened none.
        CloseCards();
        // A folder's row has no card.
        ShowNumber("47:20:0835002");
        Highlight(Browse(), QStringLiteral("47 20 0835002 286"));
        command->trigger();
        QVERIFY(Views().isEmpty());
        QCOMPARE(Messages().size(), size_t(1));
        QCOMPARE(Messages().front().Text, QString::fromUtf16(landex::frontend::CardNotDocumentText));
    }

    void SavedPdfHoldsTheCard()
    {
        ShowNumber(ParcelNumber);
        TWindowFixture::DoubleClickRow(Browse(), Q(ParcelStem) + QStringLiteral(".xml"));
        auto* view = OpenedCard();
        QVERIFY(view);
        // Named without an extension on purpose: the file is expected at card.pdf, not at card.
        const auto pdf = F().scratch / "out" / "card";
        fs::create_directories(pdf.parent_path());
        RecordedDialogs().Answers << QStringList{QString::fromStdString(pdf.string())};
        QTest::mouseClick(view->btnSavePdf, Qt::LeftButton);
        QVERIFY(RecordedDialogs().Dialogs.contains(QStringLiteral("PdfDialog")));
        // The extension is added when the name lacks it.
        const auto written = fs::path(pdf.string() + ".pdf");
        QVERIFY(fs::exists(written));
        QCOMPARE(QString::fromStdString(testsupport::ReadText(written).substr(0, 5)), QStringLiteral("%PDF-"));
        QVERIFY(PdfPages(written) >= 1);
        const auto text = PdfText(written);
        QVERIFY2(text.contains(Q(ParcelNumber)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Выписка об объекте недвижимости")));
        QCOMPARE(PdfImages(written), 1); // the sketch
        QVERIFY(Messages().empty());
        // A place that cannot be written is told, not taken for success.
        RecordedDialogs().Answers << QStringList{QString::fromStdString((written / "inside.pdf").string())};
        QTest::mouseClick(view->btnSavePdf, Qt::LeftButton);
        QCOMPARE(Messages().size(), size_t(1));
        QVERIFY(Messages().front().Text.startsWith(QString::fromUtf16(landex::frontend::CardPdfFailedText)));
    }

    void PrintGoesThroughThePrintDialog()
    {
        ShowNumber(ParcelNumber);
        TWindowFixture::DoubleClickRow(Browse(), Q(ParcelStem) + QStringLiteral(".xml"));
        auto* view = OpenedCard();
        QVERIFY(view);
        // Cancelled: nothing printed.
        QTest::mouseClick(view->btnPrint, Qt::LeftButton);
        QCOMPARE(RecordedDialogs().Dialogs, QStringList{QStringLiteral("PrintDialog")});
        // Accepted, with the printer sent to a file.
        const auto printed = F().scratch / "printed.pdf";
        // The function plays the user: it receives the dialog, redirects its printer to a PDF file
        // and returns true to accept. It holds the path by reference, which is valid because the
        // click below takes place while the path still exists.
        RecordedDialogs().PrintAnswers << [&printed](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(QString::fromStdString(printed.string()));
            return true;
        };
        QTest::mouseClick(view->btnPrint, Qt::LeftButton);
        QVERIFY(PdfText(printed).contains(Q(ParcelNumber)));
    }

    // «Печать» and «Сохранить PDF» lay the card out alike, the cadastral value on one line.
    void PrintAndPdfGiveOneLayout()
    {
        const char* folder = "40/40 27/40 27 000000/40 27 000000 171";
        Store(folder, "40 27 000000 171 29-11-2021", "kvoks_v03_MikePodshivalov-building.xml");
        ShowNumber("40:27:000000:171");
        TWindowFixture::DoubleClickRow(Browse(), QStringLiteral("40 27 000000 171 29-11-2021.xml"));
        auto* view = OpenedCard();
        QVERIFY(view);
        QVERIFY(view->CardBrowser->toPlainText().contains(QStringLiteral("Здание")));
        // The element name of the source must not show through where its Russian wording belongs.
        QVERIFY(!view->CardBrowser->toPlainText().contains(QStringLiteral("build_record")));
        const auto printed = F().scratch / "printed.pdf";
        RecordedDialogs().PrintAnswers << [&printed](QPrintDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(QString::fromStdString(printed.string()));
            return true;
        };
        QTest::mouseClick(view->btnPrint, Qt::LeftButton);
        const auto saved = F().scratch / "saved.pdf";
        RecordedDialogs().Answers << QStringList{QString::fromStdString(saved.string())};
        QTest::mouseClick(view->btnSavePdf, Qt::LeftButton);
        QVERIFY(Messages().empty());
        // No-break spaces become plain blanks in both texts, so the comparison below and the
        // search for the value do not depend on which kind the PDF tool gives back.
        const auto text = PdfText(saved).replace(QChar(0xa0), u' ');
        QCOMPARE(PdfText(printed).replace(QChar(0xa0), u' '), text);
        // The value, however long, is never broken across lines.
        QVERIFY2(text.contains(QStringLiteral("396 017 341,79 руб.")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("29.11.2021")));
    }

    // The view shows the first rows of a long plan's table; print and PDF get all of them.
    void LongPlanShowsItsFirstRowsAndPrintsAll()
    {
        std::string parcels;
        // Twenty rows past the limit of the view, so the last parcel is certain to be cut from the
        // view and has to be found in the full HTML.
        const size_t count = TCardView::ViewRows + 20;
        for (size_t i = 1; i <= count; ++i)
            parcels += "<Parcel CadastralNumber=\"72:17:0201001:" + std::to_string(i) + "\"/>";
        F().AddFile("72/72 17/72 17 0201001/72 17 0201001 26-02-2014.xml",
                    "<Region_Cadastr><Package><Cadastral_Blocks><Cadastral_Block CadastralNumber=\"72:17:0201001\">"
                    "<Parcels>" +
                        parcels + "</Parcels></Cadastral_Block></Cadastral_Blocks></Package></Region_Cadastr>");
        ShowNumber("72:17:0201001");
        TWindowFixture::DoubleClickRow(Browse(), QStringLiteral("72 17 0201001 26-02-2014.xml"));
        auto* view = OpenedCard();
        QVERIFY(view);
        const auto shown = view->CardBrowser->toPlainText();
        const auto last = QStringLiteral("72:17:0201001:") + QString::number(count);
        QVERIFY(shown.contains(QStringLiteral("72:17:0201001:%1").arg(TCardView::ViewRows)));
        QVERIFY(!shown.contains(last));
        // Both numbers are given, the rows shown and the rows there are, so the reader of a
        // shortened table knows that it goes on.
        QVERIFY(shown.contains(QStringLiteral("Показаны первые %1 строк из %2").arg(TCardView::ViewRows).arg(count)));
        QVERIFY(view->FullHtml().contains(last));
        QVERIFY(!view->FullHtml().contains(QStringLiteral("Показаны первые")));
    }

    void DocumentThatCannotBeReadGivesAnError()
    {
        // The root element is never closed, so this is not well-formed XML and reading it fails.
        F().AddFile("50/50 1/50 1 1/50 1 1 01-01-2020.xml", "<KVZU>");
        ShowNumber("50:1:1");
        TWindowFixture::DoubleClickRow(Browse(), QStringLiteral("50 1 1 01-01-2020.xml"));
        auto* view = OpenedCard();
        // The view opens and finishes all the same; the failure shows as one message and a
        // disabled print button, not as a missing card.
        QVERIFY(view);
        QCOMPARE(Messages().size(), size_t(1));
        QVERIFY(Messages().front().Text.startsWith(QStringLiteral("Не удалось прочитать документ")));
        QVERIFY(!view->btnPrint->isEnabled());
    }
};

LANDEX_WINDOW_TEST_MAIN(CardTest)
#include "CardTest.moc"
