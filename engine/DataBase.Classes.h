#pragma once
// TDataBase: the one implementation of IDataBase. Its operations are spread over DataBase.*.cpp by
// concern: creation and properties, number lookup, mask search, import, export, information.

#include "engine/DataBase.Intf.h"

#include <atomic>
#include <cstdint>
#include <string>

class TDataBase final : public IDataBase,
                        public IImportRecords,
                        public IExportRecords,
                        public IDataBaseStream,
                        public IExportStream,
                        public IPassedOverFolders,
                        public IDocumentInformation
{
public:
    // Reads Landex.ini from the program folder aPath, writing back missing defaults; raises
    // "Unable to write to <ini path>" when a default cannot be written.
    explicit TDataBase(const std::u16string& aPath);
    // As above, with another bound on the bytes of any one item that LoadZip extracts.
    TDataBase(const std::u16string& aPath, uint64_t aExtractLimit);
    TDataBase(const TDataBase&) = delete;
    TDataBase& operator=(const TDataBase&) = delete;

    platform::HResult QueryInterface(const platform::Guid& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    platform::WideString GetTempDirecroty() override;
    platform::WideString GetDirectory() override;
    TStringDynArray GetFinedItems() override;
    TItemKinds GetKind() override;
    void SetDestDirectory(const platform::WideString& Value) override;
    platform::WideString GetDestDirectory() override;
    std::u16string ShowInformation(const std::u16string& FileName) override;
    void AddKind(TItemKind Value) override;
    void FindbyNumList(const std::u16string& CadNums) override;
    void FindByMaskList(const std::u16string& aMaskList) override;
    void StreamByMaskList(const std::u16string& aMaskList, IFoundItems& Items) override;
    bool LoadZip(const std::u16string& aFileName, std::u16string* log) override;
    void UpLoad(bool OnlyActual) override;
    void UpLoad(int32_t I, bool OnlyActual) override;
    void UpLoadMask(int32_t I, bool OnlyActual) override;

    // The full path of the configured stylesheet, which makes the document-info files of this engine.
    const std::u16string& Stylesheet() const { return FStylesheet; }

    TImportRecords ImportArchive(const std::u16string& aFileName) override;
    TImportRecords ImportNest(const std::u16string& aFileName, IImportContainer** Container) override;
    TExportRecord ExportEntry(int32_t I, bool AsMask) override;
    void ExportByMaskList(const std::u16string& aMaskList, IExportedItems& Items) override;
    TStringDynArray GetPassedOver() override;
    TDocumentInformation DescribeDocument(const std::u16string& FileName) override;

private:
    // Deletes the engine's private working folder, which nothing else created.
    ~TDataBase();

    // The engine's own working folder below the user's temporary folder: made with the engine, and made anew
    // (never reused by name) when it is gone or no longer private.
    const std::u16string& PrivateFolder();

    // Each adds what one entry finds to Items, and the folders it passed over to PassedOver.
    void FindByNum(const std::u16string& CadNum, TStringDynArray& Items, TStringDynArray& PassedOver) const;
    void FindByMask(const std::u16string& Mask, TStringDynArray& Items, TStringDynArray& PassedOver) const;
    // The folder and file pattern a mask searches; false when it can find nothing.
    bool MaskWalk(const std::u16string& Mask, std::u16string& Folder, std::u16string& Pattern) const;
    using TFindOne = void (TDataBase::*)(const std::u16string&, TStringDynArray&, TStringDynArray&) const;
    void FindByList(const std::u16string& List, TFindOne Find);
    const std::u16string& EntryAt(int32_t I) const;
    // The target folder of one export, opened once when the first file is copied.
    class TExportTarget;
    TExportRecord ExportRecordOf(const std::u16string& Entry, bool AsMask, TExportTarget& Target);
    bool TargetInsideBase() const;
    void UpLoadEntry(const std::u16string& Entry, TExportTarget& Target);
    void UpLoadMaskEntry(const std::u16string& Entry, TExportTarget& Target);
    void UpLoadFolder(const std::u16string& Folder, TExportTarget& Target);
    void UpLoadFile(const TStringDynArray& Files, TExportTarget& Target);

    // One import of an archive: the shared extracted-total bound and the records made so far.
    struct TImportRun;
    // Files the archive's XML items into BaseFolder, a record each; an archive without one is walked for
    // nested archives when the run is LoadZip's, else recorded as NoDocumentItem and kept open in the run.
    void ImportItems(const std::u16string& ArchivePath, const std::u16string& WorkFolder,
                     const std::u16string& BaseFolder, TImportRun& Run, int Depth);
    void ImportNested(const std::u16string& WorkFolder, const std::u16string& BaseFolder, TImportRun& Run, int Depth);
    // A container handed to the caller, and the archive file it was unpacked to (deleted with it).
    class TImportContainer;
    class TUnpackedCopy;
    // Files one archive within Run's bound; a container found is handed out through Container when given.
    TImportRecords ImportOne(const std::u16string& aFileName, TImportRun& Run, IImportContainer** Container,
                             TUnpackedCopy Copy);
    // A new name in the working folder for an archive unpacked from a container.
    std::u16string UnpackedName();

    std::atomic<uint32_t> FRefCount{0};
    platform::WideString FDirectory;
    std::u16string FStylesheet;
    std::u16string FTempDirectory;
    TStringDynArray FFinedItems;
    TStringDynArray FPassedOver; // by the last search
    platform::WideString FDestDir;
    TItemKinds FKinds;
    uint64_t FExtractLimit;
    long long FUnpacked = 0; // archives unpacked from containers, for their names
};
