/*
 * Runs the collected archives through the engine one at a time and gathers what became of each.
 * ImportBatch prepares the list, working folder and progress; BatchRun imports an archive, where
 * Take and ImportContainer call each other to go down through archives inside archives, all adding
 * to one ArchiveResult. Errors the engine raises while reading become failures in that result, so
 * the walk goes on. BatchRun sets the current name in the shared progress, ImportBatch the counts.
 * The cancel flag is polled between steps and does not interrupt an engine call.
 */
#include "app/ImportBatch.h"

#include "app/ArchiveList.h"
#include "app/ImportReasons.h"
#include "app/Messages.h"
#include "app/Texts.h"
#include "app/signature/Description.h"
#include "app/signature/StoredSignature.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>

namespace landex::app {

namespace {

// Joins names from the outside in: "a.zip › b.zip › c.zip".
constexpr char16_t MemberSeparator[] = u" › ";

StoredOutcome StoredOutcomeOf(TImportOutcome outcome)
{
    // Take asks only about outcomes that IsStored accepts, so whatever is neither of these two is
    // a plain store.
    return outcome == TImportOutcome::ReplacedCopy   ? StoredOutcome::Replaced
           : outcome == TImportOutcome::StoredBeside ? StoredOutcome::StoredBeside
                                                     : StoredOutcome::Stored;
}

ImportFailure FailureOf(const std::u16string& item, const TImportRecord& record)
{
    return {item, PlainReason(record), record.Outcome, record.Category, record.SystemError};
}

ImportFailure FailureOf(const std::u16string& item, const std::exception& error)
{
    // Whatever was thrown counts as an unreadable archive; only the platform's own exception has a
    // category and a system error to add.
    ImportFailure failure{item, PlainReason(error), TImportOutcome::UnreadableArchive, {}, 0};
    if (const auto* own = dynamic_cast<const platform::Exception*>(&error)) {
        failure.category = own->Category();
        failure.systemError = own->SystemError();
    }
    return failure;
}

ImportFailure FailureOf(const std::u16string& item, TImportOutcome outcome, const std::u16string& reason)
{
    return {item, reason, outcome, {}, 0};
}

IImportRecordsPtr RecordsOf(IDataBase& engine)
{
    auto records = platform::QueryInterfaceOf<IImportRecords>(engine, IID_IImportRecords);
    if (!records)
        throw platform::Exception(u"The engine does not report import records");
    return records;
}

// One batch in progress: the engine and the callbacks. The engine keeps each container open while its
// archives are walked here, and bounds what a whole nest unpacks.
class BatchRun
{
public:
    // The callbacks are held by reference, so a BatchRun must not outlive them.
    BatchRun(IDataBase& engine, const ImportCallbacks& callbacks) : FEngine(RecordsOf(engine)), FCallbacks(callbacks) {}

    bool Cancelled() const { return FCallbacks.cancel && FCallbacks.cancel->load(); }
    // Whether a cancel left members of a container unread.
    bool Stopped() const { return FStopped; }

    ArchiveResult Import(const std::u16string& archive, ImportProgress& progress)
    {
        // Must precede the first Report, which dereferences it.
        FProgress = &progress;
        ArchiveResult result;
        result.archive = archive;
        Report(archive);
        IImportContainerPtr container;
        try {
            // The container is passed by reference, so Take sees what the engine put there
            // whichever argument is evaluated first.
            Take(FEngine->ImportNest(archive, container.Put()), container, archive, 0, result);
        } catch (const std::exception& error) {
            result.failures.push_back(FailureOf(archive, error));
        }
        // Two members stored and one refused leave two documents, but added stays false.
        result.added = !result.documents.empty() && result.failures.empty();
        // Works on the stored files once the archive is finished; added is already set, so a
        // verdict cannot change it.
        if (FCallbacks.signatures)
            for (auto& document : result.documents)
                document.signature = signature::CheckStoredDocument(document.path, *FCallbacks.signatures);
        return result;
    }

private:
    void Report(const std::u16string& current)
    {
        FProgress->current = current;
        if (FCallbacks.progress)
            FCallbacks.progress(*FProgress);
    }

    // The records of one archive; one the engine found to be a container is walked here.
    void Take(TImportRecords records, const IImportContainerPtr& container, const std::u16string& name, int depth,
              ArchiveResult& result)
    {
        // With a container in hand the records are not looked at: documents and failures come from
        // its members.
        if (container) {
            ImportContainer(*container, name, depth, result);
            return;
        }
        for (auto& record : records) {
            if (IsStored(record.Outcome))
                result.documents.push_back({StoredOutcomeOf(record.Outcome),
                                            std::move(record.Number),
                                            std::move(record.StoredPath),
                                            {},
                                            std::move(record.Date),
                                            std::move(record.Item)});
            else
                result.failures.push_back(FailureOf(name, record));
        }
        // The loop moved fields out of the records, not the records themselves, so this holds only
        // when the engine returned none.
        if (records.empty())
            result.failures.push_back(FailureOf(name, TImportOutcome::NothingFound, NoDocumentText));
    }

    // Each archive in a container is imported as one of the batch, unpacked alone by the engine from the
    // container it holds open. Its depth is its container's plus one; the batch's own archives are at 0.
    void ImportContainer(IImportContainer& container, const std::u16string& name, int depth, ArchiveResult& result)
    {
        const auto members = container.GetArchives();
        if (members.empty())
            result.failures.push_back(FailureOf(name, TImportOutcome::NothingFound, NoDocumentText));
        for (size_t i = 0; i < members.size(); ++i) {
            // Polled before each member, so a cancel during the last one leaves nothing unread and
            // FStopped stays false. An enclosing container polls the same flag before its own next
            // member.
            if (Cancelled()) {
                FStopped = true;
                break;
            }
            const auto memberName = name + MemberSeparator + members[i];
            // Were the limit 2, a container at depth 2 would have its members refused here,
            // unopened. Going on to the next gives each its own failure.
            if (depth + 1 > MaxArchiveNesting) {
                result.failures.push_back(
                    FailureOf(memberName, TImportOutcome::TooDeep,
                              platform::FormatText(TooDeepText, {platform::NumberText(MaxArchiveNesting)})));
                continue;
            }
            Report(memberName);
            try {
                // Declared inside the loop, so a nested container is released before the next
                // member is unpacked.
                IImportContainerPtr nested;
                // The engine knows a member by its position in GetArchives, so the list must not
                // be sorted or filtered before this.
                auto records = container.ImportMember(static_cast<int32_t>(i), nested.Put());
                Take(std::move(records), nested, memberName, depth + 1, result);
            } catch (const std::exception& error) {
                // Caught here and not in Import, so the remaining members are still tried;
                // documents already taken from this member stay in the result.
                result.failures.push_back(FailureOf(memberName, error));
            }
        }
    }

    IImportRecordsPtr FEngine;
    const ImportCallbacks& FCallbacks;
    ImportProgress* FProgress = nullptr;
    bool FStopped = false;
};

void Count(const ArchiveResult& archive, ImportTotals& totals)
{
    // Archives and documents are counted apart: two documents stored and one refused add 1 to
    // failed and 2 to documents.
    ++(archive.added ? totals.added : totals.failed);
    totals.documents += archive.documents.size();
    totals.replaced += static_cast<size_t>(
        std::count_if(archive.documents.begin(), archive.documents.end(),
                      [](const StoredDocument& document) { return document.outcome == StoredOutcome::Replaced; }));
}

} // namespace

std::u16string ArchiveResult::SignatureNotes() const
{
    std::u16string text;
    for (const auto& document : documents) {
        // Documents that were not checked, or carry no signature, give no note.
        if (!document.signature || document.signature->signature == signature::SignatureState::None)
            continue;
        if (!text.empty())
            text += u" ";
        text += document.number + u": " + signature::OutcomeText(*document.signature) + u".";
    }
    return text;
}

std::u16string ArchiveResult::Line(std::u16string_view name, std::u16string_view addedText) const
{
    auto line = ArchiveText + std::u16string(name);
    if (added)
        line += addedText;
    else
        line += ArchiveFailedText + (u" " + Reason());
    if (const auto notes = SignatureNotes(); !notes.empty())
        line += u" " + notes;
    return line;
}

std::u16string ArchiveResult::Reason() const
{
    std::u16string text;
    for (const auto& failure : failures) {
        if (!text.empty())
            text += u" ";
        // A failure of the archive itself needs no name, as Line has already given it; a member's
        // does.
        if (failure.item != archive)
            text += platform::ExtractFileName(failure.item) + u": ";
        text += failure.reason;
    }
    return text;
}

ImportBatchResult ImportBatch(IDataBase& engine, const std::vector<std::u16string>& paths,
                              const ImportCallbacks& callbacks)
{
    auto list = CollectArchives(paths);
    ImportBatchResult batch;
    batch.skipped = std::move(list.skipped);
    batch.totals.skipped = batch.skipped.size();
    const auto workFolder = engine.GetTempDirecroty().ToU16();
    // The engine files what it finds in its working folder, so the batch starts with it empty.
    platform::RecreateFolder(workFolder);

    ImportProgress progress;
    progress.total = list.archives.size();
    // Runs parallel to list.archives, which must keep its order from here on.
    std::vector<uint64_t> sizes;
    for (const auto& archive : list.archives)
        progress.bytesTotal += sizes.emplace_back(platform::FileSize(archive));
    BatchRun run(engine, callbacks);
    for (const auto& archive : list.archives) {
        if (run.Cancelled()) {
            batch.cancelled = true;
            break;
        }
        batch.archives.push_back(run.Import(archive, progress));
        Count(batch.archives.back(), batch.totals);
        ++progress.done;
        // The count was just raised, so done - 1 is this archive's index. Sizes of 100 and 300
        // take bytesDone to 100, then 400, which is bytesTotal; failed archives count too.
        progress.bytesDone += sizes[progress.done - 1];
        // The reference passed may dangle after the next push_back, so a callback must copy what
        // it keeps.
        if (callbacks.archiveDone)
            callbacks.archiveDone(batch.archives.back());
    }
    // Covers a container cut short, even in the last archive, where the loop above does not poll
    // again.
    batch.cancelled = batch.cancelled || run.Stopped();
    // Five archives with two taken up leave 3; one stopped partway counts as taken up.
    batch.totals.notDone = list.archives.size() - batch.archives.size();
    // Report runs only as an archive or member starts, so this last call is what shows the final
    // counts.
    progress.current.clear();
    if (callbacks.progress)
        callbacks.progress(progress);
    return batch;
}

} // namespace landex::app
