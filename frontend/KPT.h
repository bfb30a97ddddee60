#pragma once
// TForm1, the main window: four pages over the one engine it binds at creation.

#include "app/ImportBatch.h"
#include "app/ResultList.h"
#include "app/RowExport.h"
#include "engine/DataBase.Intf.h"
#include "frontend/ResultModel.h"
#include "frontend/Worker.h"
#include "ui_KPT.h"

#include <QWidget>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class IDialogs;
namespace landex::signature {
class TrustStore;
}
class QAction;
class QFileDialog;
class TCheckListView;
class TContentSearch;
class TIndexWalk;
class TLogFeed;
class QMenu;
class QPushButton;
class QPlainTextEdit;

class TForm1 : public QWidget, public Ui::TForm1
{
    Q_OBJECT

public:
    // Binds the engine of LandexStore.so with programFolder as its folder; failures of the binding are
    // reported through dialogs and leave the window open without an engine.
    explicit TForm1(IDialogs& dialogs, std::u16string programFolder, QWidget* parent = nullptr);
    explicit TForm1(IDialogs& dialogs, QWidget* parent = nullptr);
    ~TForm1() override;

    // Describes the highlighted and checked rows of Check into Memo, one line per row.
    void ShowInformation(TCheckListView* Check, QPlainTextEdit* Memo);

    // Runs job on the worker thread with every command that would touch the engine disabled and «Отмена»
    // shown; what it raises is shown in the error box. Refused (false) while another job runs.
    // then runs on the UI thread once the job has ended, unless it raised, was cancelled or the window closes.
    bool RunJob(std::function<void(IDataBase& engine, const TWorker::TJob& job)> job, std::function<void()> then = {});
    // Lets the window's events run until the job in hand has ended.
    void WaitForWork();
    // Until the background update of the base's content index has ended (started now when still to come).
    void WaitForIndex();
    // Whether the background update of the base's content index waits for the window to be drawn.
    bool IndexWalkToCome() const { return FIndexWalkBase.has_value(); }
    bool IsWorking() const;
    // Whether the run in hand was asked to stop (by «Отмена» or by closing); may be read from any thread.
    bool CancelRequested() const;

    QMenu* MenuUpload = nullptr;
    // «Проверить подпись»: the signatures of the chosen rows' documents, checked on the worker.
    QAction* actVerify = nullptr;
    QAction* actHistory = nullptr;
    // «Выгрузить в ГИС…»: the chosen rows' documents written to a GIS file, on the worker.
    QAction* actGis = nullptr;
    // «Проверить подпись» beside the export button of the browse and of the search page.
    QPushButton* btnVerify = nullptr;
    QPushButton* btnVerifyMask = nullptr;
    // «Реестр…» on the chosen rows, and its two options.
    QAction* actRegister = nullptr;
    QAction* actRegisterPerRight = nullptr;
    QAction* actRegisterNoPersons = nullptr;
    QFileDialog* RegisterDialog = nullptr;
    // The browse page's entries that found nothing.
    QPlainTextEdit* MemoMissingNum = nullptr;
    QFileDialog* fodlg = nullptr;
    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* FolderImportDialog = nullptr;
    QFileDialog* BaseFolderDialog = nullptr;
    // «Настройки…» beside «Папка базы…».
    QPushButton* btnSettings = nullptr;
    // Called on the worker thread after each archive of an import, with the number done so far: lets a test
    // hold a run still at a known point.
    std::function<void(std::size_t done)> OnArchiveDone;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void ConnectDataBase();
    void StartIndexWalk();
    void EdtSearchChange();
    void actDoFindExecute();
    void CheckSearchFileDblClick();
    void spbtnBackClick();
    void actDoFindMaskExecute();
    void spbtnSearchClick();
    void CheckSearchMaskDblClick();
    void PageControl1Change();
    void BtnBaseDirClick(); // «Загрузить ZIP архивы в базу»: imports the archives chosen in a file dialog
    void btnLoadFolderClick();
    void btnBaseFolderClick();
    void btnCancelClick();
    void btnUploadClick();
    void btnUploadMaskClick();
    void N1Click();     // «Выбрать все»: checks every row of both result lists
    void N2Click();     // «Очистить выбор»: unchecks every row of both result lists
    void N3Click();     // «Обновить»: runs the number lookup and the mask search again
    void N4Click();     // «Вывести сведения»: the information report of the current page's chosen rows
    void Label3Click(); // the maker's address on the About page: opens it in the browser
    void actCardExecute();
    void actHistoryExecute();
    void actGisExecute();
    void actVerifyExecute();

    QList<QSplitter*> Splitters() const;
    std::function<void()> Command(void (TForm1::*handler)());
    void RunCommand(const std::function<void()>& command);
    void Execute(QAction* action);
    void SetNumberText(const QString& text);
    QFileDialog& FolderDialog();
    QFileDialog& ArchiveDialog();
    QFileDialog& FolderImportDialogOf();
    QFileDialog& BaseFolderDialogOf();
    void CreateMenu();
    void CreateVerifyButtons();
    void ShowMakerTexts();
    void ConnectSignals();
    void EnableEngineCommands(bool enabled);
    int StaleAfterDays();
    void ForgetStaleAfterDays();
    IDataBase& Engine() const;
    void ClearSearchList();
    void ImportArchives(const QStringList& paths);
    void ShowImportProgress(const landex::app::ImportProgress& progress);
    void AddLogLine(const QString& line);
    void FinishImport(const landex::app::ImportBatchResult& batch);
    void ExportTo(landex::app::ListSource source, std::vector<int> marked, TItemKinds wanted);
    void FinishExport(const landex::app::ExportResult& result, const QString& target);
    void WorkEnded(std::exception_ptr error, const std::function<void()>& then);
    void ShowBaseFolder();
    void ChangeBaseFolder(const QString& folder);
    void ExportChecked(const TResultModel& rows, const landex::app::ListSource& source, TItemKinds wanted);
    const landex::app::ListSource& SourceOf(const TCheckListView* list) const;
    QString EmptyListText(const std::u16string& searchText) const;
    void ShowMissing(QPlainTextEdit* memo, landex::app::SearchKind kind, const landex::app::ListSource& found);
    void CreateMissingNumbers();
    bool HandleLoadPageDrop(QEvent* event);
    std::u16string HighlightedDocument(const TCheckListView& list) const;
    void OpenCard(const std::u16string& document);
    void VerifyRows(TCheckListView* Check, QPlainTextEdit* Memo);
    // In RegisterCommand.cpp.
    void CreateRegisterActions();
    QFileDialog& RegisterDialogOf();
    void actRegisterExecute();
    void RegisterRows(TCheckListView* Check, QPlainTextEdit* Memo);
    std::vector<std::u16string> ChosenEntries(const TCheckListView* Check) const;
    // In DocumentJobs.cpp. The documents the chosen rows stand for, the memo cleared and naming each folder
    // passed over; when there is none, the user is told so by NoDocument.
    std::vector<std::u16string> ChosenDocuments(TCheckListView* Check, QPlainTextEdit* Memo,
                                                const char16_t* NoDocument);
    // Names in the memo each folder a walk passed over (it could not be read), once.
    static void NamePassedOver(QPlainTextEdit* Memo, const std::vector<std::u16string>& Folders);
    // RunJob with the configured trust roots: a root that cannot be used is named in the memo, the job goes on.
    void RunWithTrust(QPlainTextEdit* Memo,
                      std::function<void(const landex::signature::TrustStore& Trust, const TWorker::TJob& Job)> Work);
    // In ContentSearch.cpp.
    void CreateContentSearch();
    void ContentSearchExecute();
    void ShowContentHits(landex::app::ListSource found, const std::vector<std::u16string>& documents);
    // Fills the search list with what a mask search found, naming the masks that found nothing when asked.
    void ShowFoundMasks(landex::app::ListSource found, bool showMissing);
    // In SettingsCommand.cpp.
    void CreateSettingsButton();
    void btnSettingsClick();

    IDialogs& FDialogs;
    std::u16string FProgramFolder;
    IDataBasePtr FDataBase;
    TResultModel* FBrowseRows = nullptr;
    TResultModel* FMaskRows = nullptr;
    TContentSearch* FContentSearch = nullptr;
    std::unique_ptr<TIndexWalk> FIndexWalk;
    // The base whose background update starts once the window has drawn its first list.
    std::optional<std::u16string> FIndexWalkBase;
    // Days after which a document is overtaken; read on first use.
    std::optional<int> FStaleAfterDays;
    TLogFeed* FLogFeed = nullptr;
    landex::app::ListSource FBrowseSource{landex::app::SearchKind::Number, {}, {}};
    landex::app::ListSource FMaskSource{landex::app::SearchKind::Mask, {}, {}};
    // Bumped whenever the search list is emptied, so a filling interrupted by another one stops.
    unsigned FMaskFill = 0;
    bool FClosing = false;
    // Declared last, so it ends its job before the engine reference above is released.
    std::unique_ptr<TWorker> FWorker;
};
