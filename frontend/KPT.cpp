#include "frontend/KPT.h"

#include "app/Binding.h"
#include "app/Card.h"
#include "app/ImportBatch.h"
#include "app/InformationReport.h"
#include "app/RowExport.h"
#include "frontend/CardView.h"
#include "frontend/CheckList.h"
#include "frontend/Dialogs.h"
#include "frontend/ErrorBox.h"
#include "frontend/Import.h"
#include "frontend/Maker.h"
#include "frontend/Resources.h"
#include "frontend/Rows.h"
#include "frontend/Texts.h"
#include "frontend/WindowState.h"
#include "platform/Exception.h"
#include "platform/SystemFolders.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>

using namespace landex::frontend;
using landex::app::SearchKind;

namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

} // namespace

TForm1::TForm1(IDialogs& dialogs, QWidget* parent) : TForm1(dialogs, platform::ProgramFolder(), parent) {}

TForm1::TForm1(IDialogs& dialogs, std::u16string programFolder, QWidget* parent)
    : QWidget(parent), FDialogs(dialogs), FProgramFolder(std::move(programFolder))
{
    LoadResources();
    setupUi(this);
    if (const auto* screen = QGuiApplication::primaryScreen())
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
    spl3->setStretchFactor(0, 1);
    spl3->setSizes({300, 50});
    spl2->setStretchFactor(0, 1);
    spl2->setSizes({250, 50});
    spl1->setStretchFactor(1, 1);
    spl1->setSizes({52, 300});
    RestoreWindowState(*this, *PageControl1, Splitters());
    CreateMenu();
    ShowMakerTexts();
    EnableEngineCommands(false);
    ConnectSignals();
    // An error of the binding ends the creation steps like an error of any command.
    RunCommand([this] { FormCreate(); });
}

QList<QSplitter*> TForm1::Splitters() const
{
    return {spl1, spl2, spl3};
}

void TForm1::closeEvent(QCloseEvent* event)
{
    SaveWindowState(*this, *PageControl1, Splitters());
    QWidget::closeEvent(event);
}

// The two file dialogs are made when first needed: building them is a good part of the start-up time.
QFileDialog& TForm1::FolderDialog()
{
    if (!fodlg) {
        fodlg = new QFileDialog(this);
        fodlg->setObjectName(QStringLiteral("fodlg"));
        fodlg->setFileMode(QFileDialog::Directory);
        fodlg->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
        fodlg->setLabelText(QFileDialog::Accept, Text(ExportFolderButtonText));
    }
    return *fodlg;
}

QFileDialog& TForm1::ArchiveDialog()
{
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1->setFileMode(QFileDialog::ExistingFiles);
        OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog1->setNameFilter(QStringLiteral("*.zip"));
    }
    return *OpenDialog1;
}

void TForm1::CreateMenu()
{
    MenuUpload = new QMenu(this);
    MenuUpload->setObjectName(QStringLiteral("MenuUpload"));
    MenuUpload->addActions({N1, N2, N3, N5, N4, actCard});
}

void TForm1::ShowMakerTexts()
{
    setWindowIcon(LandexIcon());
    Label5->setText(Text(DeveloperPrefix) + Text(DeveloperName));
    Label4->setText(Text(ContactPrefix) + Text(MakerContact));
    Label2->setText(Text(MakerName));
    Label3->setText(Text(MakerAddress));
    Label3->setForegroundRole(QPalette::Link);
    auto font = Label3->font();
    font.setUnderline(true);
    Label3->setFont(font);
}

void TForm1::ConnectSignals()
{
    connect(PageControl1, &QTabWidget::currentChanged, this, Command(&TForm1::PageControl1Change));
    connect(EdtSearch, &QLineEdit::textChanged, this, Command(&TForm1::EdtSearchChange));
    connect(spbtnBack, &QToolButton::clicked, this, Command(&TForm1::spbtnBackClick));
    connect(btnUpload, &QPushButton::clicked, this, Command(&TForm1::btnUploadClick));
    connect(spbtnSearch, &QToolButton::clicked, this, Command(&TForm1::spbtnSearchClick));
    connect(btnUploadMask, &QPushButton::clicked, this, Command(&TForm1::btnUploadMaskClick));
    connect(BtnBaseDir, &QPushButton::clicked, this, Command(&TForm1::BtnBaseDirClick));
    connect(actDoFind, &QAction::triggered, this, Command(&TForm1::actDoFindExecute));
    connect(actDoFindMask, &QAction::triggered, this, Command(&TForm1::actDoFindMaskExecute));
    connect(N1, &QAction::triggered, this, Command(&TForm1::N1Click));
    connect(N2, &QAction::triggered, this, Command(&TForm1::N2Click));
    connect(N3, &QAction::triggered, this, Command(&TForm1::N3Click));
    connect(N4, &QAction::triggered, this, Command(&TForm1::N4Click));
    connect(actCard, &QAction::triggered, this, Command(&TForm1::actCardExecute));
    for (auto* list : {CheckSearchFile, CheckSearchMask}) {
        connect(list, &QWidget::customContextMenuRequested, this,
                [this, list](const QPoint& at) { MenuUpload->popup(list->viewport()->mapToGlobal(at)); });
        list->viewport()->installEventFilter(this);
    }
    TabLoad->installEventFilter(this);
    Label3->installEventFilter(this);
}

// Every way into a handler from Qt passes here, so an exception never unwinds through Qt's own frames;
// handlers call each other directly, so a failure still ends the whole command.
std::function<void()> TForm1::Command(void (TForm1::*handler)())
{
    return [this, handler] { RunCommand([this, handler] { (this->*handler)(); }); };
}

void TForm1::RunCommand(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        ShowErrorBox(FDialogs, error);
    }
}

// An action runs only while enabled, as its trigger would.
void TForm1::Execute(QAction* action)
{
    if (!action->isEnabled())
        return;
    if (action == actDoFind)
        actDoFindExecute();
    else if (action == actDoFindMask)
        actDoFindMaskExecute();
}

// A change of the text runs the number search, as typing does.
void TForm1::SetNumberText(const QString& text)
{
    if (EdtSearch->text() == text)
        return;
    {
        const QSignalBlocker quiet(EdtSearch);
        EdtSearch->setText(text);
    }
    EdtSearchChange();
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == CheckSearchFile->viewport()) {
            RunCommand([this] { CheckSearchFileDblClick(); });
            return true;
        }
        if (watched == CheckSearchMask->viewport()) {
            RunCommand([this] { CheckSearchMaskDblClick(); });
            return true;
        }
    }
    if (watched == Label3 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RunCommand([this] { Label3Click(); });
        return true;
    }
    if (watched == TabLoad)
        return HandleLoadPageDrop(event) || QWidget::eventFilter(watched, event);
    return QWidget::eventFilter(watched, event);
}

// Dropped ZIP files are imported as if chosen in the file-open dialog.
bool TForm1::HandleLoadPageDrop(QEvent* event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const auto files = ZipFilesOf(drop->mimeData()->urls());
    if (files.isEmpty() || !FDataBase) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        RunCommand([this, &files] { ImportArchives(files); });
    }
    return true;
}

void TForm1::FormCreate()
{
    ConnectDataBase();
    Execute(actDoFind);
}

void TForm1::ConnectDataBase()
{
    if (FDataBase)
        return;
    auto binding = landex::app::BindDataBase(FProgramFolder);
    if (!binding.DataBase) {
        const auto text = Text(NoLibraryPrefix) + QString::fromUtf8(LandexStoreLibraryName) + QStringLiteral(" (") +
                          QString::fromStdString(binding.LoadError) + u')' + Text(NoLibrarySuffix);
        MemoInf->setPlainText(text);
        FDialogs.ShowMessage(TMessageKind::Warning, text);
        return;
    }
    FDataBase = binding.DataBase;
    EnableEngineCommands(true);
}

void TForm1::EnableEngineCommands(bool enabled)
{
    for (QWidget* control : std::initializer_list<QWidget*>{EdtSearch, spbtnBack, MemoMask, spbtnSearch, btnUpload,
                                                            btnUploadMask, BtnBaseDir})
        control->setEnabled(enabled);
    for (auto* action : {actDoFind, actDoFindMask, N3, N4})
        action->setEnabled(enabled);
}

IDataBase& TForm1::Engine() const
{
    if (!FDataBase)
        throw platform::Exception(NoEngineText);
    return *FDataBase;
}

void TForm1::EdtSearchChange()
{
    Execute(actDoFind);
}

void TForm1::actDoFindExecute()
{
    MemoInf->clear();
    auto found = landex::app::Search(Engine(), SearchKind::Number, EdtSearch->text().toStdU16String());
    if (found.Entries.empty())
        return;
    TUpdatesSuspended suspended(*CheckSearchFile);
    CheckSearchFile->clear();
    for (const auto& entry : found.Entries)
        AddCheckRow(*CheckSearchFile, RowText(entry));
    FBrowseSource = std::move(found);
}

// A document's row opens its card; a folder's row steps into its number.
void TForm1::CheckSearchFileDblClick()
{
    const auto* row = HighlightedRow(*CheckSearchFile);
    if (!row)
        return;
    if (const auto document = HighlightedDocument(*CheckSearchFile); !document.empty())
        return OpenCard(document);
    SetNumberText(row->text());
    Execute(actDoFind);
}

void TForm1::spbtnBackClick()
{
    MemoInf->clear();
    SetNumberText(BackText(EdtSearch->text()));
    Execute(actDoFind);
}

void TForm1::actDoFindMaskExecute()
{
    MemoSearchMask->clear();
    auto found = landex::app::Search(Engine(), SearchKind::Mask, JoinedLines(MemoMask->toPlainText()).toStdU16String());
    ClearSearchList();
    if (found.Entries.empty()) {
        MemoSearchMask->setPlainText(Text(NothingFoundText));
        return;
    }
    FMaskSource = std::move(found);
    const auto items = FMaskSource.Entries;
    const auto filling = FMaskFill;
    TUpdatesSuspended suspended(*CheckSearchMask);
    for (const auto& entry : items) {
        AddCheckRow(*CheckSearchMask, RowText(entry));
        QCoreApplication::processEvents();
        if (filling != FMaskFill)
            return;
    }
}

void TForm1::ClearSearchList()
{
    ++FMaskFill;
    CheckSearchMask->clear();
    FMaskSource = {SearchKind::Mask, {}, {}};
}

void TForm1::spbtnSearchClick()
{
    MemoSearchMask->clear();
    Execute(actDoFindMask);
}

void TForm1::CheckSearchMaskDblClick()
{
    if (const auto document = HighlightedDocument(*CheckSearchMask); !document.empty())
        return OpenCard(document);
    if (auto* row = HighlightedRow(*CheckSearchMask))
        ToggleChecked(*row);
}

void TForm1::PageControl1Change()
{
    // Clearing counts as a change even when the box is empty already.
    if (EdtSearch->text().isEmpty())
        Execute(actDoFind);
    else
        SetNumberText({});
    MemoMask->clear();
    ClearSearchList();
    MemoSearchMask->clear();
    lstLoad->clear();
}

void TForm1::BtnBaseDirClick()
{
    const auto files = FDialogs.RunFileDialog(ArchiveDialog());
    if (!files.isEmpty())
        ImportArchives(files);
}

void TForm1::ImportArchives(const QStringList& files)
{
    std::vector<std::u16string> paths;
    for (const auto& file : files)
        paths.push_back(file.toStdU16String());
    QStringList failed;
    landex::app::ImportCallbacks callbacks;
    callbacks.archiveDone = [this, &failed, total = static_cast<int>(files.size())](const auto& archive) {
        const auto path = QString::fromStdU16String(archive.archive);
        auto* line = new QListWidgetItem(ImportLogLine(path, archive.added), lstLoad);
        if (!archive.added) {
            line->setToolTip(QString::fromStdU16String(archive.Reason()));
            failed << path;
        }
        prgLoad->setRange(0, total);
        prgLoad->setValue(lstLoad->count());
        prgLoad->show();
        QCoreApplication::processEvents();
    };
    landex::app::ImportBatch(Engine(), paths, callbacks);
    prgLoad->hide();
    if (!failed.isEmpty())
        FDialogs.ShowMessage(TMessageKind::Error, ImportFailureText(failed));
    else
        FDialogs.ShowMessage(TMessageKind::Information, Text(ImportDoneText));
}

void TForm1::btnUploadClick()
{
    ExportChecked(*CheckSearchFile, FBrowseSource, landex::app::KindsOf(CheckXML->isChecked(), CheckZIP->isChecked()));
}

void TForm1::btnUploadMaskClick()
{
    ExportChecked(*CheckSearchMask, FMaskSource, landex::app::KindsOf(chBoxMXml->isChecked(), chBoxMZip->isChecked()));
}

// The first row the engine fails to export ends the command with its message.
void TForm1::ExportChecked(QListWidget& list, const landex::app::ListSource& source, TItemKinds wanted)
{
    const auto folders = FDialogs.RunFileDialog(FolderDialog());
    if (folders.isEmpty())
        return;
    const landex::app::ExportRequest request{source, MarkedRows(list, false), wanted, folders.front().toStdU16String(),
                                             true};
    const auto result = landex::app::ExportRows(Engine(), request);
    if (result.failed != 0)
        throw platform::Exception(result.rows.back().error);
    FDialogs.ShowMessage(TMessageKind::Information, Text(ExportDoneText));
}

void TForm1::N1Click()
{
    SetAllChecked(*CheckSearchFile, true);
    SetAllChecked(*CheckSearchMask, true);
}

void TForm1::N2Click()
{
    SetAllChecked(*CheckSearchFile, false);
    SetAllChecked(*CheckSearchMask, false);
}

void TForm1::N3Click()
{
    Execute(actDoFind);
    Execute(actDoFindMask);
}

void TForm1::N4Click()
{
    if (PageControl1->currentWidget() == TabSearch)
        ShowInformation(CheckSearchFile, MemoInf);
    else if (PageControl1->currentWidget() == TbMask)
        ShowInformation(CheckSearchMask, MemoSearchMask);
}

void TForm1::ShowInformation(QListWidget* Check, QPlainTextEdit* Memo)
{
    Memo->clear();
    for (const auto& line : landex::app::ReportRows(Engine(), SourceOf(Check), MarkedRows(*Check, true), true)) {
        if (!line.error.empty())
            throw platform::Exception(line.error);
        Memo->appendPlainText(QString::fromStdU16String(line.line));
    }
}

const landex::app::ListSource& TForm1::SourceOf(const QListWidget* list) const
{
    return list == CheckSearchMask ? FMaskSource : FBrowseSource;
}

void TForm1::actCardExecute()
{
    const auto* list = PageControl1->currentWidget() == TbMask ? CheckSearchMask : CheckSearchFile;
    const auto document = HighlightedDocument(*list);
    if (document.empty())
        return FDialogs.ShowMessage(TMessageKind::Information, Text(CardNotDocumentText));
    OpenCard(document);
}

// The stored document of the highlighted row, empty for a folder's row or none.
std::u16string TForm1::HighlightedDocument(const QListWidget& list) const
{
    auto* row = HighlightedRow(list);
    const auto& entries = SourceOf(&list).Entries;
    const int index = row ? list.row(row) : -1;
    if (index < 0 || static_cast<size_t>(index) >= entries.size())
        return {};
    return landex::app::CardDocumentOf(entries[static_cast<size_t>(index)]);
}

void TForm1::OpenCard(const std::u16string& document)
{
    auto* view = new TCardView(FDialogs, document, landex::app::CardStylesheet(FProgramFolder), this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
}

void TForm1::Label3Click()
{
    FDialogs.OpenAddress(QUrl(Text(MakerAddress)));
}
