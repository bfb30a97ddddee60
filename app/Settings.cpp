/*
 * Reads single keys from the settings section of the ini file that belongs to a program folder.
 * The file is opened anew at each call, so nothing is cached and a changed value is seen at the
 * next read.
 */
#include "app/Settings.h"

#include "platform/IniFile.h"
#include "platform/SettingsLocation.h"

namespace landex::app {

std::u16string ReadSetting(const std::u16string& programFolder, const std::u16string& key,
                           const std::u16string& defaultValue)
{
    platform::IniFile ini(platform::SettingsFile(programFolder));
    auto value = ini.ReadString(platform::SettingsSection, key);
    // An empty default is not written: it would change nothing a later read returns.
    if (value.empty() && !defaultValue.empty()) {
        value = defaultValue;
        ini.WriteString(platform::SettingsSection, key, value);
    }
    return value;
}

std::u16string ReadOptionalSetting(const std::u16string& programFolder, const std::u16string& key)
{
    // No line of the file can hold a line break, so it marks an absent key.
    constexpr char16_t absent[] = u"\n";
    platform::IniFile ini(platform::SettingsFile(programFolder));
    auto value = ini.ReadString(platform::SettingsSection, key, absent);
    // A key present but empty is returned as it stands, without another write.
    if (value != absent)
        return value;
    ini.WriteString(platform::SettingsSection, key, {});
    return {};
}

std::u16string ReadPathSetting(const std::u16string& programFolder, const std::u16string& key,
                               const std::u16string& defaultValue)
{
    auto value = ReadSetting(programFolder, key, defaultValue);
    // ReadSetting has written any default back by now, so the file keeps the relative form: "base"
    // under "/opt/landex" gives "/opt/landex/base".
    if (!value.empty() && value.front() != u'/')
        value = programFolder + u"/" + value;
    return value;
}

} // namespace landex::app
