#include "app/index/BaseIndex.h"

#include "app/Settings.h"
#include "app/SignatureRoots.h"
#include "app/content/ContentReader.h"
#include "app/index/InfoReader.h"
#include "app/signature/Description.h"
#include "app/signature/StoredSignature.h"
#include "app/signature/TrustStore.h"
#include "platform/IniFile.h"
#include "platform/SettingsLocation.h"
#include "platform/Text.h"

#include <optional>

namespace landex::app::index {

namespace {

// Without the engine's record: the first object's number, a plan's block taken from its first parcel's.
std::string NumberFromContent(const content::Document& document)
{
    if (document.objects.empty())
        return {};
    std::string number = document.objects.front().number;
    if (document.kind == content::DocumentKind::Plan && document.objects.front().kind != content::ObjectKind::Block)
        if (const auto last = number.rfind(':'); last != std::string::npos)
            number.resize(last);
    return number;
}

} // namespace

StoredContent ReadStoredContent(const std::u16string& xml, const std::u16string& stylesheet)
{
    std::optional<content::Document> info;
    try {
        info = ReadDocumentInfo(xml);
    } catch (const std::exception&) {
        // A document put in the tree by hand has no record of the engine's: its content alone says it.
    }
    StoredContent stored;
    try {
        stored.document = content::ReadContent(xml, stylesheet, {.contours = false});
    } catch (const std::exception&) {
        if (!info)
            throw;
        stored.document = *info;
    }
    if (info) {
        stored.number = info->number;
        if (stored.document.kind == content::DocumentKind::Other)
            stored.document.kind = info->kind;
        if (stored.document.date.empty())
            stored.document.date = info->date;
        // A family the content does not read yet is still found by the numbers the record lists.
        if (stored.document.objects.empty())
            stored.document.objects = info->objects;
    } else {
        stored.number = NumberFromContent(stored.document);
    }
    return stored;
}

namespace {

std::u16string SettingAsItStands(const std::u16string& programFolder, const std::u16string& key,
                                 const std::u16string& defaultValue)
{
    return platform::IniFile(platform::SettingsFile(programFolder))
        .ReadString(platform::SettingsSection, key, defaultValue);
}

} // namespace

bool IndexPersons(const std::u16string& programFolder, Defaults defaults)
{
    const auto value = defaults == Defaults::Write ? ReadSetting(programFolder, IndexPersonsKey, u"1")
                                                   : SettingAsItStands(programFolder, IndexPersonsKey, u"1");
    return platform::Trim(value) != u"0";
}

Reader StoredDocumentReader(const std::u16string& programFolder, Defaults defaults)
{
    auto trust = std::make_shared<signature::TrustStore>();
    try {
        if (defaults == Defaults::Write)
            AddConfiguredRoots(*trust, programFolder);
        else
            for (const auto& path : signature::SettingPaths(
                     SettingAsItStands(programFolder, signature::CaCertificatesKey, {}), programFolder))
                trust->Add(path);
    } catch (const std::exception&) {
        // A root path that cannot be used is passed over: chains then read unverified, as on the card.
    }
    return Reader{[stylesheet = content::ContentStylesheet(programFolder)](const std::u16string& xml) {
                      return ReadStoredContent(xml, stylesheet);
                  },
                  [trust](const std::u16string& xml) {
                      return signature::OutcomeText(signature::CheckStoredDocument(xml, *trust));
                  }};
}

std::unique_ptr<ContentIndex> OpenBaseIndex(const std::u16string& programFolder, const std::u16string& base,
                                            Defaults defaults)
{
    return std::make_unique<ContentIndex>(IndexOptions{base, {}, {}, IndexPersons(programFolder, defaults)},
                                          StoredDocumentReader(programFolder, defaults));
}

} // namespace landex::app::index
