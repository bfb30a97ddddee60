#pragma once
// The engine interface shared by LandexStore and its programs: IDataBase, the export kinds and the
// factory's signature. Texts cross by value and belong to the receiver; errors are platform::Exception.

#include "platform/ErrorCategory.h"
#include "platform/Interface.h"
#include "platform/WideString.h"

#include <cstdint>
#include <string>
#include <vector>

using TStringDynArray = std::vector<std::u16string>;

enum TItemKind : uint8_t
{
    dbiXML = 0,
    dbiZIP = 1
};

// A set of TItemKind in one byte: bit 0 dbiXML, bit 1 dbiZIP.
struct TItemKinds
{
    uint8_t bits = 0;

    bool Contains(TItemKind kind) const { return (bits >> kind) & 1u; }
    void Include(TItemKind kind) { bits = static_cast<uint8_t>(bits | (1u << kind)); }
    bool Empty() const { return bits == 0; }
    friend bool operator==(TItemKinds a, TItemKinds b) { return a.bits == b.bits; }
};

inline constexpr platform::Guid IID_IDataBase = {
    0x0EE63CEB, 0x68E6, 0x4DAF, {0x9D, 0x99, 0xAF, 0x43, 0x41, 0x36, 0x5E, 0x30}};

// Threads: an engine object serves one caller at a time. Its calls may come from any thread, a worker's
// included, as long as no two overlap: the window runs LoadZip, UpLoad, UpLoadMask, ShowInformation and the
// searches behind an export (FindbyNumList, FindByMaskList, GetFinedItems) on its worker while every command
// of its own that reaches the engine is disabled. Two engine objects share no state (each keeps its own
// settings, stylesheet, result and working folder), so they may be used at once on two threads; processes and
// engine objects storing into one base at once are kept apart by the base's own locks.
class IDataBase : public platform::IInterface
{
public:
    // The working folder of imports: the user's temporary folder followed by "temp".
    virtual platform::WideString GetTempDirecroty() = 0;
    // The base folder as configured.
    virtual platform::WideString GetDirectory() = 0;
    // A copy of the result of the last search: full paths of folders and files, in the order found.
    virtual TStringDynArray GetFinedItems() = 0;
    // The kinds the export copies.
    virtual TItemKinds GetKind() = 0;
    // Stores the export target folder unchanged.
    virtual void SetDestDirectory(const platform::WideString& Value) = 0;
    virtual platform::WideString GetDestDirectory() = 0;
    // One line about a stored document: its number, certification date and number; remakes a missing
    // or stale document-info file beside it.
    virtual std::u16string ShowInformation(const std::u16string& FileName) = 0;
    // Adds a kind to the export kinds.
    virtual void AddKind(TItemKind Value) = 0;
    // Replaces the result by the entries under each number of the comma or line separated list.
    virtual void FindbyNumList(const std::u16string& CadNums) = 0;
    // Replaces the result by the stored documents matching any mask of the list.
    virtual void FindByMaskList(const std::u16string& aMaskList) = 0;
    // Files one archive, and the archives nested in it, into the base. True when at least one document
    // was found and every document found was stored. When log is given, one line per document stored
    // and per failure is appended to it. Errors opening or reading the archive itself raise.
    virtual bool LoadZip(const std::u16string& aFileName, std::u16string* log) = 0;
    // Exports every entry of the result, then empties the export kinds.
    virtual void UpLoad(bool OnlyActual) = 0;
    // Exports entry I of the result; raises for an index outside it.
    virtual void UpLoad(int32_t I, bool OnlyActual) = 0;
    // Exports the XML document and/or archive stored beside entry I of the result.
    virtual void UpLoadMask(int32_t I, bool OnlyActual) = 0;

protected:
    ~IDataBase() = default;
};

using IDataBasePtr = platform::InterfacePtr<IDataBase>;

// What became of one document of an import, or of an archive that gave none.
enum class TImportOutcome : uint8_t
{
    StoredNew,         // filed under a name no document held
    ReplacedCopy,      // replaced its byte-identical earlier copy
    StoredBeside,      // kept beside a different document of the same number and date, as "… (n)"
    UnknownKind,       // its description names no KV, KPT or KP document
    BrokenXml,         // it cannot be loaded as XML
    UnreadableItem,    // it cannot be read from its archive (damaged, encrypted, a link, past the bound)
    StoreFailed,       // it could not be written into the base
    Failed,            // another failure; the message says which
    UnreadableArchive, // the archive cannot be opened or listed
    NoDocumentItem,    // the archive holds no ".xml" item: a container, whose archives are the caller's
    NothingFound,      // neither a document nor a nested archive with one (LoadZip's walk)
    TooDeep            // a nested archive below MaxArchiveNesting (LoadZip's walk)
};

inline bool IsStored(TImportOutcome outcome)
{
    return outcome == TImportOutcome::StoredNew || outcome == TImportOutcome::ReplacedCopy ||
           outcome == TImportOutcome::StoredBeside;
}

struct TImportRecord
{
    std::u16string Archive; // the archive read; a nested one of LoadZip's walk by its extracted path
    std::u16string Item;    // the document's item path in it; empty for a record about the whole archive
    TImportOutcome Outcome = TImportOutcome::Failed;
    std::u16string StoredPath; // the stored ".xml", for the stored outcomes
    std::u16string Number;     // the cadastral number it is filed under, colon-separated, once known
    std::u16string Date;       // its date as in the stored name, "dd-mm-yyyy", once known
    // For a failure: its kind, the errno value when a system call failed (else 0), and the message.
    platform::ErrorCategory Category = platform::ErrorCategory::General;
    int SystemError = 0;
    std::u16string Message;
    std::u16string Detail; // for BrokenXml the parser's messages, without the working copy's name; for
                           // LinkInBase the folder's path
};
using TImportRecords = std::vector<TImportRecord>;

inline constexpr platform::Guid IID_IImportContainer = {
    0x9E4A7C13, 0x2B6D, 0x4F85, {0x8C, 0x30, 0x5A, 0xE1, 0x47, 0x0B, 0xD9, 0x62}};

// An archive an import found to hold no ".xml" item, kept open: its archives are unpacked from this one
// opening, one at a time, each charged to the extraction bound of the whole nest it belongs to (the same
// bound that reads their documents). It serves the caller of the engine that made it, as the engine does.
class IImportContainer : public platform::IInterface
{
public:
    // Its archives (file items named ".zip" in any case), by their paths in it, in the order of those paths.
    virtual TStringDynArray GetArchives() = 0;
    // Unpacks archive I alone into the engine's working folder and files it as ImportNest does. The unpacked
    // copy is deleted once it is filed, or, when it is a container itself, as *Nested is released. Raises when
    // it cannot be unpacked, and for an index outside GetArchives.
    virtual TImportRecords ImportMember(int32_t I, IImportContainer** Nested) = 0;

protected:
    ~IImportContainer() = default;
};

using IImportContainerPtr = platform::InterfacePtr<IImportContainer>;

inline constexpr platform::Guid IID_IImportRecords = {
    0x6B1F3C2A, 0x4D57, 0x4E8B, {0xA2, 0x61, 0x3F, 0x90, 0xC4, 0x1D, 0x7E, 0x25}};

// The import of one archive as facts, handed out by the engine object's QueryInterface.
class IImportRecords : public platform::IInterface
{
public:
    // Files the ".xml" items of one archive into the base, as LoadZip does, and returns a record per
    // document, in item order. An archive that gives no document gets one record about itself: unreadable,
    // or NoDocumentItem (nested archives are not opened here). Raises only when the engine cannot work
    // at all (its working folder cannot be made).
    virtual TImportRecords ImportArchive(const std::u16string& aFileName) = 0;
    // As ImportArchive; when the archive is a container (its one record NoDocumentItem), *Container receives it
    // still open (else null), so that a walk of the nest opens each archive once.
    virtual TImportRecords ImportNest(const std::u16string& aFileName, IImportContainer** Container) = 0;

protected:
    ~IImportRecords() = default;
};

using IImportRecordsPtr = platform::InterfacePtr<IImportRecords>;

// What the export of one result entry put into the target folder.
struct TExportRecord
{
    TStringDynArray Copied; // the target's files it wrote, by full path, each once, in the order first written
    // For a failure, which ends the entry: the message UpLoad or UpLoadMask raises, its kind and the errno
    // value when a system call failed (else 0). Empty when the entry went out whole.
    std::u16string Message;
    platform::ErrorCategory Category = platform::ErrorCategory::General;
    int SystemError = 0;
};

inline constexpr platform::Guid IID_IExportRecords = {
    0x2C7E91D4, 0x8A03, 0x4F6B, {0xB5, 0x1E, 0x62, 0xD8, 0x0F, 0x4A, 0x93, 0xC7}};

// The export of one entry as facts, handed out by the engine object's QueryInterface.
class IExportRecords : public platform::IInterface
{
public:
    // Exports entry I of the result as UpLoad(I, …) does, or as UpLoadMask(I, …) when AsMask, and says what it
    // wrote; a failure is the record's, with the files written before it. Raises for an index outside the result.
    virtual TExportRecord ExportEntry(int32_t I, bool AsMask) = 0;

protected:
    ~IExportRecords() = default;
};

using IExportRecordsPtr = platform::InterfacePtr<IExportRecords>;

// Receives a search's paths one at a time, in the order of the result list.
class IFoundItems
{
public:
    virtual void Found(std::u16string&& Path) = 0;

protected:
    ~IFoundItems() = default;
};

inline constexpr platform::Guid IID_IDataBaseStream = {
    0x5B0F27A4, 0x3C1D, 0x4E8B, {0x9A, 0x62, 0x1D, 0x7E, 0xC4, 0x08, 0xB3, 0x51}};

// The mask search handing each path over as soon as its place in the order is known instead of holding the
// whole result, so a search of the whole base holds a bounded number of paths. From QueryInterface.
class IDataBaseStream : public platform::IInterface
{
public:
    // Finds what FindByMaskList finds, in the same order, each path given to Items; the result list is left
    // empty. What Items raises ends the search and is raised again.
    virtual void StreamByMaskList(const std::u16string& aMaskList, IFoundItems& Items) = 0;

protected:
    ~IDataBaseStream() = default;
};

using IDataBaseStreamPtr = platform::InterfacePtr<IDataBaseStream>;

// Receives the export of a search's entries one at a time, in the order of the result list.
class IExportedItems
{
public:
    // Entry is the path found, Record what its export wrote, as ExportEntry returns it.
    virtual void Exported(std::u16string&& Entry, TExportRecord&& Record) = 0;

protected:
    ~IExportedItems() = default;
};

inline constexpr platform::Guid IID_IExportStream = {
    0xDC972331, 0xEEB8, 0x410F, {0xA8, 0x36, 0xDB, 0x1C, 0xAB, 0xA0, 0xFF, 0x52}};

// The mask search's entries exported as they are found instead of from the whole result list, so that an
// export of the whole base holds a bounded number of paths. From QueryInterface.
class IExportStream : public platform::IInterface
{
public:
    // Finds what FindByMaskList finds, in the same order, exports each entry as ExportEntry(…, true) does and
    // hands its record to Items; the result list is left empty and the passed-over folders are told as after
    // StreamByMaskList. When the target folder lies inside the base, everything is found before the first copy,
    // so that no copy is found again. What Items raises ends the export and is raised again.
    virtual void ExportByMaskList(const std::u16string& aMaskList, IExportedItems& Items) = 0;

protected:
    ~IExportStream() = default;
};

using IExportStreamPtr = platform::InterfacePtr<IExportStream>;

inline constexpr platform::Guid IID_IPassedOverFolders = {
    0x2D8E4B71, 0x9A3C, 0x4F06, {0xB5, 0x1E, 0x67, 0xC2, 0x0F, 0x93, 0xA8, 0x4D}};

// The folders of the base a mask search could not open or read (no permission, removed during the walk): it
// passes over them and finds the rest. From QueryInterface.
class IPassedOverFolders : public platform::IInterface
{
public:
    // Those of the last FindByMaskList or StreamByMaskList, each once, in the order met; empty after a lookup.
    virtual TStringDynArray GetPassedOver() = 0;

protected:
    ~IPassedOverFolders() = default;
};

using IPassedOverFoldersPtr = platform::InterfacePtr<IPassedOverFolders>;

// What the information report says of one stored document, as facts.
struct TDocumentInformation
{
    bool Described = false;       // a ".xml" document whose description names a KV, KPT or KP document
    std::u16string Number;        // the description's number of the document's object, as written there
    std::u16string Date;          // its certification's date
    std::u16string Certification; // its certification's number
    // ShowInformation's line: "Number,Date,Certification" for a described document, else why there is none.
    std::u16string Line;
};

inline constexpr platform::Guid IID_IDocumentInformation = {
    0x7A3D5E19, 0xC462, 0x4B8F, {0x93, 0x0E, 0x2F, 0x6B, 0xD1, 0x58, 0xA4, 0x07}};

// The information report of a document as facts, handed out by the engine object's QueryInterface.
class IDocumentInformation : public platform::IInterface
{
public:
    // What ShowInformation says of FileName, field by field; it raises what ShowInformation raises.
    virtual TDocumentInformation DescribeDocument(const std::u16string& FileName) = 0;

protected:
    ~IDocumentInformation() = default;
};

using IDocumentInformationPtr = platform::InterfacePtr<IDocumentInformation>;

// The one export of LandexStore. Stores a new engine for the program folder in *DataBase (releasing
// what it held); raises when the configuration cannot be completed.
using TXMLDataBaseFactory = void (*)(IDataBase** DataBase, const platform::WideChar* Path);
inline constexpr char XMLDataBaseFactoryName[] = "XMLDataBaseFactory";
inline constexpr char LandexStoreLibraryName[] = "LandexStore.so";

// The lines LoadZip appends to its log, one per import record: %1 is the archive (a nested one by
// its extracted path), %2 the stored document's full path (the last quoted text of a line) or the reason.
inline constexpr char16_t ImportStoredText[] = u"Архив \"%1\": документ сохранён как \"%2\"";
inline constexpr char16_t ImportReplacedText[] = u"Архив \"%1\": документ заменил прежнюю копию \"%2\"";
inline constexpr char16_t ImportStoredBesideText[] =
    u"Архив \"%1\": документ сохранён рядом с другим документом того же номера и даты как \"%2\"";
inline constexpr char16_t ImportFailedText[] = u"Архив \"%1\": %2";
// Reasons of the engine's own that the programs put in other words.
inline constexpr char16_t ImportNoEntryText[] = u"в файле описания нет документа KV, KPT или KP";
inline constexpr char16_t ImportNothingFoundText[] = u"в архиве нет ни документа XML, ни вложенных архивов с ним";
inline constexpr char16_t ImportTooDeepText[] = u"вложенность архивов глубже %1 уровней";
inline constexpr char16_t ProcessingErrorText[] = u"Ошибка в обработке файла ";

// What ShowInformation says instead of a line about a document: after a name that is not ".xml", and for a
// document without a description.
inline constexpr char16_t NotXmlText[] = u" не является xml!";
inline constexpr char16_t NoInformationText[] = u"Ошибка при получении сведений.";
// The archive nesting an import follows; deeper archives fail with ImportTooDeepText.
inline constexpr int MaxArchiveNesting = 16;
