#include "app/index/BaseIndex.h"

#include "app/Settings.h"
#include "app/SignatureRoots.h"
#include "app/index/InfoReader.h"
#include "app/signature/Description.h"
#include "app/signature/StoredSignature.h"
#include "app/signature/TrustStore.h"
#include "platform/Text.h"

namespace landex::app::index {

bool IndexPersons(const std::u16string& programFolder)
{
    return platform::Trim(ReadSetting(programFolder, IndexPersonsKey, u"1")) != u"0";
}

Reader StoredDocumentReader(const std::u16string& programFolder)
{
    auto trust = std::make_shared<signature::TrustStore>();
    try {
        AddConfiguredRoots(*trust, programFolder);
    } catch (const std::exception&) {
        // A root path that cannot be used is passed over: chains then read unverified, as on the card.
    }
    return Reader{[](const std::u16string& xml) { return ReadDocumentInfo(xml); },
                  [trust](const std::u16string& xml) {
                      return signature::OutcomeText(signature::CheckStoredDocument(xml, *trust));
                  }};
}

std::unique_ptr<ContentIndex> OpenBaseIndex(const std::u16string& programFolder, const std::u16string& base)
{
    return std::make_unique<ContentIndex>(IndexOptions{base, {}, {}, IndexPersons(programFolder)},
                                          StoredDocumentReader(programFolder));
}

} // namespace landex::app::index
