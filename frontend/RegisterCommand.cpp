// «Реестр…»: a register of the chosen rows' documents, made on the worker into the file the user names, with
// its progress in the page's memo and «Отмена».
#include "frontend/KPT.h"

#include "app/content/ContentReader.h"
#include "app/content/Register.h"
#include "app/content/Texts.h"
#include "app/signature/TrustStore.h"
#include "frontend/CheckListView.h"
#include "frontend/Dialogs.h"
#include "frontend/ResultModel.h"
#include "frontend/Texts.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QPlainTextEdit>

using namespace landex::frontend;
namespace content = landex::app::content;

namespace {

QString Text(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The name filters of the save dialog and the suffix each gives a name typed without one.
const QString XlsxFilter = QStringLiteral("Excel (*.xlsx)");
// RegisterDialogOf compares the chosen filter with this same constant, so the text offered and the
// text tested cannot drift apart.
const QString CsvFilter = QStringLiteral("CSV (*.csv)");

// How often the memo's progress line is renewed: every this many documents, and at the last.
constexpr size_t ProgressStep = 25;

} // namespace

// MenuUpload must exist by now. The two checkable actions are connected to nothing here: they hold
// settings that RegisterRows reads when a register is made.
void TForm1::CreateRegisterActions()
{
    actRegister = new QAction(Text(RegisterActionText), this);
    actRegister->setObjectName(QStringLiteral("actRegister"));
    actRegisterPerRight = new QAction(Text(RegisterPerRightText), this);
    actRegisterPerRight->setObjectName(QStringLiteral("actRegisterPerRight"));
    actRegisterPerRight->setCheckable(true);
    actRegisterNoPersons = new QAction(Text(RegisterNoPersonsText), this);
    actRegisterNoPersons->setObjectName(QStringLiteral("actRegisterNoPersons"));
    actRegisterNoPersons->setCheckable(true);
    MenuUpload->addSeparator();
    MenuUpload->addActions({actRegister, actRegisterPerRight, actRegisterNoPersons});
    connect(actRegister, &QAction::triggered, this, Command(&TForm1::actRegisterExecute));
}

// Made at the first call and owned by the form, then reused, so the filter and suffix last chosen
// are still set the next time.
QFileDialog& TForm1::RegisterDialogOf()
{
    if (!RegisterDialog) {
        RegisterDialog = new QFileDialog(this);
        RegisterDialog->setObjectName(QStringLiteral("RegisterDialog"));
        RegisterDialog->setAcceptMode(QFileDialog::AcceptSave);
        RegisterDialog->setFileMode(QFileDialog::AnyFile);
        RegisterDialog->setOption(QFileDialog::DontUseNativeDialog);
        RegisterDialog->setNameFilters({XlsxFilter, CsvFilter});
        // Matches the first filter, which is the one selected until filterSelected reports
        // another. A typed "list" becomes list.xlsx, or list.csv once the CSV filter is picked.
        RegisterDialog->setDefaultSuffix(QStringLiteral("xlsx"));
        connect(RegisterDialog, &QFileDialog::filterSelected, RegisterDialog,
                [dialog = RegisterDialog](const QString& filter) {
                    dialog->setDefaultSuffix(filter == CsvFilter ? QStringLiteral("csv") : QStringLiteral("xlsx"));
                });
    }
    return *RegisterDialog;
}

void TForm1::actRegisterExecute()
{
    if (PageControl1->currentWidget() == TbMask)
        RegisterRows(CheckSearchMask, MemoSearchMask);
    else
        RegisterRows(CheckSearchFile, MemoInf);
}

// The checked rows (or the highlighted one), folders standing for the documents below them.
void TForm1::RegisterRows(TCheckListView* Check, QPlainTextEdit* Memo)
{
    // Rows are gathered before a file name is asked for, so with nothing to register the save
    // dialog never opens.
    auto documents = ChosenDocuments(Check, Memo, content::RegisterNoDocumentText);
    if (documents.empty())
        return;
    const auto files = FDialogs.RunFileDialog(RegisterDialogOf());
    if (files.isEmpty())
        return;
    const auto file = files.front().toStdU16String();
    content::RegisterOptions options;
    // The format follows the name of the file, not the filter: a name ending in a suffix
    // RegisterFormatOf does not know is written as Xlsx.
    options.format = content::RegisterFormatOf(file).value_or(content::RegisterFormat::Xlsx);
    options.table.per = actRegisterPerRight->isChecked() ? content::RowsPer::Right : content::RowsPer::Object;
    options.table.noPersons = actRegisterNoPersons->isChecked();
    // The job holds its own copies of the file name, options and documents, so toggling the menu's
    // settings or checking other rows during a run does not alter it.
    RunWithTrust(Memo, [this, Memo, file, options, documents = std::move(documents)](
                           const landex::signature::TrustStore& trust, const TWorker::TJob& job) {
        content::RegisterCallbacks callbacks;
        callbacks.cancel = &job.CancelFlag();
        callbacks.progress = [&job, Memo](size_t done, size_t total, const std::u16string& document) {
            // done counts from zero and the line shows done + 1. With 60 documents the memo is
            // renewed at done 0, 25, 50 and 59, reading 1, 26, 51 and 60; the second test keeps
            // the last document from being skipped.
            if (done % ProgressStep != 0 && done + 1 != total)
                return;
            const auto line =
                platform::FormatText(RegisterProgressText, {platform::NumberText(static_cast<long long>(done + 1)),
                                                            platform::NumberText(static_cast<long long>(total)),
                                                            platform::ExtractFileName(document)});
            // Widgets may be touched on the window's thread only, so the text is posted; the
            // lambda owns its copy because line ends with this call.
            job.Post([Memo, text = QString::fromStdU16String(line)] { Memo->setPlainText(text); });
        };
        const auto result = content::MakeRegister(documents, file, options, content::ContentStylesheet(FProgramFolder),
                                                  trust, callbacks);
        // The result is captured by value, since the job's own variables may be gone when this
        // runs.
        job.Post([this, Memo, result, file] {
            const auto cut = content::RegisterCutText(result);
            auto summary = QString::fromStdU16String(content::RegisterSummary(result, file));
            if (!cut.empty())
                summary += QLatin1Char('\n') + QString::fromStdU16String(cut);
            Memo->setPlainText(summary);
            // While the form is closing the summary still goes to the memo, but no modal box is
            // raised to hold the closing up. A cancelled run, an unreadable document or a cut
            // register makes the message a warning.
            if (!FClosing)
                FDialogs.ShowMessage(result.cancelled || result.unreadable > 0 || !cut.empty()
                                         ? TMessageKind::Warning
                                         : TMessageKind::Information,
                                     summary);
        });
    });
}
