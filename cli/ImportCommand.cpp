// landex import: archives filed into the base, one result line per archive.
#include "app/ImportBatch.h"
#include "app/Messages.h"
#include "app/Texts.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Progress.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

struct ImportOptions
{
    std::vector<std::string> paths;
};

std::u16string ResultLine(const landex::app::ArchiveResult& archive)
{
    using namespace landex::app;
    auto line = ArchiveText + archive.archive;
    if (archive.added)
        return line + ArchiveAddedText;
    return line + ArchiveFailedText + u" " + archive.Reason();
}

int RunImport(const ImportOptions& options)
{
    const auto engine = BindEngine();
    std::unique_ptr<Progress> progress;
    landex::app::ImportCallbacks callbacks;
    callbacks.progress = [&progress](const landex::app::ImportProgress& state) {
        if (!progress)
            progress = std::make_unique<Progress>(state.total);
        if (!state.current.empty())
            progress->Show(state.done, state.current);
    };
    callbacks.archiveDone = [&progress](const landex::app::ArchiveResult& archive) {
        if (progress)
            progress->Clear();
        PrintLine(ResultLine(archive));
    };
    const auto batch = landex::app::ImportBatch(*engine, PathArguments(options.paths), callbacks);
    progress.reset();
    PrintLine(landex::app::ImportSummaryText(batch.totals.added, batch.totals.failed));
    return batch.totals.failed == 0 && !batch.cancelled ? ExitOk : ExitFailed;
}

} // namespace

Command AddImportCommand(CLI::App& app)
{
    auto options = std::make_shared<ImportOptions>();
    auto* parser = app.add_subcommand("import", "File ZIP archives into the base");
    parser
        ->add_option("PATH", options->paths,
                     "An archive, or a folder whose *.zip files (any case, all levels) are imported in sorted "
                     "order; - reads paths from standard input")
        ->type_name("")
        ->required();
    return {parser, [options] { return RunImport(*options); }};
}

} // namespace cli
