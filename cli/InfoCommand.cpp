// landex info: the information line of each stored document, as the window's memo shows it.
#include "app/InformationReport.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/JsonLines.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

struct InfoOptions
{
    std::vector<std::string> paths;
    bool json = false;
};

void PrintJson(const landex::app::InformationLine& line)
{
    Record record;
    record.path = line.entry;
    if (line.described) {
        TakeInformation(record, line);
        record.outcome = u"described";
    } else {
        record.outcome = line.error.empty() ? u"not a document" : u"failed";
        record.extra = {{"reason", line.error.empty() ? line.line : line.error}};
    }
    PrintRecord(record);
}

// What find lists beside a document, its description and archive and the folders, is passed over: they
// are no documents, and `find - | info -` should tell only of a path that should be one and is not.
bool IsDocumentsCompanion(const std::u16string& path)
{
    const auto lower = platform::AsciiLower(path);
    return lower.ends_with(u".inf") || lower.ends_with(u".zip") || platform::FolderExists(path);
}

// Only a description is a result: what is not a document, and an error, are told on standard error.
// Unlike the window, an error on one document does not end the run.
int RunInfo(const InfoOptions& options)
{
    const auto engine = BindEngine();
    int status = ExitOk;
    for (const auto& path : PathArguments(options.paths)) {
        if (IsDocumentsCompanion(path))
            continue;
        const auto line = landex::app::ReportPath(*engine, path);
        if (!line.described) {
            PrintError(path + u": " + (line.error.empty() ? line.line : line.error));
            status = ExitFailed;
        }
        if (options.json)
            PrintJson(line);
        else if (line.described)
            PrintLine(line.line);
    }
    return status;
}

} // namespace

Command AddInfoCommand(CLI::App& app)
{
    auto options = std::make_shared<InfoOptions>();
    auto* parser = app.add_subcommand("info", Tr("Describe stored documents: number, certification date and number"));
    parser
        ->add_option("PATH", options->paths,
                     Tr("A stored .xml document, as find and search list it; - reads paths from standard input, "
                        "one a line or NUL-separated"))
        ->type_name("")
        ->required();
    parser->add_flag("--json", options->json, Tr("Print one JSON object a line per document"));
    return {parser, [options] { return RunInfo(*options); }};
}

} // namespace cli
