#include "frontend/CardView.h"

#include "app/Card.h"
#include "app/Messages.h"
#include "app/SignatureRoots.h"
#include "app/gis/ContourSketch.h"
#include "app/history/Dates.h"
#include "app/history/Freshness.h"
#include "app/history/Stale.h"
#include "frontend/CardSketches.h"
#include "frontend/Dialogs.h"
#include "frontend/ErrorBox.h"
#include "frontend/Texts.h"
#include "platform/Exception.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThreadPool>
#include <QVBoxLayout>

#include <memory>

using namespace landex::frontend;

namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

QPushButton* Button(const char* name, const char16_t* text, QWidget* parent)
{
    auto* button = new QPushButton(Text(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

constexpr int CardResolution = 1200;
const QString PdfFolderKey = QStringLiteral("card/pdfFolder");

// The window's own settings file, where the window keeps its state.
std::unique_ptr<QSettings> WindowSettings()
{
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("landex"),
                                       QStringLiteral("LandexView"));
}

QString PdfFolder()
{
    const auto last = WindowSettings()->value(PdfFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir())
        return last;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

} // namespace

TCardView::TCardView(IDialogs& dialogs, std::u16string document, std::u16string stylesheet,
                     std::u16string programFolder, QWidget* parent)
    : QDialog(parent), FDialogs(dialogs), FDocument(std::move(document)), FStylesheet(std::move(stylesheet)),
      FProgramFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("CardView"));
    setWindowFlag(Qt::Window);
    setWindowTitle(Text(CardTitlePrefix) + QFileInfo(QString::fromStdU16String(FDocument)).completeBaseName());
    resize(820, 900);
    CardBrowser = new QTextBrowser(this);
    CardBrowser->setObjectName(QStringLiteral("CardBrowser"));
    // The card names nothing outside itself; a link in a document's text is never followed.
    CardBrowser->setOpenLinks(false);
    CardBrowser->setOpenExternalLinks(false);
    FStatus = new QLabel(Text(CardMakingText), this);
    btnPrint = Button("btnPrint", CardPrintText, this);
    btnSavePdf = Button("btnSavePdf", CardSavePdfText, this);
    btnClose = Button("btnClose", CardCloseText, this);
    btnPrint->setEnabled(false);
    btnSavePdf->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(FStatus, 1);
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnSavePdf);
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(CardBrowser, 1);
    layout->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, [this] { RunCommand(&TCardView::Print); });
    connect(btnSavePdf, &QPushButton::clicked, this, [this] { RunCommand(&TCardView::SavePdf); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    Start();
}

// The view's card first, then, when it left rows out, the whole one; a view closed meanwhile gets nothing.
void TCardView::Start()
{
    QPointer<TCardView> self(this);
    // The age setting is read here: a missing key is written back to the ini, which only this thread writes.
    const int staleAfterDays = landex::app::history::StaleAfterDays(FProgramFolder);
    // The application's pool, which the application waits for when it ends: no thread outlives it.
    QThreadPool::globalInstance()->start([self, document = FDocument, stylesheet = FStylesheet, folder = FProgramFolder,
                                          staleAfterDays] {
        // Delivered through the application object, which outlives every view: the view is looked at only on
        // its own thread.
        const auto post = [self](auto method, const QString& value) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self, method, value] {
                    if (self)
                        (self->*method)(value);
                },
                Qt::QueuedConnection);
        };
        try {
            const auto checked = landex::app::CardSignatureOf(document, folder);
            const auto& signature = checked.line;
            const auto& verdict = checked.verdict;
            const auto freshness =
                landex::app::history::FreshnessLine(document, landex::app::history::Today(), staleAfterDays);
            const std::string sketch = landex::app::gis::StoredDocumentSketch(document, folder);
            const std::string view = landex::app::gis::CardWithSketch(
                landex::app::MakeCard(
                    document, stylesheet,
                    {.rowLimit = ViewRows, .signature = signature, .freshness = freshness, .verdict = verdict}),
                sketch);
            post(&TCardView::ShowCard, QString::fromStdString(view));
            const std::string full =
                landex::app::CardIsShortened(view)
                    ? landex::app::gis::CardWithSketch(
                          landex::app::MakeCard(document, stylesheet,
                                                {.signature = signature, .freshness = freshness, .verdict = verdict}),
                          sketch)
                    : view;
            post(&TCardView::KeepFull, QString::fromStdString(full));
        } catch (const std::exception& error) {
            post(&TCardView::ShowFailure, QString::fromStdU16String(landex::app::MessageOf(error)));
        }
    });
}

void TCardView::ShowCard(const QString& html)
{
    ShowCardSketches(*CardBrowser->document(), CardSketches(html));
    setWindowTitle(Text(CardTitlePrefix) + CardBrowser->documentTitle());
}

void TCardView::KeepFull(const QString& html)
{
    FFullHtml = html;
    FDone = true;
    FStatus->clear();
    btnPrint->setEnabled(true);
    btnSavePdf->setEnabled(true);
}

void TCardView::ShowFailure(const QString& message)
{
    FDone = true;
    FStatus->setText(Text(CardFailedText));
    CardBrowser->setPlainText(message);
    FDialogs.ShowMessage(TMessageKind::Error, message);
}

void TCardView::RunCommand(void (TCardView::*handler)())
{
    try {
        (this->*handler)();
    } catch (const std::exception& error) {
        ShowErrorBox(FDialogs, error);
    }
}

// The printer and the PDF get one page: A4 with the card's own margins, at one resolution, so the text
// breaks into the same lines on both.
void TCardView::PrintTo(QPagedPaintDevice& device) const
{
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(20, 15, 15, 15), QPageLayout::Millimeter);
    QTextDocument card;
    ShowCardSketches(card, CardSketches(FFullHtml));
    card.print(&device);
}

void TCardView::Print()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setResolution(CardResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(CardBrowser->documentTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    if (FDialogs.RunPrintDialog(dialog))
        PrintTo(printer);
}

void TCardView::SavePdf()
{
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("PdfDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Into the folder the last PDF went to, else the user's documents: never into the base.
    dialog.setDirectory(PdfFolder());
    dialog.selectFile(QFileInfo(QString::fromStdU16String(FDocument)).completeBaseName() + QStringLiteral(".pdf"));
    const auto files = FDialogs.RunFileDialog(dialog);
    if (files.isEmpty())
        return;
    QString path = files.front();
    if (QFileInfo(path).suffix().compare(QStringLiteral("pdf"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".pdf");
    {
        QPdfWriter writer(path);
        writer.setResolution(CardResolution);
        writer.setTitle(CardBrowser->documentTitle());
        writer.setCreator(QStringLiteral("Landex"));
        PrintTo(writer);
    }
    // The PDF writer reports no failure of its own: a file that is not there was not written.
    if (QFileInfo(path).size() <= 0)
        throw platform::Exception(CardPdfFailedText + path.toStdU16String());
    WindowSettings()->setValue(PdfFolderKey, QFileInfo(path).absolutePath());
}
