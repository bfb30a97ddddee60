#include "engine/DataBase.Classes.h"

#include "engine/Common.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/SystemFolders.h"

namespace {

constexpr char16_t IniFileName[] = u"Landex.ini";
constexpr char16_t IniSection[] = u"Landex";

// A key that is absent or empty takes its default, which is written back.
std::u16string ReadSetting(platform::IniFile& ini, const std::u16string& key, const std::u16string& defaultValue)
{
    auto value = ini.ReadString(IniSection, key);
    if (value.empty()) {
        value = defaultValue;
        ini.WriteString(IniSection, key, value);
    }
    return value;
}

} // namespace

TDataBase::TDataBase(const std::u16string& aPath)
{
    const auto folder = aPath + platform::PathDelim;
    platform::IniFile ini(folder + IniFileName);
    SetXSLTFile(folder + ReadSetting(ini, u"XSLTFile", u"Landex.xsl"));
    ReadSetting(ini, u"XSDFile", u"Landex.xsd");
    FDirectory = ReadSetting(ini, u"Directory", platform::HomeFolder() + u"/Landex");
    FTempDirectory = platform::UserTempFolder() + u"temp";
}

platform::HResult TDataBase::QueryInterface(const platform::Guid& iid, void** object)
{
    if (!object)
        return platform::E_NOINTERFACE;
    if (iid == IID_IDataBase || iid == platform::IID_IInterface) {
        AddRef();
        *object = static_cast<IDataBase*>(this);
        return platform::S_OK;
    }
    *object = nullptr;
    return platform::E_NOINTERFACE;
}

uint32_t TDataBase::AddRef()
{
    return ++FRefCount;
}

uint32_t TDataBase::Release()
{
    const uint32_t count = --FRefCount;
    if (count == 0)
        delete this;
    return count;
}

platform::WideString TDataBase::GetTempDirecroty()
{
    return FTempDirectory;
}

platform::WideString TDataBase::GetDirectory()
{
    return FDirectory;
}

TStringDynArray TDataBase::GetFinedItems()
{
    return FFinedItems;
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
