// landex config: the folders and files the program works with, and whether each exists.
#include "cli/Command.h"
#include "cli/Console.h"
#include "cli/Engine.h"
#include "cli/Texts.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SettingsLocation.h"
#include "platform/SystemFolders.h"

#include <CLI/CLI.hpp>

#include <string>

namespace cli {

namespace {

void PrintItem(std::u16string_view label, const std::u16string& path, bool exists)
{
    PrintLine(std::u16string(label) + path + std::u16string(exists ? ExistsText : MissingText));
}

// The library is shown before it is bound, so a missing library is still located.
int RunConfig()
{
    const auto folder = platform::ProgramFolder();
    PrintItem(ConfigProgramFolderText, folder, platform::FolderExists(folder));
    PrintItem(ConfigLibraryText, LibraryPath(), platform::FileExists(LibraryPath()));
    // Binding the engine completes Landex.ini, as the window's start does.
    const auto engine = BindEngine();
    const auto ini = platform::SettingsFile(folder);
    PrintItem(ConfigIniText, ini, platform::FileExists(ini));
    const auto base = engine->GetDirectory().ToU16();
    PrintItem(ConfigBaseText, base, platform::FolderExists(base));
    const auto stylesheet = platform::IncludeTrailingPathDelimiter(folder) +
                            platform::IniFile(ini).ReadString(platform::SettingsSection, u"XSLTFile");
    PrintItem(ConfigStylesheetText, stylesheet, platform::FileExists(stylesheet));
    const auto temp = engine->GetTempDirecroty().ToU16();
    PrintItem(ConfigTempText, temp, platform::FolderExists(temp));
    return ExitOk;
}

} // namespace

Command AddConfigCommand(CLI::App& app)
{
    auto* parser =
        app.add_subcommand("config", Tr("Show the program folder, its Landex.ini, the base and the stylesheet"));
    return {parser, [] { return RunConfig(); }};
}

} // namespace cli
