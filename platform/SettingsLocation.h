#pragma once
// Where Landex keeps its settings: Landex.ini in the program folder; for an installed or write-protected
// program folder the user's own copy, read first. The engine and both programs agree through this file.

#include <string>

namespace platform {

inline constexpr char16_t SettingsFileName[] = u"Landex.ini";
inline constexpr char16_t SettingsSection[] = u"Landex";
// The key naming the base folder, which the engine reads at creation.
inline constexpr char16_t DirectorySetting[] = u"Directory";

// The file an install puts in the program folder: such a folder is shared by every user of the machine, so
// no run writes settings into it, root's neither.
inline constexpr char16_t InstalledMarkerName[] = u"Landex.installed";

std::u16string ProgramSettingsFile(const std::u16string& programFolder);
std::u16string UserSettingsFile();
// True for a program folder that is installed (it holds InstalledMarkerName) or refuses writes: settings
// it lacks are written to the user's own file.
bool KeepsUserSettings(const std::u16string& programFolder);
// The file an engine of this program folder reads, once it has been created.
std::u16string SettingsFile(const std::u16string& programFolder);

} // namespace platform
