// landex import: archives filed into the base, one result line per archive.
#include "app/DocumentLine.h"
#include "app/ImportBatch.h"
#include "app/InformationReport.h"
#include "app/Messages.h"
#include "app/SignatureRoots.h"
#include "app/SignatureWarnings.h"
#include "app/Texts.h"
#include "app/index/ImportIndexing.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Interrupt.h"
#include "cli/JsonLines.h"
#include "cli/Progress.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

struct ImportOptions
{
    std::vector<std::string> paths;
    bool quiet = false;
    bool json = false;
};

// Serves failed archives as well as added ones; the list of filed documents is appended only when
// there is one, so the plain text gets no stray full stop.
std::u16string ResultLine(const landex::app::ArchiveResult& archive)
{
    // An added archive's line names the number and date of each document filed, and a replaced copy or one
    // kept beside.
    std::u16string added = landex::app::ArchiveAddedText;
    if (const auto filed = landex::app::FiledDocumentsText(archive); !filed.empty())
        added += u" " + filed + u".";
    return archive.Line(archive.archive, added);
}

// These words go into the JSON outcome field untranslated, so scripts can compare them. Any
// outcome without a case of its own reads as stored.
std::u16string OutcomeOf(landex::app::StoredOutcome kind)
{
    switch (kind) {
    case landex::app::StoredOutcome::Replaced:
        return u"replaced";
    case landex::app::StoredOutcome::StoredBeside:
        return u"stored beside";
    default:
        return u"stored";
    }
}

// One record per stored document, with what its information line says, and one per failure.
void PrintRecords(IDataBase& engine, const landex::app::ArchiveResult& archive)
{
    for (const auto& document : archive.documents) {
        Record record;
        record.path = document.path;
        // The information is read back from the stored document. When it cannot be described, date
        // and certification stay null, but the record is still printed.
        const auto information = landex::app::ReportPath(engine, document.path);
        if (information.described)
            TakeInformation(record, information);
        // Set after TakeInformation, which writes the number too: the number recorded at filing
        // wins, and is used even without a description.
        record.number = document.number;
        record.outcome = OutcomeOf(document.outcome);
        record.extra = {{"archive", archive.archive}};
        if (document.signature) {
            record.extra.emplace_back(
                "signature", platform::FromUtf8(landex::signature::SignatureWord(document.signature->signature)));
            if (const auto chain = landex::signature::ChainWord(document.signature->chain); !chain.empty())
                record.extra.emplace_back("chain", platform::FromUtf8(chain));
        }
        PrintRecord(record);
    }
    // An archive that failed as a whole gives one record with its own reason; when single items
    // failed, the loop below tells each of them instead, also for an archive that was added.
    if (!archive.added && archive.failures.empty())
        PrintRecord({{}, {}, {}, {}, u"failed", {{"archive", archive.archive}, {"reason", archive.Reason()}}});
    for (const auto& failure : archive.failures)
        PrintRecord({{},
                     {},
                     {},
                     {},
                     u"failed",
                     {{"archive", archive.archive}, {"item", failure.item}, {"reason", failure.reason}}});
}

// A path that does not exist is told as such, not as an archive that cannot be read; the others go on.
std::vector<std::u16string> ExistingPaths(const std::vector<std::u16string>& paths, std::size_t& missing)
{
    std::vector<std::u16string> existing;
    for (const auto& path : paths) {
        if (platform::FileExists(path) || platform::FolderExists(path)) {
            existing.push_back(path);
            continue;
        }
        PrintError(path + u": " + platform::FromUtf8(Tr("no such file or folder")));
        // Added to the caller's count, which must start at zero.
        ++missing;
    }
    return existing;
}

// A folder given that held no archive is named: an import of it did nothing.
std::size_t FoldersWithoutArchives(const std::vector<std::u16string>& paths,
                                   const landex::app::ImportBatchResult& batch)
{
    std::size_t empty = 0;
    for (const auto& path : paths) {
        if (!platform::FolderExists(path))
            continue;
        // The closing separator keeps a folder from claiming its neighbour's files: without it
        // /data/in would match /data/in2/a.zip.
        const auto folder = platform::IncludeTrailingPathDelimiter(path);
        bool any = false;
        for (const auto& archive : batch.archives)
            if ((any = archive.archive.starts_with(folder)))
                break;
        // After a cancelled run a folder may simply not have been reached, so nothing is said
        // about it.
        if (!any && !batch.cancelled) {
            PrintError(path + u": " + platform::FromUtf8(Tr("no ZIP archive in this folder")));
            ++empty;
        }
    }
    return empty;
}

std::u16string SummaryLine(const landex::app::ImportBatchResult& batch, std::size_t missing)
{
    // Missing paths count as failures: 2 failed archives and 1 missing path read as 3.
    auto line = landex::app::ImportSummaryText(batch.totals.added, batch.totals.failed + missing);
    if (batch.cancelled)
        line += landex::app::SummaryCancelledText + platform::NumberText(static_cast<long long>(batch.totals.notDone)) +
                u".";
    return line;
}

// Added archives are results; a failed one is a problem, told on standard error.
int RunImport(const ImportOptions& options)
{
    const auto engine = BindEngine();
    // Created by the first progress call, since the total comes with the state passed there; the
    // callbacks hold this pointer by reference and must find it alive throughout the batch.
    std::unique_ptr<Progress> progress;
    landex::app::ImportCallbacks callbacks;
    // Each document's signature is checked as it is filed; roots that cannot be read leave the chain
    // unverified, never the import undone.
    landex::signature::TrustStore trust;
    if (const auto error = landex::app::AddUsableRoots(trust, platform::ProgramFolder()); !error.empty())
        PrintError(error);
    // The batch gets only a pointer, so the store must outlive the ImportBatch call, as must the
    // interrupt flag below.
    callbacks.signatures = &trust;
    callbacks.progress = [&progress](const landex::app::ImportProgress& state) {
        if (!progress)
            progress = std::make_unique<Progress>(state.total);
        if (!state.current.empty())
            progress->Show(state.done, state.current);
    };
    landex::app::index::ImportIndexing indexing(platform::ProgramFolder(), engine->GetDirectory().ToU16(),
                                                [](const std::u16string& reason) { PrintError(reason); });
    callbacks.archiveDone = [&progress, &options, &engine, &indexing](const landex::app::ArchiveResult& archive) {
        indexing.ArchiveDone(archive);
        // The progress line is removed before a result is printed, so the two do not run together
        // on the terminal.
        if (progress)
            progress->Clear();
        // Failures are told here whatever the options: --quiet and --json silence only the result
        // lines.
        if (!archive.added)
            PrintError(ResultLine(archive));
        if (options.json)
            PrintRecords(*engine, archive);
        else if (archive.added && !options.quiet)
            PrintLine(ResultLine(archive));
    };
    // From here until the function returns, a first Ctrl-C only sets the flag handed to the batch,
    // and the summary still follows.
    const Interrupt interrupt;
    callbacks.cancel = &interrupt.Flag();
    std::size_t missing = 0;
    const auto paths = ExistingPaths(PathArguments(options.paths), missing);
    const auto batch = landex::app::ImportBatch(*engine, paths, callbacks);
    progress.reset();
    const auto empty = FoldersWithoutArchives(paths, batch);
    // A document changed after it was signed is filed, yet the run does not pass for a success.
    const auto failing = landex::app::FailingSignatures(batch);
    if (!options.json)
        PrintLine(SummaryLine(batch, missing) + landex::app::FailingSignaturesSummary(failing.size()));
    // A signal's status replaces the usual one, after the summary is out: SIGINT is 2, giving 130.
    if (const int status = interrupt.ExitStatus(); status != 0)
        return status;
    // An empty folder is not in the summary's count of failures, yet it still makes the run fail.
    const bool whole = batch.totals.failed == 0 && missing == 0 && empty == 0 && !batch.cancelled;
    return whole && failing.empty() ? ExitOk : ExitFailed;
}

} // namespace

Command AddImportCommand(CLI::App& app)
{
    // The parser writes into this object later and the lambda reads it, so both need it after this
    // function ends.
    auto options = std::make_shared<ImportOptions>();
    auto* parser = app.add_subcommand("import", Tr("File ZIP archives into the base"));
    parser
        ->add_option("PATH", options->paths,
                     Tr("An archive, or a folder whose *.zip files (any case, all levels) are imported in sorted "
                        "order; - reads paths from standard input"))
        ->type_name("")
        ->required();
    // Kept so that --json can exclude it: the two together are a usage error.
    auto* quiet = parser->add_flag("-q,--quiet", options->quiet,
                                   Tr("Print only the summary line (failed archives are still told)"));
    parser->add_flag("--json", options->json, Tr("Print one JSON object a line per stored document or failure"))
        ->excludes(quiet);
    return {parser, [options] { return RunImport(*options); }};
}

} // namespace cli
