#pragma once
// An import batch: archives and folders filed into the base through the engine, with a result per
// archive, progress, and a cancel flag checked between archives and between the members of a container.

#include "app/signature/SignatureResult.h"
#include "engine/DataBase.Intf.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace landex::signature {
class TrustStore;
}

namespace landex::app {

enum class StoredOutcome
{
    Stored,      // filed as a new document
    Replaced,    // replaced an identical earlier copy
    StoredBeside // kept beside a different document of the same number and date
};

struct StoredDocument
{
    StoredOutcome outcome = StoredOutcome::Stored;
    std::u16string number; // the cadastral number, colon-separated
    std::u16string path;   // the stored .xml
    // Its signature as stored, when the batch checks signatures.
    std::optional<signature::SignatureResult> signature;
    std::u16string date{}; // as in the stored name, dd-mm-yyyy
    std::u16string item{}; // the document's item in its archive
};

struct ImportFailure
{
    std::u16string item;   // the archive, or a container's member as "container › member"
    std::u16string reason; // a sentence a user understands
    // What the failure was, as the engine recorded it (or the batch: a member too deep, a container without
    // archives, an archive the engine could not unpack).
    TImportOutcome outcome = TImportOutcome::Failed;
    platform::ErrorCategory category = platform::ErrorCategory::General;
    int systemError = 0; // the errno value of a failed system call, else 0
};

struct ArchiveResult
{
    std::u16string archive;
    bool added = false; // at least one document, and every document found was stored
    std::vector<StoredDocument> documents;
    std::vector<ImportFailure> failures;

    // The reasons of the failures on one line.
    std::u16string Reason() const;
    // What the signature check found for each document whose archive carries a signature, on one line;
    // empty when none does (or signatures were not checked).
    std::u16string SignatureNotes() const;
    // The line both programs show: "Архив <name> добавлен." (addedText in place of " добавлен.") or
    // "Архив <name> ОШИБКА! <reasons>", then the signature notes.
    std::u16string Line(std::u16string_view name, std::u16string_view addedText) const;
};

struct ImportTotals
{
    std::size_t added = 0;     // archives
    std::size_t failed = 0;    // archives
    std::size_t documents = 0; // documents stored, replaced ones included
    std::size_t replaced = 0;  // documents that replaced an identical earlier copy
    std::size_t skipped = 0;   // files of the folders given that are not archives
    std::size_t notDone = 0;   // archives left when the batch was cancelled
};

struct ImportProgress
{
    std::size_t done = 0;   // archives finished
    std::size_t total = 0;  // archives in the batch
    std::u16string current; // the archive (or container member) being read; empty once all are done
    uint64_t bytesDone = 0;
    uint64_t bytesTotal = 0;
};

struct ImportCallbacks
{
    std::function<void(const ImportProgress&)> progress;
    // Called as each archive is finished, before the next one starts.
    std::function<void(const ArchiveResult&)> archiveDone;
    // Set from any thread; the batch stops after the archive or container member in hand.
    const std::atomic<bool>* cancel = nullptr;
    // When given, each document stored is checked against its signature (an altered one is still filed).
    const signature::TrustStore* signatures = nullptr;
};

struct ImportBatchResult
{
    std::vector<ArchiveResult> archives;
    std::vector<std::u16string> skipped;
    bool cancelled = false;
    ImportTotals totals;
};

// Empties the engine's working folder once, files every archive of CollectArchives(paths) through the
// engine's import records (IImportRecords) and leaves no working folder behind. A failing archive never ends
// the batch; an error preparing the working folder, or an engine without import records, raises before any
// archive.
ImportBatchResult ImportBatch(IDataBase& engine, const std::vector<std::u16string>& paths,
                              const ImportCallbacks& callbacks = {});

} // namespace landex::app
