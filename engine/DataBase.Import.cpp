// Archive import: ZIP archives, nested or not, filed into the base.
#include "engine/DataBase.Classes.h"

#include "engine/Common.h"
#include "engine/DocumentStore.h"
#include "engine/MsXmlApi.h"
#include "engine/XmlClasses.h"
#include "platform/Exception.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/ZipReader.h"

#include <exception>
#include <optional>
#include <vector>

struct TDataBase::TImportRun
{
    // The bounds of every item, and the free space of the disk the working folder lies on.
    TImportRun(uint64_t ExtractLimit, const std::u16string& WorkDisk) : Budget(ExtractLimit, WorkDisk) {}

    platform::ExtractBudget Budget;
    std::u16string* Log = nullptr;
    int Stored = 0;
    int Failed = 0;

    void Write(const std::u16string& line)
    {
        if (Log)
            *Log += line + u'\n';
    }
    void Store(const std::u16string& archive, const landex::engine::TStoredDocument& document)
    {
        using landex::engine::TStoreOutcome;
        ++Stored;
        const char16_t* text = document.Outcome == TStoreOutcome::ReplacedCopy   ? ImportReplacedText
                               : document.Outcome == TStoreOutcome::StoredBeside ? ImportStoredBesideText
                                                                                 : ImportStoredText;
        Write(platform::FormatText(text, {archive, document.XmlPath}));
    }
    // A reason of several lines (a parser's messages) stays one line of the log.
    void Fail(const std::u16string& archive, const std::u16string& reason)
    {
        ++Failed;
        std::u16string line;
        for (const char16_t c : platform::Trim(reason)) {
            const bool lineBreak = c == u'\r' || c == u'\n';
            if (!lineBreak)
                line += c;
            else if (!line.empty() && line.back() != u' ')
                line += u' ';
        }
        Write(platform::FormatText(ImportFailedText, {archive, line}));
    }
};

namespace {

std::u16string MessageOf(const std::exception& error)
{
    if (const auto* own = dynamic_cast<const platform::Exception*>(&error))
        return own->Message();
    return platform::FromUtf8(error.what());
}

struct TDocumentItem
{
    std::u16string Name; // the item's file name, without its folders
    size_t Index;
};

// Every item whose extension is ".xml" (any case), in item order; a signature beside one (".xml.sig") is no
// document and stays in the stored archive only. Each is read when it is filed, so one document at a time is
// held, and of it only the tree the stylesheet reads.
std::vector<TDocumentItem> DocumentItems(const platform::ZipReader& reader)
{
    std::vector<TDocumentItem> documents;
    const size_t count = reader.ItemCount();
    for (size_t index = 0; index < count; ++index) {
        const auto item = reader.ItemPath(index);
        if (platform::AsciiLower(platform::ExtractFileExt(item)) == u".xml")
            documents.push_back({platform::ExtractFileName(item), index});
    }
    return documents;
}

// A document item that cannot be read from its archive (damaged, encrypted, a link, past the bound) fails the
// whole archive, as it did when every item was extracted first; no std::exception, so no guard takes it.
struct TExtractFailure
{
    std::exception_ptr Error;
};

template <class TStep> auto Extracting(TStep step)
{
    try {
        return step();
    } catch (...) {
        throw TExtractFailure{std::current_exception()};
    }
}

// The document written to the working folder, its info file made beside it, and the two stored with the
// archive in the document folder; nothing when the info file names no KV, KPT or KP document.
std::optional<landex::engine::TStoredDocument>
FileDocument(platform::ZipReader& reader, const TDocumentItem& document, const std::u16string& archive,
             const std::u16string& workFolder, const std::u16string& baseFolder, const std::u16string& stylesheet)
{
    const auto xmlFile = workFolder + platform::PathDelim + document.Name;
    const auto infoFile = platform::ChangeFileExt(xmlFile, u".inf");
    platform::CreateFolder(workFolder);
    auto item = Extracting([&] { return reader.OpenItem(document.Index); });
    MakeInfoFileWhileWriting(xmlFile, infoFile, stylesheet, [&](char* buffer, size_t capacity) {
        return Extracting([&] { return item.Read(buffer, capacity); });
    });
    std::u16string documentFolder, stem;
    {
        const auto root = LoadLandex(infoFile);
        const auto entry = DocumentEntry(root);
        if (!entry)
            return std::nullopt;
        documentFolder = baseFolder + platform::PathDelim + ItemFolder(entry);
        stem = platform::ExtractFileStem(ItemFileName(entry));
    }
    platform::CreateFolder(documentFolder);
    return landex::engine::StoreDocument({xmlFile, infoFile, archive}, documentFolder, stem);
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

bool TDataBase::ImportArchive(const std::u16string& ArchivePath, const std::u16string& WorkFolder,
                              const std::u16string& BaseFolder, TImportRun& Run, int Depth)
{
    const int storedBefore = Run.Stored;
    const int failedBefore = Run.Failed;
    platform::ZipReader reader(&Run.Budget);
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
    // Guarded: a failure ends this document's or container's import only, and is counted and logged.
    for (const auto& document : documents) {
        try {
            const auto stored = FileDocument(reader, document, ArchivePath, WorkFolder, BaseFolder, FStylesheet);
            if (stored)
                Run.Store(ArchivePath, *stored);
            else
                Run.Fail(ArchivePath, ImportNoEntryText);
        } catch (const TExtractFailure& failure) {
            platform::RemoveFolderQuietly(WorkFolder);
            std::rethrow_exception(failure.Error);
        } catch (const std::exception& error) {
            Run.Fail(ArchivePath, MessageOf(error));
        }
        // The next document of the archive starts in an empty working folder.
        platform::RemoveFolderQuietly(WorkFolder);
    }
    if (documents.empty()) {
        try {
            reader.ExtractAll(WorkFolder);
            ImportNested(WorkFolder, BaseFolder, Run, Depth);
        } catch (const std::exception& error) {
            Run.Fail(ArchivePath, MessageOf(error));
        }
    }
    // Also after a failure, so leftovers are never filed under the next document's name.
    platform::RemoveFolderQuietly(WorkFolder);
    return Run.Stored > storedBefore && Run.Failed == failedBefore;
}

void TDataBase::ImportNested(const std::u16string& WorkFolder, const std::u16string& BaseFolder, TImportRun& Run,
                             int Depth)
{
    const auto archives = platform::ListFiles(WorkFolder, u"*.zip", platform::Depth::AllLevels);
    for (const auto& archive : archives) {
        if (Depth >= MaxArchiveNesting) {
            Run.Fail(archive, platform::FormatText(ImportTooDeepText, {platform::NumberText(MaxArchiveNesting)}));
            continue;
        }
        try {
            ImportArchive(archive, NestedWorkFolder(archive), BaseFolder, Run, Depth + 1);
        } catch (const std::exception& error) {
            Run.Fail(archive, MessageOf(error));
        }
    }
}

bool TDataBase::LoadZip(const std::u16string& aFileName, std::u16string* log)
{
    // A folder inside the private one, so that the import may delete it at its end and the private folder,
    // which no one else can enter, stays.
    const auto workFolder = PrivateFolder() + platform::PathDelim + u"import";
    TImportRun run(FExtractLimit, PrivateFolder());
    run.Log = log;
    // Nothing may be left in it from before: it would be taken for part of this archive.
    platform::RemoveFolderQuietly(workFolder);
    ImportArchive(aFileName, workFolder, FDirectory.ToU16(), run, 0);
    if (run.Stored == 0 && run.Failed == 0)
        run.Fail(aFileName, ImportNothingFoundText);
    return run.Stored > 0 && run.Failed == 0;
}
