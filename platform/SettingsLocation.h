#pragma once
// Where Landex keeps its settings: Landex.ini in the program folder; for an installed, write-protected
// program folder the user's own copy, read first. The engine and both programs agree through this file.

#include <string>

namespace platform {

inline constexpr char16_t SettingsFileName[] = u"Landex.ini";
inline constexpr char16_t SettingsSection[] = u"Landex";
// The key naming the base folder, which the engine reads at creation.
inline constexpr char16_t DirectorySetting[] = u"Directory";

std::u16string ProgramSettingsFile(const std::u16string& programFolder);
std::u16string UserSettingsFile();
// The file an engine of this program folder reads, once it has been created.
std::u16string SettingsFile(const std::u16string& programFolder);

} // namespace platform
