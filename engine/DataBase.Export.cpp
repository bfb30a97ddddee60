// Export of found documents into a target folder. A copy appears under its name only whole, so an
// interrupted export leaves no torn file; copies the base still holds are not flushed to the disk one by one.
#include "engine/DataBase.Classes.h"

#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <optional>
#include <string>

namespace {

constexpr char16_t UploadErrorText[] = u"ошибка выгрузки";

// The stored file of the entry's document with that extension. A document is stored with the letter case of
// its archive item (".XML" too) and the mask search finds it so, so the entry itself is its XML file.
std::u16string CompanionOf(const std::u16string& entry, const std::u16string& stemPath, std::u16string_view extension)
{
    if (platform::HasExtension(entry, extension))
        return entry;
    return stemPath + std::u16string(extension);
}

} // namespace

class TDataBase::TExportTarget
{
public:
    explicit TExportTarget(std::u16string Path) : FPath(std::move(Path)) {}

    // Raises "The specified path was not found" when the folder does not exist.
    void Copy(const std::u16string& Source, const std::u16string& Name, platform::Existing Existing)
    {
        if (!FFolder)
            FFolder.emplace(FPath);
        platform::CopyFileInto(Source, *FFolder, Name, Existing, platform::Flush::Lazily);
    }

private:
    std::u16string FPath;
    std::optional<platform::Folder> FFolder;
};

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
        TExportTarget target(FDestDir.ToU16());
        UpLoadFolder(entry, target);
        return;
    }
    platform::CopyFile(entry, FDestDir.ToU16() + platform::PathDelim + platform::ExtractFileName(entry), false);
}

void TDataBase::UpLoadMask(int32_t I, bool)
{
    const auto entry = EntryAt(I);
    const auto stem = platform::ExtractFileStem(entry);
    const auto folder = platform::ExtractFileDir(entry);
    TExportTarget target(FDestDir.ToU16());
    const auto stemPath = folder + platform::PathDelim + stem;
    for (const auto& [kind, extension] : {std::pair{dbiXML, u".xml"}, std::pair{dbiZIP, u".zip"}}) {
        const auto source = CompanionOf(entry, stemPath, extension);
        // Only a regular file of the base: never through a link, never a FIFO that would block.
        if (FKinds.Contains(kind) && platform::RegularFileExists(source))
            target.Copy(source, stem + extension, platform::Existing::Replace);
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
// The listings hold only real folders and regular files, so no link leads out of the base or round in a loop.
void TDataBase::UpLoadFolder(const std::u16string& Folder, TExportTarget& Target)
{
    auto entries = platform::ListFolderEntries(Folder);
    if (!entries.folders.empty()) {
        for (const auto& sub : entries.folders)
            UpLoadFolder(sub, Target);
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
        UpLoadFile(files, Target);
    }
}

void TDataBase::UpLoadFile(const TStringDynArray& Files, TExportTarget& Target)
{
    try {
        for (const auto& file : Files)
            Target.Copy(file, platform::ExtractFileName(file), platform::Existing::Replace);
    } catch (const std::exception&) {
        throw platform::Exception(UploadErrorText);
    }
}
