// Export of found documents into a target folder. Exported files are copies the base still holds, so they
// are not flushed to the disk one by one.
#include "engine/DataBase.Classes.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <string>

namespace {

constexpr char16_t UploadErrorText[] = u"ошибка выгрузки";

// The stored file of the entry's document with that extension. A document is stored with the letter case of
// its archive item (".XML" too) and the mask search finds it so, so the entry itself is its XML file.
std::u16string CompanionOf(const std::u16string& entry, const std::u16string& stemPath, std::u16string_view extension)
{
    if (platform::AsciiLower(platform::ExtractFileExt(entry)) == extension)
        return entry;
    return stemPath + std::u16string(extension);
}

} // namespace

void TDataBase::UpLoad(bool OnlyActual)
{
    for (size_t i = 0; i < FFinedItems.size(); ++i)
        UpLoad(static_cast<int32_t>(i), OnlyActual);
    FKinds = {};
}

void TDataBase::UpLoad(int32_t I, bool)
{
    const auto entry = EntryAt(I);
    if (platform::ExtractFileExt(entry).empty()) {
        UpLoadFolder(entry);
        return;
    }
    platform::CopyFile(entry, FDestDir.ToU16() + platform::PathDelim + platform::ExtractFileName(entry), false);
}

void TDataBase::UpLoadMask(int32_t I, bool)
{
    const auto entry = EntryAt(I);
    const auto stem = platform::ExtractFileStem(entry);
    const auto folder = platform::ExtractFileDir(entry);
    for (const auto& [kind, extension] : {std::pair{dbiXML, u".xml"}, std::pair{dbiZIP, u".zip"}}) {
        const auto source = CompanionOf(entry, folder + platform::PathDelim + stem, extension);
        if (FKinds.Contains(kind) && platform::FileExists(source))
            platform::CopyFile(source, FDestDir.ToU16() + platform::PathDelim + stem + extension, true,
                               platform::Flush::Lazily);
    }
}

// An index outside the result list is refused before anything is read or copied.
const std::u16string& TDataBase::EntryAt(int32_t I) const
{
    if (I < 0 || static_cast<size_t>(I) >= FFinedItems.size())
        throw platform::Exception(u"Строка " + platform::NumberText(I) + u" вне списка найденного (строк в списке: " +
                                  platform::NumberText(static_cast<long long>(FFinedItems.size())) + u")");
    return FFinedItems[static_cast<size_t>(I)];
}

// Sub-folders first, then XML documents, then archives; the whole tree lands flat in the target.
void TDataBase::UpLoadFolder(const std::u16string& Folder)
{
    auto entries = platform::ListFolderEntries(Folder);
    if (!entries.folders.empty()) {
        // A link to a folder is not descended into: it may lead out of the base or round in a loop.
        for (const auto& sub : entries.folders)
            if (!platform::IsSymbolicLink(sub))
                UpLoadFolder(sub);
        // The files are those of the folder after its sub-folders went out (the target may lie inside it).
        entries.files = platform::ListFiles(Folder);
    }
    static const platform::Wildcard xmlFiles(u"*.xml");
    static const platform::Wildcard zipFiles(u"*.zip");
    for (const auto& [kind, mask] : {std::pair{dbiXML, &xmlFiles}, std::pair{dbiZIP, &zipFiles}}) {
        if (!FKinds.Contains(kind))
            continue;
        TStringDynArray files;
        for (const auto& file : entries.files)
            if (mask->Matches(platform::ExtractFileName(file)))
                files.push_back(file);
        UpLoadFile(files);
    }
}

void TDataBase::UpLoadFile(const TStringDynArray& Files)
{
    try {
        for (const auto& file : Files)
            platform::CopyFile(file, FDestDir.ToU16() + platform::PathDelim + platform::ExtractFileName(file), true,
                               platform::Flush::Lazily);
    } catch (const std::exception&) {
        throw platform::Exception(UploadErrorText);
    }
}
