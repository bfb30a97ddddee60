/*
 * Changes the root certificates and the stale-document age in the settings file, and splits the
 * stored root list for editing. Root entries travel as one value parted by ';': RootEntries takes
 * it apart, and WriteRootEntries joins it again after trying each path.
 */
#include "app/SettingsChange.h"

#include "app/Settings.h"
#include "app/Texts.h"
#include "app/history/Stale.h"
#include "app/signature/TrustStore.h"
#include "platform/Exception.h"
#include "platform/IniFile.h"
#include "platform/SettingsLocation.h"
#include "platform/Text.h"

namespace landex::app {

namespace {

void Write(const std::u16string& programFolder, const std::u16string& key, const std::u16string& value)
{
    platform::IniFile(platform::SettingsFile(programFolder)).WriteString(platform::SettingsSection, key, value);
}

} // namespace

std::vector<std::u16string> RootEntries(const std::u16string& programFolder)
{
    // Even this read can write: an absent key is added to the file, empty.
    const auto value = ReadOptionalSetting(programFolder, signature::CaCertificatesKey);
    std::vector<std::u16string> entries;
    std::size_t start = 0;
    // With "a;b" the passes start at 0 and 2, and start = 4 ends the loop. An empty value takes
    // one pass, whose blank entry is dropped.
    while (start <= value.size()) {
        auto end = value.find(u';', start);
        if (end == std::u16string::npos)
            end = value.size();
        if (auto entry = platform::Trim(std::u16string_view(value).substr(start, end - start)); !entry.empty())
            entries.push_back(std::move(entry));
        start = end + 1;
    }
    return entries;
}

void WriteRootEntries(const std::u16string& programFolder, const std::vector<std::u16string>& entries)
{
    std::u16string value;
    for (const auto& entry : entries) {
        if (entry.empty())
            continue;
        if (entry.find(u';') != std::u16string::npos)
            throw platform::Exception(platform::FormatText(RootSeparatorText, {entry}));
        value += (value.empty() ? u"" : u";") + entry;
    }
    // A throwaway store: Add raises here, before Write, so a bad path leaves the old value in the
    // file.
    signature::TrustStore trial;
    for (const auto& path : signature::SettingPaths(value, programFolder))
        trial.Add(path);
    Write(programFolder, signature::CaCertificatesKey, value);
}

void WriteStaleAfterDays(const std::u16string& programFolder, int days)
{
    Write(programFolder, history::StaleAfterDaysKey, platform::NumberText(days));
}

} // namespace landex::app
