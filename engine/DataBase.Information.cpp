// Information report: one line about a stored document.
#include "engine/DataBase.Classes.h"

#include "engine/MsXmlApi.h"
#include "engine/XmlClasses.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

namespace {

// A missing file is made; one without Version is made again, once.
IXMLLandex LoadInfoFile(const std::u16string& document, const std::u16string& infoFile,
                        const std::u16string& stylesheet)
{
    if (!platform::RegularFileExists(infoFile))
        MakeInfoFile(document, infoFile, stylesheet);
    auto root = LoadLandex(infoFile);
    if (root->Get_Version().empty()) {
        root.reset();
        platform::DeleteFile(infoFile);
        MakeInfoFile(document, infoFile, stylesheet);
        root = LoadLandex(infoFile);
    }
    return root;
}

} // namespace

std::u16string TDataBase::ShowInformation(const std::u16string& FileName)
{
    const auto name = platform::ExtractFileName(FileName);
    // Any letter case: the import keeps an item's own (DOC.XML is stored as ".XML") and describes it too.
    if (platform::AsciiLower(platform::ExtractFileExt(name)) != u".xml")
        return name + NotXmlText;
    const auto root = LoadInfoFile(FileName, platform::ChangeFileExt(FileName, u".inf"), FStylesheet);
    try {
        const auto entry = DocumentEntry(root);
        if (!entry)
            return NoInformationText;
        const auto certification = entry->Get_Certification_Doc();
        return entry->Get_Name() + u"," + certification->Get_Date() + u"," + certification->Get_Number();
    } catch (const std::exception&) {
        return NoInformationText;
    }
}
