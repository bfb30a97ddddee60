/*
 * Joins subcommands to the program: an Add function registers a parser on the app and returns it
 * with the function to run, whose result is the exit status.
 */
#pragma once
// A subcommand: its parser and what runs once the command line has been parsed.

#include <functional>

namespace CLI {
class App;
}

namespace cli {

enum ExitStatus : int
{
    ExitOk = 0,
    ExitFailed = 1,
    ExitUsage = 2
};

struct Command
{
    // Owned by the app it was added to, so not to be deleted here.
    CLI::App* parser = nullptr;
    std::function<int()> run;
};

Command AddImportCommand(CLI::App& app);
Command AddFindCommand(CLI::App& app);
Command AddSearchCommand(CLI::App& app);
Command AddInfoCommand(CLI::App& app);
Command AddExportCommand(CLI::App& app);
Command AddConfigCommand(CLI::App& app);
Command AddCardCommand(CLI::App& app);
Command AddVerifyCommand(CLI::App& app);
Command AddGisCommand(CLI::App& app);
Command AddStaleCommand(CLI::App& app);
Command AddHistoryCommand(CLI::App& app);
Command AddDiffCommand(CLI::App& app);
Command AddRegisterCommand(CLI::App& app);
Command AddGrepCommand(CLI::App& app);

} // namespace cli
