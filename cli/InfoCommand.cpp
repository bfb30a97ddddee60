// landex info: the information line of each stored document, as the window's memo shows it.
#include "app/InformationReport.h"
#include "cli/Arguments.h"
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <string>
#include <vector>

namespace cli {

namespace {

struct InfoOptions
{
    std::vector<std::string> paths;
};

// Unlike the window, an error on one document does not end the run: it is reported and the next
// document is described.
int RunInfo(const InfoOptions& options)
{
    const auto engine = BindEngine();
    int status = ExitOk;
    for (const auto& path : PathArguments(options.paths)) {
        const auto line = landex::app::ReportPath(*engine, path);
        if (line.error.empty()) {
            PrintLine(line.line);
        } else {
            PrintError(path + u": " + line.error);
            status = ExitFailed;
        }
    }
    return status;
}

} // namespace

Command AddInfoCommand(CLI::App& app)
{
    auto options = std::make_shared<InfoOptions>();
    auto* parser = app.add_subcommand("info", "Describe stored documents: number, certification date and number");
    parser
        ->add_option("PATH", options->paths,
                     "A stored .xml document, as find and search list it; - reads paths from standard input, "
                     "one a line or NUL-separated")
        ->type_name("")
        ->required();
    return {parser, [options] { return RunInfo(*options); }};
}

} // namespace cli
