/*
 * Builds the settings paths and chooses between the program's file and the user's by probing the
 * disk on each call.
 */
#include "platform/SettingsLocation.h"

#include "platform/FileServices.h"
#include "platform/SystemFolders.h"

namespace platform {

std::u16string ProgramSettingsFile(const std::u16string& programFolder)
{
    return programFolder + u"/" + SettingsFileName;
}

std::u16string UserSettingsFile()
{
    return UserSettingsFolder() + u"/" + SettingsFileName;
}

bool KeepsUserSettings(const std::u16string& programFolder)
{
    return FileExists(programFolder + u"/" + InstalledMarkerName) || RefusesWrites(programFolder);
}

std::u16string SettingsFile(const std::u16string& programFolder)
{
    // Until the user's file exists, the program's own is read even for an installed folder.
    if (KeepsUserSettings(programFolder) && FileExists(UserSettingsFile()))
        return UserSettingsFile();
    return ProgramSettingsFile(programFolder);
}

} // namespace platform
