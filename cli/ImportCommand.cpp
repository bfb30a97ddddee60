// landex import: archives filed into the base, one result line per archive.
#include "cli/ArchiveList.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Progress.h"
#include "cli/Texts.h"
#include "platform/FileServices.h"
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
};

// The engine's log lines, which name each document stored and each failure with its reason.
std::u16string Reasons(const std::u16string& log)
{
    const auto text = OneLine(platform::Trim(log));
    return text.empty() ? std::u16string(NoDocumentText) : text;
}

// The window's preparation of a batch: the shared working folder emptied once, before any archive.
void PrepareTempFolder(IDataBase& engine)
{
    platform::RecreateFolder(engine.GetTempDirecroty().ToU16());
}

struct ImportResult
{
    bool added = false;
    std::u16string line;
};

// Imports one archive; it counts as added only when the engine says it stored its documents, and a
// failing archive never ends the run.
ImportResult ImportOne(IDataBase& engine, const std::u16string& archive)
{
    ImportResult result{false, std::u16string(ArchiveText) + archive};
    try {
        std::u16string log;
        result.added = engine.LoadZip(archive, &log);
        result.line +=
            result.added ? std::u16string(ArchiveAddedText) : std::u16string(ArchiveFailedText) + u" " + Reasons(log);
    } catch (const std::exception& error) {
        result.line += std::u16string(ArchiveFailedText) + u" " + OneLine(platform::FromUtf8(error.what()));
    }
    return result;
}

int RunImport(const ImportOptions& options)
{
    const auto engine = BindEngine();
    const auto archives = CollectArchives(PathArguments(options.paths));
    PrepareTempFolder(*engine);
    std::size_t failed = 0;
    Progress progress(archives.size());
    for (std::size_t i = 0; i < archives.size(); ++i) {
        progress.Show(i, archives[i]);
        const auto result = ImportOne(*engine, archives[i]);
        progress.Clear();
        PrintLine(result.line);
        if (!result.added)
            ++failed;
    }
    PrintLine(std::u16string(ImportSummaryAddedText) + platform::NumberText(archives.size() - failed) +
              std::u16string(ImportSummaryFailedText) + platform::NumberText(failed) + u".");
    return failed == 0 ? ExitOk : ExitFailed;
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
