#pragma once
// The folders the system takes from its environment.

#include <string>

namespace platform {

// $TMPDIR when it names a folder, else PrivateTempFolder(/tmp). Always ends with the path delimiter.
std::u16string UserTempFolder();
// The private folder root/landex-<uid> (mode 0700, checked to be the user's own); when another user took
// that name first, $XDG_RUNTIME_DIR/landex or a fresh folder made beside it instead. Ends with the delimiter.
std::u16string PrivateTempFolder(const std::u16string& root);
// A new folder of this process alone under UserTempFolder(), named prefix + a unique suffix, mode 0700 and
// checked to be the user's; never one that existed before. Without a trailing delimiter. Its creator deletes it.
std::u16string MakePrivateFolder(const std::u16string& prefix);
// True when the path is a real folder (not a link) of this user that no one else may enter.
bool IsPrivateFolder(const std::u16string& path);
// The user's home folder ($HOME, else the password database), without a trailing delimiter.
std::u16string HomeFolder();
// $XDG_CONFIG_HOME, else ~/.config, without a trailing delimiter.
std::u16string UserConfigFolder();
// Landex's folder in it: $XDG_CONFIG_HOME/landex on Linux, %APPDATA%\Landex on Windows.
std::u16string UserSettingsFolder();
// True only when the folder exists and refuses writes (no permission, read-only file system).
bool RefusesWrites(const std::u16string& folder);
// The folder of the running executable, without a trailing delimiter; the root stays "/".
std::u16string ProgramFolder();

} // namespace platform
