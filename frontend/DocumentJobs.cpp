// What the commands on chosen documents (the signature check, the register) share: the documents the rows
// stand for, and a worker's job with the configured trust roots.
#include "frontend/KPT.h"

#include "app/SignatureRoots.h"
#include "app/signature/StoredDocuments.h"
#include "app/signature/TrustStore.h"
#include "frontend/Dialogs.h"
#include "frontend/Texts.h"
#include "platform/Text.h"

#include <QPlainTextEdit>

using namespace landex::frontend;

std::vector<std::u16string> TForm1::ChosenDocuments(TCheckListView* Check, QPlainTextEdit* Memo,
                                                    const char16_t* NoDocument)
{
    std::vector<std::u16string> passedOver;
    auto documents = landex::signature::DocumentsOf(ChosenEntries(Check), &passedOver);
    Memo->clear();
    NamePassedOver(Memo, passedOver);
    if (documents.empty())
        FDialogs.ShowMessage(TMessageKind::Information, QString::fromUtf16(NoDocument));
    return documents;
}

void TForm1::NamePassedOver(QPlainTextEdit* Memo, const std::vector<std::u16string>& Folders)
{
    for (const auto& folder : Folders) {
        const auto line = QString::fromStdU16String(platform::FormatText(FolderPassedOverText, {folder}));
        // An export of a searched list finds the folders its search already named.
        if (!Memo->toPlainText().split(QLatin1Char('\n')).contains(line))
            Memo->appendPlainText(line);
    }
}

void TForm1::RunWithTrust(
    QPlainTextEdit* Memo,
    std::function<void(const landex::signature::TrustStore& Trust, const TWorker::TJob& Job)> Work)
{
    RunJob([this, Memo, work = std::move(Work)](IDataBase&, const TWorker::TJob& job) {
        landex::signature::TrustStore trust;
        if (const auto error = landex::app::AddUsableRoots(trust, FProgramFolder); !error.empty())
            job.Post([Memo, error] { Memo->appendPlainText(QString::fromStdU16String(error)); });
        work(trust, job);
    });
}
