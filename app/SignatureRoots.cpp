#include "app/SignatureRoots.h"

#include "app/Settings.h"
#include "app/signature/Description.h"
#include "app/signature/SignatureTexts.h"
#include "app/signature/StoredSignature.h"

namespace landex::app {

void AddConfiguredRoots(signature::TrustStore& trust, const std::u16string& programFolder)
{
    const auto value = ReadOptionalSetting(programFolder, signature::CaCertificatesKey);
    for (const auto& path : signature::SettingPaths(value, programFolder))
        trust.Add(path);
}

std::u16string CardSignatureLine(const std::u16string& document, const std::u16string& programFolder)
{
    signature::TrustStore trust;
    try {
        AddConfiguredRoots(trust, programFolder);
    } catch (const std::exception&) {
    }
    return std::u16string(signature::CardSignatureText) +
           signature::Describe(signature::CheckStoredDocument(document, trust));
}

} // namespace landex::app
