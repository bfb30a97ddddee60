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
    return DescribeDocument(FileName).Line;
}

TDocumentInformation TDataBase::DescribeDocument(const std::u16string& FileName)
{
    TDocumentInformation information;
    const auto name = platform::ExtractFileName(FileName);
    // Any letter case: the import keeps an item's own (DOC.XML is stored as ".XML") and describes it too.
    if (!platform::HasExtension(name, u".xml")) {
        information.Line = name + NotXmlText;
        return information;
    }
    const auto root = LoadInfoFile(FileName, platform::ChangeFileExt(FileName, u".inf"), FStylesheet);
    information.Line = NoInformationText;
    try {
        const auto entry = DocumentEntry(root);
        if (!entry)
            return information;
        const auto certification = entry->Get_Certification_Doc();
        TDocumentInformation described{
            true, entry->Get_Name(), certification->Get_Date(), certification->Get_Number(), {}};
        described.Line = described.Number + u"," + described.Date + u"," + described.Certification;
        return described;
    } catch (const std::exception&) {
        return information;
    }
}
