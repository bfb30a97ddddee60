#include "app/SignatureRoots.h"

#include "app/Settings.h"

namespace landex::app {

void AddConfiguredRoots(signature::TrustStore& trust, const std::u16string& programFolder)
{
    const auto value = ReadOptionalSetting(programFolder, signature::CaCertificatesKey);
    for (const auto& path : signature::SettingPaths(value, programFolder))
        trust.Add(path);
}

} // namespace landex::app
