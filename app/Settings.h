#pragma once
// The program-side settings of Landex.ini (those the engine does not read itself), read as the engine
// reads its own: a key that is absent or empty takes its default, which is written back.

#include <string>

namespace landex::app {

// Raises "Unable to write to <ini path>" when a missing default cannot be written.
std::u16string ReadSetting(const std::u16string& programFolder, const std::u16string& key,
                           const std::u16string& defaultValue);
// A setting whose default is empty: an absent key is written with an empty value, so the user finds it.
std::u16string ReadOptionalSetting(const std::u16string& programFolder, const std::u16string& key);
// A setting naming a file: relative values are taken from the program folder.
std::u16string ReadPathSetting(const std::u16string& programFolder, const std::u16string& key,
                               const std::u16string& defaultValue);

} // namespace landex::app
