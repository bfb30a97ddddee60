// Archive import: ZIP archives, nested or not, filed into the base.
#include "engine/DataBase.Classes.h"

#include "engine/Common.h"
#include "engine/DocumentStore.h"
#include "engine/MsXmlApi.h"
#include "engine/XmlClasses.h"
#include "platform/BaseFolders.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ZipReader.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct TDataBase::TImportRun
{
    // The bounds of every item, and the free space of the disk the working folder lies on, shared by every
    // archive of one nest. A run of LoadZip walks nested archives; one of ImportArchive leaves them to its caller.
    TImportRun(std::shared_ptr<platform::ExtractBudget> NestBudget, bool WalkNested)
        : Budget(std::move(NestBudget)), Nested(WalkNested)
    {
    }

    std::shared_ptr<platform::ExtractBudget> Budget;
    const bool Nested;
    TImportRecords Records;
    // The container found, still open, when the run leaves nested archives to its caller.
    std::unique_ptr<platform::ZipReader> Container;
};

// An archive unpacked from a container into the working folder, deleted when its holder is done with it.
class TDataBase::TUnpackedCopy
{
public:
    TUnpackedCopy() = default;
    explicit TUnpackedCopy(std::u16string Path) : FPath(std::move(Path)) {}
    TUnpackedCopy(TUnpackedCopy&& Other) noexcept : FPath(std::exchange(Other.FPath, {})) {}
    TUnpackedCopy& operator=(TUnpackedCopy&&) = delete;
    TUnpackedCopy(const TUnpackedCopy&) = delete;
    TUnpackedCopy& operator=(const TUnpackedCopy&) = delete;
    ~TUnpackedCopy()
    {
        try {
            if (!FPath.empty() && platform::FileExists(FPath))
                platform::DeleteFile(FPath);
        } catch (const std::exception&) {
            // It goes with the engine's working folder.
        }
    }

    const std::u16string& Path() const { return FPath; }

private:
    std::u16string FPath;
};

namespace {

struct TDocumentItem
{
    std::u16string Path; // the item's path in its archive
    std::u16string Name; // its file name, without its folders
    size_t Index;
    std::optional<size_t> Signature; // the item "<path>.sig", any case, when there is one
};

TImportOutcome OutcomeOf(platform::ErrorCategory category)
{
    using platform::ErrorCategory;
    switch (category) {
    case ErrorCategory::General:
        return TImportOutcome::Failed;
    case ErrorCategory::BrokenXml:
        return TImportOutcome::BrokenXml;
    case ErrorCategory::UnreadableItem:
        return TImportOutcome::UnreadableItem;
    case ErrorCategory::NotAnArchive:
        return TImportOutcome::UnreadableArchive;
    default:
        return TImportOutcome::StoreFailed;
    }
}

TImportRecord FailureRecord(const std::u16string& archive, const std::u16string& item, const std::exception& error)
{
    TImportRecord record;
    record.Archive = archive;
    record.Item = item;
    record.Message = platform::MessageOf(error);
    if (const auto* own = dynamic_cast<const platform::Exception*>(&error)) {
        record.Category = own->Category();
        record.SystemError = own->SystemError();
    }
    if (const auto* parse = dynamic_cast<const TProcessingError*>(&error))
        record.Detail = parse->Reasons();
    if (const auto* link = dynamic_cast<const platform::FolderLinkError*>(&error))
        record.Detail = link->Path();
    record.Outcome = OutcomeOf(record.Category);
    return record;
}

TImportRecord FailureRecord(const std::u16string& archive, const std::u16string& item, TImportOutcome outcome,
                            const std::u16string& message)
{
    TImportRecord record;
    record.Archive = archive;
    record.Item = item;
    record.Outcome = outcome;
    record.Message = message;
    return record;
}

// The line of LoadZip's log that tells the record.
std::u16string LogLine(const TImportRecord& record)
{
    switch (record.Outcome) {
    case TImportOutcome::StoredNew:
        return platform::FormatText(ImportStoredText, {record.Archive, record.StoredPath});
    case TImportOutcome::ReplacedCopy:
        return platform::FormatText(ImportReplacedText, {record.Archive, record.StoredPath});
    case TImportOutcome::StoredBeside:
        return platform::FormatText(ImportStoredBesideText, {record.Archive, record.StoredPath});
    default:
        // A reason of several lines (a parser's messages) stays one line of the log.
        return platform::FormatText(ImportFailedText,
                                    {record.Archive, platform::FoldLines(platform::Trim(record.Message), u" ")});
    }
}

// Every item whose extension is ".xml" (any case), in item order; a signature beside one (".xml.sig") is no
// document and goes into the document's stored archive only. Each is read when it is filed, so one document at
// a time is held, and of it only the tree the stylesheet reads.
std::vector<TDocumentItem> DocumentItems(const platform::ZipReader& reader)
{
    std::vector<TDocumentItem> documents;
    // The first item of each path, any case, as the signature check finds it.
    std::map<std::u16string, size_t> firstOfPath;
    const size_t count = reader.ItemCount();
    for (size_t index = 0; index < count; ++index) {
        const auto item = reader.ItemPath(index);
        firstOfPath.try_emplace(platform::AsciiLower(item), index);
        if (platform::HasExtension(item, u".xml"))
            documents.push_back({item, platform::ExtractFileName(item), index, std::nullopt});
    }
    for (auto& document : documents)
        if (const auto found = firstOfPath.find(platform::AsciiLower(document.Path + u".sig"));
            found != firstOfPath.end())
            document.Signature = found->second;
    return documents;
}

// The archive stored beside a document: the archive itself when it holds no other document, else a new one in
// the working folder of only the document's item and its signature, so that no stored archive carries the
// other documents of its archive (other people's extracts, and a thousand copies of a big archive).
std::u16string StoredArchive(platform::ZipReader& reader, const TDocumentItem& document, const std::u16string& archive,
                             bool onlyDocument, const std::u16string& workFolder)
{
    if (onlyDocument)
        return archive;
    std::vector<size_t> items{document.Index};
    if (document.Signature)
        items.push_back(*document.Signature);
    auto own = workFolder + platform::PathDelim + platform::ChangeFileExt(document.Name, u".zip");
    reader.CopyItemsTo(items, own);
    return own;
}

// A document item that cannot be read from its archive (damaged, encrypted, a link, past the bound) fails the
// whole archive, as it did when every item was extracted first; no std::exception, so no guard takes it.
struct TExtractFailure
{
    std::exception_ptr Error;
    std::u16string Item;
};

template <class TStep> auto Extracting(const TDocumentItem& document, TStep step)
{
    try {
        return step();
    } catch (...) {
        throw TExtractFailure{std::current_exception(), document.Path};
    }
}

// The record of an archive that an unreadable item ended.
TImportRecord FailureRecord(const std::u16string& archive, const TExtractFailure& failure)
{
    try {
        std::rethrow_exception(failure.Error);
    } catch (const std::exception& error) {
        return FailureRecord(archive, failure.Item, error);
    } catch (...) {
        return FailureRecord(archive, failure.Item, TImportOutcome::UnreadableItem, {});
    }
}

TImportOutcome OutcomeOf(landex::engine::TStoreOutcome stored)
{
    using landex::engine::TStoreOutcome;
    return stored == TStoreOutcome::ReplacedCopy   ? TImportOutcome::ReplacedCopy
           : stored == TStoreOutcome::StoredBeside ? TImportOutcome::StoredBeside
                                                   : TImportOutcome::StoredNew;
}

// The number a document is filed under: its folder is named by the number's parts joined by blanks.
std::u16string NumberOfFolder(const std::u16string& folder)
{
    auto number = platform::ExtractFileName(platform::ExcludeTrailingPathDelimiter(folder));
    std::replace(number.begin(), number.end(), u' ', u':');
    return number;
}

// The document written to the working folder, its info file made beside it, and the two stored with its
// archive in the document folder; UnknownKind when the info file names no KV, KPT or KP document.
TImportRecord FileDocument(platform::ZipReader& reader, const TDocumentItem& document, const std::u16string& archive,
                           bool onlyDocument, const std::u16string& workFolder, const std::u16string& baseFolder,
                           const std::u16string& stylesheet)
{
    const auto xmlFile = workFolder + platform::PathDelim + document.Name;
    const auto infoFile = platform::ChangeFileExt(xmlFile, u".inf");
    platform::CreateFolder(workFolder);
    auto item = Extracting(document, [&] { return reader.OpenItem(document.Index); });
    MakeInfoFileWhileWriting(xmlFile, infoFile, stylesheet, [&](char* buffer, size_t capacity) {
        return Extracting(document, [&] { return item.Read(buffer, capacity); });
    });
    TImportRecord record;
    record.Archive = archive;
    record.Item = document.Path;
    std::u16string relativeFolder, documentFolder, stem;
    {
        const auto root = LoadLandex(infoFile);
        const auto entry = DocumentEntry(root);
        if (!entry)
            return FailureRecord(archive, document.Path, TImportOutcome::UnknownKind, ImportNoEntryText);
        relativeFolder = ItemFolder(entry);
        documentFolder = baseFolder + platform::PathDelim + relativeFolder;
        stem = platform::ExtractFileStem(ItemFileName(entry));
        record.Date = ItemDateText(entry);
    }
    record.Number = NumberOfFolder(documentFolder);
    // Each level opened from the base root down: a link planted where a folder belongs is refused, and the
    // files go into the folder so opened, whatever is put in place of its path later.
    const auto folder = platform::CreateFolderBelow(baseFolder, relativeFolder);
    const auto storedArchive = StoredArchive(reader, document, archive, onlyDocument, workFolder);
    // A level swapped for a link since then is refused too: the stored path would not lead to the document.
    platform::CheckFolderBelow(folder, baseFolder, relativeFolder);
    const auto stored = landex::engine::StoreDocument({xmlFile, infoFile, storedArchive}, folder, stem);
    record.Outcome = OutcomeOf(stored.Outcome);
    record.StoredPath = stored.XmlPath;
    return record;
}

// A working folder that never holds the container's own contents, which would be filed with the document.
std::u16string NestedWorkFolder(const std::u16string& archive)
{
    const auto plain = platform::ExtractFilePath(archive) + platform::ExtractFileStem(archive);
    auto folder = plain;
    for (int n = 1; platform::FolderExists(folder) || platform::FileExists(folder); ++n)
        folder = plain + u"~" + platform::NumberText(n);
    return folder;
}

} // namespace

void TDataBase::ImportItems(const std::u16string& ArchivePath, const std::u16string& WorkFolder,
                            const std::u16string& BaseFolder, TImportRun& Run, int Depth)
{
    auto kept = std::make_unique<platform::ZipReader>(Run.Budget.get());
    auto& reader = *kept;
    reader.Open(ArchivePath);
    std::vector<TDocumentItem> documents;
    try {
        documents = DocumentItems(reader);
        if (!documents.empty())
            platform::CreateFolder(WorkFolder);
    } catch (...) {
        platform::RemoveFolderQuietly(WorkFolder);
        throw;
    }
    // Guarded: a failure ends this document's or container's import only, and is recorded.
    for (const auto& document : documents) {
        try {
            Run.Records.push_back(FileDocument(reader, document, ArchivePath, documents.size() == 1, WorkFolder,
                                               BaseFolder, FStylesheet));
        } catch (const TExtractFailure&) {
            platform::RemoveFolderQuietly(WorkFolder);
            throw;
        } catch (const std::exception& error) {
            Run.Records.push_back(FailureRecord(ArchivePath, document.Path, error));
        }
        // The next document of the archive starts in an empty working folder.
        platform::RemoveFolderQuietly(WorkFolder);
    }
    if (documents.empty() && !Run.Nested) {
        Run.Records.push_back(FailureRecord(ArchivePath, {}, TImportOutcome::NoDocumentItem, ImportNothingFoundText));
        Run.Container = std::move(kept);
    } else if (documents.empty()) {
        try {
            reader.ExtractAll(WorkFolder);
            ImportNested(WorkFolder, BaseFolder, Run, Depth);
        } catch (const std::exception& error) {
            Run.Records.push_back(FailureRecord(ArchivePath, {}, error));
        }
    }
    // Also after a failure, so leftovers are never filed under the next document's name.
    platform::RemoveFolderQuietly(WorkFolder);
}

void TDataBase::ImportNested(const std::u16string& WorkFolder, const std::u16string& BaseFolder, TImportRun& Run,
                             int Depth)
{
    const auto archives = platform::ListFiles(WorkFolder, u"*.zip", platform::Depth::AllLevels);
    for (const auto& archive : archives) {
        if (Depth >= MaxArchiveNesting) {
            Run.Records.push_back(
                FailureRecord(archive, {}, TImportOutcome::TooDeep,
                              platform::FormatText(ImportTooDeepText, {platform::NumberText(MaxArchiveNesting)})));
            continue;
        }
        try {
            ImportItems(archive, NestedWorkFolder(archive), BaseFolder, Run, Depth + 1);
        } catch (const TExtractFailure& failure) {
            Run.Records.push_back(FailureRecord(archive, failure));
        } catch (const std::exception& error) {
            Run.Records.push_back(FailureRecord(archive, {}, error));
        }
    }
}

bool TDataBase::LoadZip(const std::u16string& aFileName, std::u16string* log)
{
    // A folder inside the private one, so that the import may delete it at its end and the private folder,
    // which no one else can enter, stays.
    const auto workFolder = PrivateFolder() + platform::PathDelim + u"import";
    TImportRun run(std::make_shared<platform::ExtractBudget>(FExtractLimit, PrivateFolder()), true);
    const auto writeLog = [&] {
        if (log)
            for (const auto& record : run.Records)
                *log += LogLine(record) + u'\n';
    };
    // Nothing may be left in it from before: it would be taken for part of this archive.
    platform::RemoveFolderQuietly(workFolder);
    try {
        ImportItems(aFileName, workFolder, FDirectory.ToU16(), run, 0);
    } catch (const TExtractFailure& failure) {
        writeLog();
        std::rethrow_exception(failure.Error);
    } catch (...) {
        writeLog();
        throw;
    }
    const auto stored = std::count_if(run.Records.begin(), run.Records.end(),
                                      [](const TImportRecord& record) { return IsStored(record.Outcome); });
    const bool failed = static_cast<size_t>(stored) != run.Records.size();
    if (run.Records.empty())
        run.Records.push_back(FailureRecord(aFileName, {}, TImportOutcome::NothingFound, ImportNothingFoundText));
    writeLog();
    return stored > 0 && !failed;
}

// A container kept open for its caller, who walks it: its archives, each unpacked from this one opening.
class TDataBase::TImportContainer final : public IImportContainer
{
public:
    TImportContainer(TDataBase& Engine, std::shared_ptr<platform::ExtractBudget> Budget,
                     std::unique_ptr<platform::ZipReader> Reader, TUnpackedCopy Copy)
        : FOwner(static_cast<IDataBase*>(&Engine)), FEngine(Engine), FCopy(std::move(Copy)), FBudget(std::move(Budget)),
          FReader(std::move(Reader)), FMembers(MembersOf(*FReader))
    {
    }

    platform::HResult QueryInterface(const platform::Guid& iid, void** object) override
    {
        if (!object || !(iid == IID_IImportContainer || iid == platform::IID_IInterface))
            return platform::E_NOINTERFACE;
        AddRef();
        *object = static_cast<IImportContainer*>(this);
        return platform::S_OK;
    }
    uint32_t AddRef() override { return ++FRefCount; }
    uint32_t Release() override
    {
        const uint32_t count = --FRefCount;
        if (count == 0)
            delete this;
        return count;
    }

    TStringDynArray GetArchives() override
    {
        TStringDynArray paths;
        paths.reserve(FMembers.size());
        for (const auto& member : FMembers)
            paths.push_back(member.Path);
        return paths;
    }

    TImportRecords ImportMember(int32_t I, IImportContainer** Nested) override
    {
        if (Nested)
            *Nested = nullptr;
        if (I < 0 || static_cast<size_t>(I) >= FMembers.size())
            throw platform::Exception(u"No archive " + platform::NumberText(I) + u" in the container");
        TUnpackedCopy copy(FEngine.UnpackedName());
        FReader->ExtractItemTo(FMembers[static_cast<size_t>(I)].Index, copy.Path());
        TImportRun run(FBudget, false);
        const auto path = copy.Path();
        return FEngine.ImportOne(path, run, Nested, std::move(copy));
    }

private:
    ~TImportContainer() = default;

    struct TMember
    {
        std::u16string Path; // its path in the container
        size_t Index;
    };

    static std::vector<TMember> MembersOf(const platform::ZipReader& Reader)
    {
        std::vector<TMember> members;
        for (size_t i = 0; i < Reader.ItemCount(); ++i)
            if (Reader.IsFileItem(i) && platform::HasExtension(Reader.ItemPath(i), u".zip"))
                members.push_back({platform::SafeRelativePath(Reader.ItemPath(i)), i});
        std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.Path < b.Path; });
        return members;
    }

    // Declared first, released last: the engine outlives what it made.
    IDataBasePtr FOwner;
    TDataBase& FEngine;
    // Destroyed after the reader, which holds it open.
    TUnpackedCopy FCopy;
    std::shared_ptr<platform::ExtractBudget> FBudget;
    std::unique_ptr<platform::ZipReader> FReader;
    std::vector<TMember> FMembers;
    std::atomic<uint32_t> FRefCount{0};
};

std::u16string TDataBase::UnpackedName()
{
    return PrivateFolder() + platform::PathDelim + u"archive-" + platform::NumberText(++FUnpacked) + u".zip";
}

TImportRecords TDataBase::ImportOne(const std::u16string& aFileName, TImportRun& Run, IImportContainer** Container,
                                    TUnpackedCopy Copy)
{
    if (Container)
        *Container = nullptr;
    const auto workFolder = PrivateFolder() + platform::PathDelim + u"import";
    platform::RemoveFolderQuietly(workFolder);
    try {
        ImportItems(aFileName, workFolder, FDirectory.ToU16(), Run, 0);
    } catch (const TExtractFailure& failure) {
        Run.Records.push_back(FailureRecord(aFileName, failure));
    } catch (const std::exception& error) {
        Run.Records.push_back(FailureRecord(aFileName, {}, error));
    }
    if (Container && Run.Container) {
        try {
            auto* kept = new TImportContainer(*this, Run.Budget, std::move(Run.Container), std::move(Copy));
            kept->AddRef();
            *Container = kept;
        } catch (const std::exception& error) {
            // Its items could not be listed: the container is unreadable.
            Run.Records = {FailureRecord(aFileName, {}, error)};
        }
    }
    return std::move(Run.Records);
}

TImportRecords TDataBase::ImportArchive(const std::u16string& aFileName)
{
    return ImportNest(aFileName, nullptr);
}

TImportRecords TDataBase::ImportNest(const std::u16string& aFileName, IImportContainer** Container)
{
    TImportRun run(std::make_shared<platform::ExtractBudget>(FExtractLimit, PrivateFolder()), false);
    return ImportOne(aFileName, run, Container, TUnpackedCopy());
}
