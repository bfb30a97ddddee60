// landex: the command-line program; import, find, search, describe, export and show cards from a shell.
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/HelpFormatter.h"
#include "cli/SetupError.h"
#include "cli/Translation.h"
#include "cli/UsageErrors.h"
#include "platform/ProgramArguments.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

int ReportUsageError(const CLI::App& app, const std::u16string& message)
{
    cli::PrintError(message);
    // The help of the subcommand the parse reached, or of the program when it reached none.
    std::cerr << app.help();
    return cli::ExitUsage;
}

// Every error that ends a command reaches the user as one line and a non-zero status.
int RunGuarded(const cli::Command& command)
{
    try {
        return command.run();
    } catch (const cli::SetupError& error) {
        cli::PrintError(error.Message());
        return cli::ExitUsage;
    } catch (const std::exception& error) {
        cli::PrintError(platform::FromUtf8(error.what()));
    } catch (...) {
        cli::PrintError(platform::FromUtf8(cli::Tr("unknown error")));
    }
    return cli::ExitFailed;
}

// The words the parser puts around the help, in the user's language.
void TranslateHelp(CLI::App& app)
{
    app.formatter(std::make_shared<cli::HelpFormatter>());
    app.option_defaults()->group(cli::Tr("Options"));
    app.group(cli::Tr("Commands"));
    app.set_help_flag("-h,--help", cli::Tr("Print this help message and exit"));
    app.set_version_flag("--version", "landex " LANDEX_VERSION " (" LANDEX_BUILD_TYPE ")",
                         cli::Tr("Display program version information and exit"));
}

} // namespace

int main(int argc, char** argv)
{
    platform::ProgramArguments arguments(argc, argv);
    argv = arguments.Values();
    cli::SetUpTranslation();
    CLI::App app{cli::Tr("Landex: files cadastral registry documents from ZIP archives into a base keyed by "
                         "cadastral number, and finds, describes, exports and verifies them."),
                 "landex"};
    TranslateHelp(app);
    app.require_subcommand(1);
    const std::vector<cli::Command> commands = {
        cli::AddImportCommand(app),  cli::AddFindCommand(app),   cli::AddSearchCommand(app),
        cli::AddInfoCommand(app),    cli::AddExportCommand(app), cli::AddCardCommand(app),
        cli::AddConfigCommand(app),  cli::AddVerifyCommand(app), cli::AddStaleCommand(app),
        cli::AddHistoryCommand(app), cli::AddDiffCommand(app),   cli::AddRegisterCommand(app),
        cli::AddGrepCommand(app),    cli::AddGisCommand(app)};
    std::vector<std::string> names;
    for (const auto& command : commands) {
        names.push_back(command.parser->get_name());
        command.parser->get_help_ptr()->group(cli::Tr("Options"));
    }
    if (const auto unknown = cli::UnknownCommandMessage({argv + 1, argv + argc}, names); !unknown.empty())
        return ReportUsageError(app, unknown);
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app, cli::UsageMessage(error));
    }
    int status = cli::ExitFailed;
    for (const auto& command : commands)
        if (command.parser->parsed())
            status = RunGuarded(command);
    // Results that never reached their file (a full disk) are a failure, not a success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        cli::PrintError(cli::Tr("cannot write the results: %1", {platform::FromUtf8(std::strerror(errno))}));
        status = cli::ExitFailed;
    }
    return status;
}
