// landex: the command-line program; import, find, search, describe, export and show cards from a shell.
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Texts.h"
#include "platform/Text.h"

#include <CLI/CLI.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

namespace {

int ReportUsageError(const CLI::App& app, const CLI::ParseError& error)
{
    cli::PrintError(platform::FromUtf8(error.what()));
    // The help of the subcommand the parse reached, or of the program when it reached none.
    std::cerr << app.help();
    return cli::ExitUsage;
}

// Every error that ends a command reaches the user as one line and a non-zero status.
int RunGuarded(const cli::Command& command)
{
    try {
        return command.run();
    } catch (const std::exception& error) {
        cli::PrintError(platform::FromUtf8(error.what()));
    } catch (...) {
        cli::PrintError(u"unknown error");
    }
    return cli::ExitFailed;
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Landex: files cadastral registry documents from ZIP archives into a base keyed by cadastral "
                 "number, and finds, describes, exports and verifies them.",
                 "landex"};
    app.set_version_flag("--version", "landex " LANDEX_VERSION);
    app.require_subcommand(1);
    const std::vector<cli::Command> commands = {
        cli::AddImportCommand(app), cli::AddFindCommand(app), cli::AddSearchCommand(app), cli::AddInfoCommand(app),
        cli::AddExportCommand(app), cli::AddCardCommand(app), cli::AddConfigCommand(app), cli::AddVerifyCommand(app)};
    try {
        app.parse(argc, argv);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::ParseError& error) {
        return ReportUsageError(app, error);
    }
    int status = cli::ExitFailed;
    for (const auto& command : commands)
        if (command.parser->parsed())
            status = RunGuarded(command);
    // Results that never reached their file (a full disk) are a failure, not a success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        cli::PrintError(std::u16string(cli::OutputFailedText) + platform::FromUtf8(std::strerror(errno)));
        status = cli::ExitFailed;
    }
    return status;
}
