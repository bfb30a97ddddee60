#pragma once
// Where the engine keeps its settings, shared with the programs that show them: Landex.ini in the program
// folder; for an installed, write-protected program folder the user's own copy, read first.

#include "platform/FileServices.h"
#include "platform/SystemFolders.h"

#include <string>

inline constexpr char16_t SettingsFileName[] = u"Landex.ini";
inline constexpr char16_t SettingsSection[] = u"Landex";

inline std::u16string ProgramSettingsFile(const std::u16string& programFolder)
{
    return programFolder + u"/" + SettingsFileName;
}

inline std::u16string UserSettingsFile()
{
    return platform::UserConfigFolder() + u"/landex/" + SettingsFileName;
}

// The file an engine of this program folder reads, once it has been created.
inline std::u16string SettingsFile(const std::u16string& programFolder)
{
    if (platform::RefusesWrites(programFolder) && platform::FileExists(UserSettingsFile()))
        return UserSettingsFile();
    return ProgramSettingsFile(programFolder);
}
