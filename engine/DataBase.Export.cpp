// Export of found documents into a target folder. A copy appears under its name only whole, so an
// interrupted export leaves no torn file; copies the base still holds are not flushed to the disk one by one.
#include "engine/DataBase.Classes.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/Wildcard.h"

#include <functional>
#include <optional>
#include <set>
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
        Wrote(Name);
    }

    // A listed file goes out under its own name, flushed, and never over a file the target holds.
    void CopyNew(const std::u16string& Source)
    {
        const auto name = platform::ExtractFileName(Source);
        platform::CopyFile(Source, FPath + platform::PathDelim + name, false);
        Wrote(name);
    }

    // What the entry in hand wrote; the next entry starts a list of its own in the same opened folder.
    TStringDynArray TakeCopied()
    {
        FNames.clear();
        return std::move(FCopied);
    }

private:
    // A name written twice (the same name in two sub-folders) is one file of the target.
    void Wrote(const std::u16string& Name)
    {
        if (FNames.insert(Name).second)
            FCopied.push_back(platform::IncludeTrailingPathDelimiter(FPath) + Name);
    }

    std::u16string FPath;
    std::optional<platform::Folder> FFolder;
    std::set<std::u16string> FNames;
    TStringDynArray FCopied;
};

void TDataBase::UpLoad(bool OnlyActual)
{
    for (size_t i = 0; i < FFinedItems.size(); ++i)
        UpLoad(static_cast<int32_t>(i), OnlyActual);
    FKinds = {};
}

void TDataBase::UpLoad(int32_t I, bool)
{
    TExportTarget target(FDestDir.ToU16());
    UpLoadEntry(EntryAt(I), target);
}

void TDataBase::UpLoadMask(int32_t I, bool)
{
    TExportTarget target(FDestDir.ToU16());
    UpLoadMaskEntry(EntryAt(I), target);
}

TExportRecord TDataBase::ExportEntry(int32_t I, bool AsMask)
{
    const auto& entry = EntryAt(I);
    TExportTarget target(FDestDir.ToU16());
    return ExportRecordOf(entry, AsMask, target);
}

TExportRecord TDataBase::ExportRecordOf(const std::u16string& Entry, bool AsMask, TExportTarget& Target)
{
    TExportRecord record;
    try {
        if (AsMask)
            UpLoadMaskEntry(Entry, Target);
        else
            UpLoadEntry(Entry, Target);
    } catch (const platform::Exception& error) {
        record.Message = error.Message();
        record.Category = error.Category();
        record.SystemError = error.SystemError();
    } catch (const std::exception& error) {
        record.Message = platform::MessageOf(error);
    }
    record.Copied = Target.TakeCopied();
    return record;
}

namespace {

class TFoundBy final : public IFoundItems
{
public:
    explicit TFoundBy(std::function<void(std::u16string&&)> Found) : FFound(std::move(Found)) {}
    void Found(std::u16string&& Path) override { FFound(std::move(Path)); }

private:
    std::function<void(std::u16string&&)> FFound;
};

std::string CanonicalOf(const std::u16string& path)
{
    std::string native;
    return platform::ToNative(path, native) ? platform::CanonicalPath(native) : std::string();
}

} // namespace

// A target inside the base could be walked after copies landed in it, and its copies found and exported again.
bool TDataBase::TargetInsideBase() const
{
    const auto base = CanonicalOf(FDirectory.ToU16());
    const auto target = CanonicalOf(FDestDir.ToU16());
    if (base.empty() || !target.starts_with(base))
        return false;
    return target.size() == base.size() || base.back() == '/' || target[base.size()] == '/' ||
           target[base.size()] == '\\';
}

void TDataBase::ExportByMaskList(const std::u16string& aMaskList, IExportedItems& Items)
{
    TExportTarget target(FDestDir.ToU16());
    const auto exportOne = [&](std::u16string&& entry) {
        auto record = ExportRecordOf(entry, true, target);
        Items.Exported(std::move(entry), std::move(record));
    };
    if (!TargetInsideBase()) {
        TFoundBy exporting(exportOne);
        StreamByMaskList(aMaskList, exporting);
        return;
    }
    TStringDynArray found;
    TFoundBy collecting([&found](std::u16string&& entry) { found.push_back(std::move(entry)); });
    StreamByMaskList(aMaskList, collecting);
    for (auto& entry : found)
        exportOne(std::move(entry));
}

void TDataBase::UpLoadEntry(const std::u16string& Entry, TExportTarget& Target)
{
    if (platform::ExtractFileExt(Entry).empty())
        UpLoadFolder(Entry, Target);
    else
        Target.CopyNew(Entry);
}

void TDataBase::UpLoadMaskEntry(const std::u16string& Entry, TExportTarget& Target)
{
    const auto stem = platform::ExtractFileStem(Entry);
    const auto stemPath = platform::ExtractFileDir(Entry) + platform::PathDelim + stem;
    for (const auto& [kind, extension] : {std::pair{dbiXML, u".xml"}, std::pair{dbiZIP, u".zip"}}) {
        const auto source = CompanionOf(Entry, stemPath, extension);
        // Only a regular file of the base: never through a link, never a FIFO that would block.
        if (FKinds.Contains(kind) && platform::RegularFileExists(source))
            Target.Copy(source, stem + extension, platform::Existing::Replace);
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
    } catch (const platform::Exception& error) {
        throw platform::Exception(UploadErrorText, error.Category(), error.SystemError());
    } catch (const std::exception&) {
        throw platform::Exception(UploadErrorText);
    }
}
