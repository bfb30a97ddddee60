#include "frontend/KPT.h"

#include "app/Binding.h"
#include "app/Card.h"
#include "app/ImportBatch.h"
#include "app/InformationReport.h"
#include "app/ResultList.h"
#include "app/RowExport.h"
#include "app/SearchList.h"
#include "app/SignatureRoots.h"
#include "app/SignatureWarnings.h"
#include "app/StoredName.h"
#include "app/Texts.h"
#include "app/history/Dates.h"
#include "app/history/Freshness.h"
#include "app/history/Stale.h"
#include "app/index/ImportIndexing.h"
#include "app/signature/Description.h"
#include "app/signature/StoredDocuments.h"
#include "app/signature/TrustStore.h"
#include "app/signature/VerifyBatch.h"
#include "common/BaseLayout.h"
#include "frontend/CardView.h"
#include "frontend/CheckListView.h"
#include "frontend/ContentSearch.h"
#include "frontend/Dialogs.h"
#include "frontend/ErrorBox.h"
#include "frontend/GisExport.h"
#include "frontend/HistoryView.h"
#include "frontend/Import.h"
#include "frontend/IndexWalk.h"
#include "frontend/LogFeed.h"
#include "frontend/Maker.h"
#include "frontend/Resources.h"
#include "frontend/ResultModel.h"
#include "frontend/RowDetails.h"
#include "frontend/Rows.h"
#include "frontend/Texts.h"
#include "frontend/WindowState.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SettingsLocation.h"
#include "platform/SystemFolders.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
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

// What follows a closing message when documents' signatures do not hold: their count and each by name.
QString FailingSignaturesText(const std::vector<landex::app::FailingSignature>& failing)
{
    if (failing.empty())
        return {};
    return QString::fromStdU16String(landex::app::FailingSignaturesSummary(failing.size())) + QStringLiteral("\r\n") +
           QString::fromStdU16String(landex::app::FailingSignaturesList(failing))
               .trimmed()
               .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

// How many rows of a long search result are added between two runs of the pending window messages.
constexpr size_t SearchRowBatch = 2000;

// A dialog that picks one folder, named so tests can tell which one was shown.
QFileDialog* FolderDialogOf(QWidget* parent, const char* name)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    return dialog;
}

std::vector<int> Positions(const std::vector<size_t>& entries)
{
    return {entries.begin(), entries.end()};
}

} // namespace

TForm1::TForm1(IDialogs& dialogs, QWidget* parent) : TForm1(dialogs, platform::ProgramFolder(), parent) {}

TForm1::TForm1(IDialogs& dialogs, std::u16string programFolder, QWidget* parent)
    : QWidget(parent), FDialogs(dialogs), FProgramFolder(std::move(programFolder))
{
    LoadResources();
    setupUi(this);
    CheckSearchFile->setModel(FBrowseRows = new TResultModel(FBrowseSource.Entries, this));
    CheckSearchMask->setModel(FMaskRows = new TResultModel(FMaskSource.Entries, this));
    for (auto* rows : {FBrowseRows, FMaskRows})
        rows->SetMark([this](const std::u16string& entry) {
            namespace history = landex::app::history;
            return QString::fromStdU16String(history::FreshnessLine(entry, history::Today(), StaleAfterDays()));
        });
    FLogFeed = new TLogFeed(*lstLoad);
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
    CreateMissingNumbers();
    CreateContentSearch();
    CreateSettingsButton();
    ShowMakerTexts();
    FWorker = std::make_unique<TWorker>();
    FIndexWalk = std::make_unique<TIndexWalk>();
    EnableEngineCommands(false);
    ConnectSignals();
    // An error of the binding ends the creation steps like an error of any command.
    RunCommand([this] { FormCreate(); });
}

// The lists' rows name entries of the sources, which end before the views do: a view laid out again while it
// closes then finds no row.
TForm1::~TForm1()
{
    FIndexWalk->Stop();
    FBrowseRows->Clear();
    FMaskRows->Clear();
}

QList<QSplitter*> TForm1::Splitters() const
{
    return {spl1, spl2, spl3};
}

// A run in hand is cancelled and waited for, once the user agrees; what it finished stays.
void TForm1::closeEvent(QCloseEvent* event)
{
    if (IsWorking()) {
        if (!FDialogs.Ask(Text(CloseDuringRunText))) {
            event->ignore();
            return;
        }
        FClosing = true;
        FWorker->Cancel();
        FWorker->WaitForEnd();
    }
    SaveWindowState(*this, *PageControl1, Splitters());
    QWidget::closeEvent(event);
}

// The two file dialogs are made when first needed: building them is a good part of the start-up time.
QFileDialog& TForm1::FolderDialog()
{
    if (!fodlg) {
        fodlg = FolderDialogOf(this, "fodlg");
        fodlg->setWindowTitle(Text(ExportFolderTitleText));
        fodlg->setLabelText(QFileDialog::Accept, Text(ExportFolderButtonText));
    }
    return *fodlg;
}

QFileDialog& TForm1::FolderImportDialogOf()
{
    if (!FolderImportDialog)
        FolderImportDialog = FolderDialogOf(this, "FolderImportDialog");
    return *FolderImportDialog;
}

QFileDialog& TForm1::BaseFolderDialogOf()
{
    if (!BaseFolderDialog)
        BaseFolderDialog = FolderDialogOf(this, "BaseFolderDialog");
    return *BaseFolderDialog;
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
    actVerify = new QAction(Text(VerifyActionText), this);
    actVerify->setObjectName(QStringLiteral("actVerify"));
    actHistory = new QAction(Text(HistoryActionText), this);
    actHistory->setObjectName(QStringLiteral("actHistory"));
    actGis = new QAction(Text(GisActionText), this);
    actGis->setObjectName(QStringLiteral("actGis"));
    MenuUpload->addActions({N1, N2, N3, N5, N4, actCard, actHistory, actVerify, actGis});
    CreateVerifyButtons();
    CreateRegisterActions();
}

// Each runs the rows' «Проверить подпись» of its own page, which is the current one when it is clicked.
void TForm1::CreateVerifyButtons()
{
    const auto make = [this](QHBoxLayout* layout, QPushButton* beside, const char* name) {
        auto* button = new QPushButton(Text(VerifyActionText), beside->parentWidget());
        button->setObjectName(QString::fromLatin1(name));
        button->setMinimumHeight(beside->minimumHeight());
        layout->insertWidget(layout->indexOf(beside), button);
        connect(button, &QPushButton::clicked, actVerify, &QAction::trigger);
        return button;
    };
    btnVerify = make(layUpload, btnUpload, "btnVerify");
    btnVerifyMask = make(lay1, btnUploadMask, "btnVerifyMask");
}

void TForm1::ShowMakerTexts()
{
    setWindowIcon(LandexIcon());
    Label5->setText(Text(DeveloperPrefix) + Text(DeveloperName));
    Label4->setText(Text(ContactPrefix) + Text(MakerContact));
    Label2->setText(Text(MakerName));
    // Which build this is, so a slow report can be told from a debug build.
    Version->setText(Version->text() + QStringLiteral(" (" LANDEX_BUILD_TYPE ")"));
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
    connect(btnLoadFolder, &QPushButton::clicked, this, Command(&TForm1::btnLoadFolderClick));
    connect(btnBaseFolder, &QPushButton::clicked, this, Command(&TForm1::btnBaseFolderClick));
    connect(btnCancel, &QPushButton::clicked, this, Command(&TForm1::btnCancelClick));
    connect(actDoFind, &QAction::triggered, this, Command(&TForm1::actDoFindExecute));
    connect(actDoFindMask, &QAction::triggered, this, Command(&TForm1::actDoFindMaskExecute));
    connect(N1, &QAction::triggered, this, Command(&TForm1::N1Click));
    connect(N2, &QAction::triggered, this, Command(&TForm1::N2Click));
    connect(N3, &QAction::triggered, this, Command(&TForm1::N3Click));
    connect(N4, &QAction::triggered, this, Command(&TForm1::N4Click));
    connect(actCard, &QAction::triggered, this, Command(&TForm1::actCardExecute));
    connect(actHistory, &QAction::triggered, this, Command(&TForm1::actHistoryExecute));
    connect(actGis, &QAction::triggered, this, Command(&TForm1::actGisExecute));
    connect(actVerify, &QAction::triggered, this, Command(&TForm1::actVerifyExecute));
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

// Dropped ZIP files and folders are imported as if chosen in a dialog; any other file gets a line saying so.
bool TForm1::HandleLoadPageDrop(QEvent* event)
{
    if (event->type() != QEvent::DragEnter && event->type() != QEvent::DragMove && event->type() != QEvent::Drop)
        return false;
    auto* drop = static_cast<QDropEvent*>(event);
    const auto paths = DroppedPaths(drop->mimeData()->urls());
    if ((paths.Importable.isEmpty() && paths.Refused.isEmpty()) || !FDataBase || IsWorking()) {
        drop->ignore();
        return true;
    }
    drop->acceptProposedAction();
    if (event->type() == QEvent::Drop) {
        for (const auto& refused : paths.Refused)
            AddLogLine(NotAnArchiveLine(refused));
        if (!paths.Importable.isEmpty())
            RunCommand([this, &paths] { ImportArchives(paths.Importable); });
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
    ShowBaseFolder();
    // A base folder that is not there yet has nothing to read; its imports keep the index. The reading waits
    // for the first list to be drawn, which it would slow.
    const auto base = Engine().GetDirectory().ToU16();
    if (platform::FolderExists(base))
        FIndexWalkBase = base;
}

void TForm1::StartIndexWalk()
{
    if (!FIndexWalkBase)
        return;
    FIndexWalk->Start(FProgramFolder, *FIndexWalkBase);
    FIndexWalkBase.reset();
}

// Queued from the window's own paint: it runs once the lists painted after it are on the screen too.
void TForm1::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    if (FIndexWalkBase)
        QMetaObject::invokeMethod(this, &TForm1::StartIndexWalk, Qt::QueuedConnection);
}

void TForm1::ShowBaseFolder()
{
    const auto base = QString::fromStdU16String(Engine().GetDirectory().ToU16());
    auto text = Text(BaseFolderPrefix) + base;
    if (!platform::FolderExists(base.toStdU16String()))
        text += Text(BaseFolderMissingSuffix);
    lblBaseDir->setText(text);
    lblBaseDir->setToolTip(text);
}

void TForm1::btnBaseFolderClick()
{
    auto& dialog = BaseFolderDialogOf();
    dialog.setDirectory(QString::fromStdU16String(Engine().GetDirectory().ToU16()));
    const auto folders = FDialogs.RunFileDialog(dialog);
    if (!folders.isEmpty())
        ChangeBaseFolder(folders.front());
}

// The engine reads its folder once, at creation: the setting is written where it reads it, then a fresh
// engine is bound and both pages start over on the new base.
void TForm1::ChangeBaseFolder(const QString& folder)
{
    platform::IniFile(platform::SettingsFile(FProgramFolder))
        .WriteString(platform::SettingsSection, platform::DirectorySetting, folder.toStdU16String());
    FDataBase.Reset();
    FIndexWalk->Stop();
    FIndexWalkBase.reset();
    EnableEngineCommands(false);
    ConnectDataBase();
    ClearSearchList();
    FBrowseRows->Clear();
    FBrowseSource = {SearchKind::Number, {}, {}};
    if (EdtSearch->text().isEmpty())
        Execute(actDoFind);
    else
        SetNumberText({});
}

// Read when the first row is marked, not at the start: reading writes the default into the settings file,
// which a window that never lists a document leaves as the engine made it.
int TForm1::StaleAfterDays()
{
    if (!FStaleAfterDays)
        FStaleAfterDays = landex::app::history::StaleAfterDays(FProgramFolder);
    return *FStaleAfterDays;
}

// After the settings dialog changed it: the shown rows are marked again from the new value.
void TForm1::ForgetStaleAfterDays()
{
    FStaleAfterDays.reset();
    for (auto* rows : {FBrowseRows, FMaskRows})
        rows->Remark();
}

void TForm1::EnableEngineCommands(bool enabled)
{
    for (QWidget* control :
         std::initializer_list<QWidget*>{EdtSearch, spbtnBack, MemoMask, spbtnSearch, btnUpload, btnUploadMask,
                                         btnVerify, btnVerifyMask, BtnBaseDir, btnLoadFolder, btnBaseFolder})
        control->setEnabled(enabled);
    for (auto* action : {actDoFind, actDoFindMask, N3, N4, actVerify, actRegister, actGis})
        action->setEnabled(enabled);
    FContentSearch->setEnabled(enabled);
    // Without an engine the settings are still there to put right; during a run they wait.
    btnSettings->setEnabled(enabled || !FDataBase);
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

// A lookup that finds nothing empties the list and says so in it; the rows stand for the new result.
void TForm1::actDoFindExecute()
{
    MemoInf->clear();
    auto found = landex::app::Search(Engine(), SearchKind::Number, EdtSearch->text().toStdU16String());
    FBrowseRows->Clear();
    FBrowseSource = std::move(found);
    FBrowseRows->Append(ShownRows(FBrowseSource.Entries, 0, FBrowseSource.Entries.size()));
    RequestRowDetails(*FBrowseRows, FBrowseSource.Entries, FProgramFolder, Engine().GetDirectory().ToU16());
    CheckSearchFile->SetEmptyText(EmptyListText(FBrowseSource.Text));
    ShowMissing(MemoMissingNum, SearchKind::Number, FBrowseSource);
}

// What an empty list says: at the top level, the state of the base folder; elsewhere, that nothing was found.
QString TForm1::EmptyListText(const std::u16string& searchText) const
{
    if (!SplitList(searchText).empty())
        return Text(NothingFoundRowsText);
    const auto base = QString::fromStdU16String(Engine().GetDirectory().ToU16());
    if (!platform::FolderExists(base.toStdU16String()))
        return Text(MissingBaseText) + base + Text(MissingBaseHint);
    return Text(EmptyBasePrefix) + base;
}

// A document's row opens its card; a folder's row steps into its number. A file row that is no
// document names no folder either, so the list stays.
void TForm1::CheckSearchFileDblClick()
{
    const int row = CheckSearchFile->HighlightedRow();
    if (row < 0)
        return;
    if (const auto document = HighlightedDocument(*CheckSearchFile); !document.empty())
        return OpenCard(document);
    const auto& shown = FBrowseRows->Row(row);
    if (shown.Entry >= FBrowseSource.Entries.size() || IsFileEntry(FBrowseSource.Entries[shown.Entry]))
        return;
    SetNumberText(RowText(FBrowseSource.Entries[shown.Entry]));
    Execute(actDoFind);
}

void TForm1::spbtnBackClick()
{
    MemoInf->clear();
    SetNumberText(BackText(EdtSearch->text()));
    Execute(actDoFind);
}

// The list fills a batch of rows at a time, letting pending window messages run after each batch, so a
// long result is listed without freezing the window; the entries of the list that found nothing are
// named below it.
void TForm1::actDoFindMaskExecute()
{
    MemoSearchMask->clear();
    auto found = landex::app::Search(Engine(), SearchKind::Mask, JoinedLines(MemoMask->toPlainText()).toStdU16String());
    // The list holds the rest of the base; the folders it could not read are named.
    NamePassedOver(MemoSearchMask, landex::app::PassedOverFolders(Engine()));
    ShowFoundMasks(std::move(found), true);
}

void TForm1::ShowFoundMasks(landex::app::ListSource found, bool showMissing)
{
    ClearSearchList();
    if (showMissing)
        ShowMissing(MemoMissing, SearchKind::Mask, found);
    if (found.Entries.empty()) {
        CheckSearchMask->SetEmptyText(EmptyListText(found.Text));
        MemoSearchMask->appendPlainText(Text(NothingFoundText));
        return;
    }
    FMaskSource = std::move(found);
    // A search started while the list fills replaces the source and ends this filling; the rows stand for
    // entries of the source, which is never copied.
    const auto filling = FMaskFill;
    for (size_t first = 0; first < FMaskSource.Entries.size(); first += SearchRowBatch) {
        FMaskRows->Append(ShownRows(FMaskSource.Entries, first, first + SearchRowBatch));
        QCoreApplication::processEvents();
        if (filling != FMaskFill)
            return;
    }
    if (FMaskRows->rowCount() == 0)
        CheckSearchMask->SetEmptyText(Text(NothingFoundRowsText));
    RequestRowDetails(*FMaskRows, FMaskSource.Entries, FProgramFolder, Engine().GetDirectory().ToU16());
}

// The entries of the list that found nothing are named below the list, hidden when there are none.
void TForm1::ShowMissing(QPlainTextEdit* memo, SearchKind kind, const landex::app::ListSource& found)
{
    QStringList lines;
    const auto missing = landex::app::MissingEntries(kind, found.Text, Engine().GetDirectory().ToU16(), found.Entries);
    for (const auto& line : landex::app::MissingEntriesLines(kind, missing))
        lines << QString::fromStdU16String(line);
    memo->setPlainText(lines.join(QLatin1Char('\n')));
    memo->setVisible(!lines.isEmpty());
}

// The browse page's counterpart of the search page's MemoMissing, below its list and description.
void TForm1::CreateMissingNumbers()
{
    MemoMissingNum = new QPlainTextEdit(TabSearch);
    MemoMissingNum->setObjectName(QStringLiteral("MemoMissingNum"));
    MemoMissingNum->setReadOnly(true);
    MemoMissingNum->setMaximumHeight(MemoMissing->maximumHeight());
    MemoMissingNum->setVisible(false);
    layTabSearch->insertWidget(layTabSearch->indexOf(spl3) + 1, MemoMissingNum);
}

void TForm1::ClearSearchList()
{
    ++FMaskFill;
    FMaskRows->Clear();
    CheckSearchMask->SetEmptyText({});
    MemoMissing->clear();
    MemoMissing->hide();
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
    if (const int row = CheckSearchMask->HighlightedRow(); row >= 0)
        FMaskRows->ToggleChecked(row);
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
    // The log of a run still going stays: its lines are still coming.
    if (!IsWorking())
        lstLoad->clear();
}

void TForm1::BtnBaseDirClick()
{
    const auto files = FDialogs.RunFileDialog(ArchiveDialog());
    if (!files.isEmpty())
        ImportArchives(files);
}

void TForm1::btnLoadFolderClick()
{
    const auto folders = FDialogs.RunFileDialog(FolderImportDialogOf());
    if (!folders.isEmpty())
        ImportArchives(folders);
}

void TForm1::btnCancelClick()
{
    FWorker->Cancel();
    btnCancel->setEnabled(false);
}

bool TForm1::CancelRequested() const
{
    return FWorker->CancelRequested();
}

bool TForm1::IsWorking() const
{
    return FWorker && FWorker->IsRunning();
}

void TForm1::WaitForWork()
{
    // A job's end may start the next one (the export after its signature check).
    while (IsWorking())
        FWorker->WaitForEnd();
}

void TForm1::WaitForIndex()
{
    StartIndexWalk();
    const std::atomic<bool> never{false};
    FIndexWalk->Wait(never);
}

bool TForm1::RunJob(std::function<void(IDataBase& engine, const TWorker::TJob& job)> job, std::function<void()> then)
{
    auto& engine = Engine();
    if (IsWorking())
        return false;
    EnableEngineCommands(false);
    btnCancel->setEnabled(true);
    btnCancel->show();
    return FWorker->Run([&engine, job = std::move(job)](const TWorker::TJob& context) { job(engine, context); },
                        [this, then = std::move(then)](std::exception_ptr error) { WorkEnded(error, then); });
}

void TForm1::WorkEnded(std::exception_ptr error, const std::function<void()>& then)
{
    btnCancel->hide();
    prgLoad->hide();
    EnableEngineCommands(static_cast<bool>(FDataBase));
    if (error && !FClosing)
        RunCommand([error] { std::rethrow_exception(error); });
    else if (then && !FClosing && !CancelRequested())
        RunCommand(then);
}

// The batch runs on the worker; each archive's line, the progress and the closing message come back queued.
void TForm1::ImportArchives(const QStringList& paths)
{
    std::vector<std::u16string> batch;
    for (const auto& path : paths)
        batch.push_back(path.toStdU16String());
    prgLoad->setRange(0, 0);
    prgLoad->setFormat(Text(ImportStartingText));
    prgLoad->show();
    RunJob([this, batch](IDataBase& engine, const TWorker::TJob& job) {
        landex::app::ImportCallbacks callbacks;
        callbacks.cancel = &job.CancelFlag();
        // Each document's signature is checked as it is filed; roots that cannot be read leave chains unverified.
        landex::signature::TrustStore trust;
        if (const auto error = landex::app::AddUsableRoots(trust, FProgramFolder); !error.empty())
            job.Post([this, line = PrintableText(QString::fromStdU16String(error))] { AddLogLine(line); });
        callbacks.signatures = &trust;
        landex::app::ImportProgress shown{static_cast<std::size_t>(-1), 0, {}, 0, 0};
        callbacks.progress = [this, &job, &shown](const landex::app::ImportProgress& progress) {
            if (progress.done == shown.done && progress.current == shown.current)
                return;
            shown = progress;
            job.Post([this, progress] { FLogFeed->SetProgress([this, progress] { ShowImportProgress(progress); }); });
        };
        // The user's content index and the base's journal follow the import; neither ever fails it.
        landex::app::index::ImportIndexing indexing(
            FProgramFolder, engine.GetDirectory().ToU16(), [this, &job](const std::u16string& reason) {
                job.Post([this, reason] { AddLogLine(QString::fromStdU16String(reason)); });
            });
        callbacks.archiveDone = [this, &job, &indexing,
                                 done = std::size_t(0)](const landex::app::ArchiveResult& archive) mutable {
            indexing.ArchiveDone(archive);
            job.Post([this, line = ImportLogLine(archive)] { AddLogLine(line); });
            if (OnArchiveDone)
                OnArchiveDone(++done);
        };
        auto result = landex::app::ImportBatch(engine, batch, callbacks);
        job.Post([this, result = std::move(result)] { FinishImport(result); });
    });
}

void TForm1::ShowImportProgress(const landex::app::ImportProgress& progress)
{
    prgLoad->setRange(0, static_cast<int>(progress.total));
    prgLoad->setValue(static_cast<int>(progress.done));
    const auto current = PrintableText(QString::fromStdU16String(platform::ExtractFileName(progress.current)));
    prgLoad->setFormat(current.isEmpty() ? QStringLiteral("%v / %m") : QStringLiteral("%v / %m — ") + current);
}

// While a run goes, its lines are shown in batches.
void TForm1::AddLogLine(const QString& line)
{
    FLogFeed->AddLine(line, IsWorking());
}

void TForm1::FinishImport(const landex::app::ImportBatchResult& batch)
{
    for (const auto& skipped : batch.skipped)
        AddLogLine(NotAnArchiveLine(QString::fromStdU16String(skipped)));
    FLogFeed->Flush();
    prgLoad->setValue(static_cast<int>(batch.totals.added + batch.totals.failed));
    if (FClosing)
        return;
    // A document filed though its signature does not hold makes the message a warning that names it.
    const auto failing = landex::app::FailingSignatures(batch);
    const auto kind = batch.totals.failed != 0              ? TMessageKind::Error
                      : batch.cancelled || !failing.empty() ? TMessageKind::Warning
                                                            : TMessageKind::Information;
    FDialogs.ShowMessage(kind, ImportClosingText(batch) + FailingSignaturesText(failing));
}

void TForm1::btnUploadClick()
{
    ExportChecked(*FBrowseRows, FBrowseSource, landex::app::KindsOf(CheckXML->isChecked(), CheckZIP->isChecked()));
}

void TForm1::btnUploadMaskClick()
{
    ExportChecked(*FMaskRows, FMaskSource, landex::app::KindsOf(chBoxMXml->isChecked(), chBoxMZip->isChecked()));
}

// An export with no row ticked is refused before the folder is asked for; the first row the engine fails
// to export ends the command with its message.
void TForm1::ExportChecked(const TResultModel& rows, const landex::app::ListSource& source, TItemKinds wanted)
{
    auto marked = Positions(rows.MarkedEntries(-1));
    if (marked.empty())
        throw platform::Exception(landex::app::ExportNoRowText);
    // The signatures are checked on the worker: for thousands of rows that takes a while.
    std::vector<std::u16string> entries;
    for (const int row : marked)
        if (row >= 0 && static_cast<size_t>(row) < source.Entries.size())
            entries.push_back(source.Entries[static_cast<size_t>(row)]);
    auto failing = std::make_shared<std::vector<landex::app::FailingSignature>>();
    RunJob(
        [this, entries = std::move(entries), failing](IDataBase&, const TWorker::TJob& job) {
            landex::signature::TrustStore trust;
            landex::app::AddUsableRoots(trust, FProgramFolder);
            *failing = landex::app::FailingSignatures(entries, trust, &job.CancelFlag());
        },
        [this, source, marked = std::move(marked), wanted, failing]() mutable {
            // Documents whose signature does not hold go out only once the user agrees.
            if (!failing->empty() &&
                !FDialogs.Ask(QString::fromStdU16String(platform::FormatText(
                    landex::app::ExportFailingSignaturesText, {landex::app::FailingSignaturesList(*failing)}))))
                return;
            ExportTo(std::move(source), std::move(marked), wanted);
        });
}

void TForm1::ExportTo(landex::app::ListSource source, std::vector<int> marked, TItemKinds wanted)
{
    const auto folders = FDialogs.RunFileDialog(FolderDialog());
    if (folders.isEmpty())
        return;
    const auto target = folders.front();
    landex::app::ExportRequest request{std::move(source), std::move(marked), wanted, target.toStdU16String(), true};
    RunJob([this, request = std::move(request), target](IDataBase& engine, const TWorker::TJob& job) mutable {
        request.cancel = &job.CancelFlag();
        auto result = landex::app::ExportRows(engine, request);
        auto passedOver = request.source.Kind == SearchKind::Mask ? landex::app::PassedOverFolders(engine)
                                                                  : std::vector<std::u16string>{};
        job.Post([this, result = std::move(result), target, passedOver = std::move(passedOver)] {
            if (!FClosing)
                NamePassedOver(MemoSearchMask, passedOver);
            FinishExport(result, target);
        });
    });
}

void TForm1::FinishExport(const landex::app::ExportResult& result, const QString& target)
{
    if (FClosing)
        return;
    if (result.failed != 0)
        return RunCommand([&result] { throw platform::Exception(result.rows.back().error); });
    const auto files = Text(ExportDoneFilesText).arg(result.files).arg(target);
    if (result.cancelled)
        FDialogs.ShowMessage(TMessageKind::Warning,
                             Text(landex::app::ExportCancelledText) + QStringLiteral("\r\n") + files);
    else
        FDialogs.ShowMessage(TMessageKind::Information, Text(ExportDoneText) + QStringLiteral("\r\n") + files);
}

void TForm1::N1Click()
{
    FBrowseRows->SetAllChecked(true);
    FMaskRows->SetAllChecked(true);
}

void TForm1::N2Click()
{
    FBrowseRows->SetAllChecked(false);
    FMaskRows->SetAllChecked(false);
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

// The report runs on the worker; its lines come back queued, and an error of the engine ends it in the
// error box.
void TForm1::ShowInformation(TCheckListView* Check, QPlainTextEdit* Memo)
{
    Memo->clear();
    const auto& rows = *static_cast<const TResultModel*>(Check->model());
    auto marked = Positions(rows.MarkedEntries(Check->HighlightedRow()));
    if (marked.empty())
        return;
    RunJob([Memo, source = SourceOf(Check), marked = std::move(marked)](IDataBase& engine, const TWorker::TJob& job) {
        for (const auto& line : landex::app::ReportRows(engine, source, marked, true, &job.CancelFlag())) {
            if (!line.error.empty())
                throw platform::Exception(line.error);
            job.Post([Memo, text = QString::fromStdU16String(landex::app::ShownLine(line))] {
                Memo->appendPlainText(text);
            });
        }
    });
}

const landex::app::ListSource& TForm1::SourceOf(const TCheckListView* list) const
{
    return list == CheckSearchMask ? FMaskSource : FBrowseSource;
}

void TForm1::actVerifyExecute()
{
    if (PageControl1->currentWidget() == TbMask)
        VerifyRows(CheckSearchMask, MemoSearchMask);
    else
        VerifyRows(CheckSearchFile, MemoInf);
}

// The checked rows (or the highlighted one), folders standing for the documents below them; a line per
// document in the page's memo as each is checked, the summary in a message at the end.
void TForm1::VerifyRows(TCheckListView* Check, QPlainTextEdit* Memo)
{
    auto documents = ChosenDocuments(Check, Memo, VerifyNoDocumentText);
    if (documents.empty())
        return;
    RunWithTrust(Memo, [this, Memo, documents = std::move(documents)](const landex::signature::TrustStore& trust,
                                                                      const TWorker::TJob& job) {
        landex::signature::VerifyCallbacks callbacks;
        callbacks.cancel = &job.CancelFlag();
        callbacks.documentDone = [&job, Memo](const landex::signature::DocumentSignature& checked) {
            const auto line =
                platform::ExtractFileName(checked.document) + u": " + landex::signature::Describe(checked.result);
            job.Post([Memo, line = QString::fromStdU16String(line)] { Memo->appendPlainText(line); });
        };
        const auto batch = landex::signature::VerifyDocuments(documents, trust, callbacks);
        const auto failing = landex::app::FailingSignatures(batch);
        auto summary =
            QString::fromStdU16String(landex::signature::Summary(batch.tally)) + FailingSignaturesText(failing);
        if (const auto hint = landex::app::NoRootsHint(batch, trust); !hint.empty())
            summary += QStringLiteral("\r\n") + QString::fromStdU16String(hint);
        job.Post([this, summary, warn = !failing.empty()] {
            if (!FClosing)
                FDialogs.ShowMessage(warn ? TMessageKind::Warning : TMessageKind::Information, summary);
        });
    });
}

// The entries of the checked rows, or of the highlighted one when none is checked.
std::vector<std::u16string> TForm1::ChosenEntries(const TCheckListView* Check) const
{
    const auto& rows = *static_cast<const TResultModel*>(Check->model());
    const auto& entries = SourceOf(Check).Entries;
    std::vector<std::u16string> chosen;
    for (const auto entry : rows.MarkedEntries(Check->HighlightedRow()))
        if (entry < entries.size())
            chosen.push_back(entries[entry]);
    return chosen;
}

void TForm1::actGisExecute()
{
    const bool mask = PageControl1->currentWidget() == TbMask;
    QPlainTextEdit* memo = mask ? MemoSearchMask : MemoInf;
    auto documents = ChosenDocuments(mask ? CheckSearchMask : CheckSearchFile, memo, GisNoDocumentText);
    if (!documents.empty())
        landex::frontend::ExportRowsToGis(*this, FDialogs, FProgramFolder, std::move(documents), memo);
}

void TForm1::actCardExecute()
{
    const auto* list = PageControl1->currentWidget() == TbMask ? CheckSearchMask : CheckSearchFile;
    const auto document = HighlightedDocument(*list);
    if (document.empty())
        return FDialogs.ShowMessage(TMessageKind::Information, Text(CardNotDocumentText));
    OpenCard(document);
}

// The history of the object whose document the highlighted row is.
void TForm1::actHistoryExecute()
{
    const auto* list = PageControl1->currentWidget() == TbMask ? CheckSearchMask : CheckSearchFile;
    const auto document = HighlightedDocument(*list);
    if (document.empty() || !FDataBase)
        return FDialogs.ShowMessage(TMessageKind::Information, Text(CardNotDocumentText));
    auto* view = new THistoryView(landex::app::DocumentNumber(document), FDataBase->GetDirectory().ToU16(),
                                  FProgramFolder, this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
}

// The stored document of the highlighted row, empty for a folder's row or none.
std::u16string TForm1::HighlightedDocument(const TCheckListView& list) const
{
    const int row = list.HighlightedRow();
    const auto& entries = SourceOf(&list).Entries;
    if (row < 0)
        return {};
    const auto entry = static_cast<const TResultModel*>(list.model())->Row(row).Entry;
    return entry < entries.size() ? landex::app::CardDocumentOf(entries[entry]) : std::u16string();
}

void TForm1::OpenCard(const std::u16string& document)
{
    auto* view = new TCardView(FDialogs, document, landex::app::CardStylesheet(FProgramFolder), FProgramFolder, this);
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->show();
}

void TForm1::Label3Click()
{
    FDialogs.OpenAddress(QUrl(Text(MakerAddress)));
}
