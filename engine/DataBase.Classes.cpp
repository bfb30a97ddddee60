/*
 * Creates the engine object, reads its configuration, and manages its lifetime, interfaces and
 * working folder. The constructor picks the ini file, fills in missing settings and tries to make
 * the private folder, which PrivateFolder renews on demand and the destructor removes. Callers
 * reach the object through QueryInterface and hold it by reference count; the Release that brings
 * the count to zero deletes it. The remaining methods give access to state such as the search
 * results, the kinds and the target folder.
 */
#include "engine/DataBase.Classes.h"

#include "engine/Common.h"
#include "platform/FileServices.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SettingsLocation.h"
#include "platform/SystemFolders.h"
#include "platform/ZipReader.h"

namespace {

// A key that is absent or empty takes its default, which is written back.
std::u16string ReadSetting(platform::IniFile& ini, const std::u16string& key, const std::u16string& defaultValue)
{
    auto value = ini.ReadString(platform::SettingsSection, key);
    if (value.empty()) {
        value = defaultValue;
        ini.WriteString(platform::SettingsSection, key, value);
    }
    return value;
}

bool IsComplete(const platform::IniFile& ini)
{
    // These are the keys the constructor reads through ReadSetting; a key added there belongs here
    // too, or an ini lacking it would count as complete.
    for (const auto* key : {u"XSLTFile", u"XSDFile", u"Directory"})
        if (ini.ReadString(platform::SettingsSection, key).empty())
            return false;
    return true;
}

// An installed or write-protected program folder whose ini still lacks keys hands over to the user's own copy.
platform::IniFile OpenConfiguration(const std::u16string& programFolder)
{
    platform::IniFile ini(platform::SettingsFile(programFolder));
    // The ini found first is kept when nothing would have to be written to it, when the program
    // folder does not keep its settings per user, or when it already is the user's file and there
    // is nothing to copy.
    if (IsComplete(ini) || !platform::KeepsUserSettings(programFolder) || ini.Path() == platform::UserSettingsFile())
        return ini;
    // The folder has to exist before the file is written. Copying the old text carries over the
    // keys that were already set, and ReadSetting then adds the rest to the copy.
    platform::CreateFolder(platform::ExtractFileDir(platform::UserSettingsFile()));
    std::string text;
    platform::TryReadFile(ini.Path(), text);
    platform::WriteFileAtomic(platform::UserSettingsFile(), text);
    return platform::IniFile(platform::UserSettingsFile());
}

} // namespace

TDataBase::TDataBase(const std::u16string& aPath) : TDataBase(aPath, platform::MaxExtractedBytes) {}

// The reference count starts at 0, so whoever creates the object must take the first reference.
TDataBase::TDataBase(const std::u16string& aPath, uint64_t aExtractLimit) : FExtractLimit(aExtractLimit)
{
    const auto folder = aPath + platform::PathDelim;
    auto ini = OpenConfiguration(aPath);
    // The stylesheet setting is taken relative to the program folder, whereas Directory is used as
    // it stands.
    FStylesheet = folder + ReadSetting(ini, u"XSLTFile", u"Landex.xsl");
    // The value is not kept; the call is made so that a missing key is written back and the ini
    // becomes complete.
    ReadSetting(ini, u"XSDFile", u"Landex.xsd");
    FDirectory = ReadSetting(ini, u"Directory", platform::HomeFolder() + u"/Landex");
    try {
        PrivateFolder();
    } catch (const std::exception&) {
        // An engine that cannot import still searches; the error is raised when the folder is needed.
    }
}

TDataBase::~TDataBase()
{
    try {
        // Privacy is tested again because the folder may have been replaced since it was made; a
        // tree that no longer passes is left alone.
        if (!FTempDirectory.empty() && platform::IsPrivateFolder(FTempDirectory))
            platform::DeleteFolderTree(FTempDirectory);
    } catch (const std::exception&) {
        // What cannot be deleted stays in the user's temporary folder.
    }
}

const std::u16string& TDataBase::PrivateFolder()
{
    // A process of one user, or two users sharing $TMPDIR, never share a working folder.
    if (FTempDirectory.empty() || !platform::IsPrivateFolder(FTempDirectory))
        FTempDirectory = platform::MakePrivateFolder(u"temp-");
    return FTempDirectory;
}

// A null result pointer is refused before anything is written, and an unknown interface sets the
// result to null. On success the caller owns the added reference and must release it.
platform::HResult TDataBase::QueryInterface(const platform::Guid& iid, void** object)
{
    if (!object)
        return platform::E_NOINTERFACE;
    const auto hand = [&](auto* handed) {
        AddRef();
        *object = handed;
        return platform::S_OK;
    };
    // The base interface is reached through IDataBase, since a direct cast would be ambiguous
    // among the several bases; asking for it therefore gives the same pointer each time.
    if (iid == IID_IDataBase || iid == platform::IID_IInterface)
        return hand(static_cast<IDataBase*>(this));
    if (iid == IID_IImportRecords)
        return hand(static_cast<IImportRecords*>(this));
    if (iid == IID_IExportRecords)
        return hand(static_cast<IExportRecords*>(this));
    if (iid == IID_IDataBaseStream)
        return hand(static_cast<IDataBaseStream*>(this));
    if (iid == IID_IExportStream)
        return hand(static_cast<IExportStream*>(this));
    if (iid == IID_IPassedOverFolders)
        return hand(static_cast<IPassedOverFolders*>(this));
    if (iid == IID_IDocumentInformation)
        return hand(static_cast<IDocumentInformation*>(this));
    *object = nullptr;
    return platform::E_NOINTERFACE;
}

uint32_t TDataBase::AddRef()
{
    return ++FRefCount;
}

uint32_t TDataBase::Release()
{
    // The count is kept in a local because the object, and its counter with it, may be gone by the
    // return.
    const uint32_t count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

platform::WideString TDataBase::GetTempDirecroty()
{
    // This may create a new folder, so the path can differ from one returned earlier, and a
    // failure to create it reaches the caller.
    return PrivateFolder();
}

platform::WideString TDataBase::GetDirectory()
{
    return FDirectory;
}

TStringDynArray TDataBase::GetFinedItems()
{
    return FFinedItems;
}

TStringDynArray TDataBase::GetPassedOver()
{
    return FPassedOver;
}

TItemKinds TDataBase::GetKind()
{
    return FKinds;
}

void TDataBase::SetDestDirectory(const platform::WideString& Value)
{
    FDestDir = Value;
}

platform::WideString TDataBase::GetDestDirectory()
{
    return FDestDir;
}

void TDataBase::AddKind(TItemKind Value)
{
    FKinds.Include(Value);
}
