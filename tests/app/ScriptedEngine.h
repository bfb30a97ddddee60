/*
 * Stands in for the engine without touching a disk. A search looks its text up in Results, puts
 * what it finds in Items and notes the text in Searches; exports read Items by position and note
 * themselves in Calls. A test fills Results first, searches, and then compares the records.
 */
#pragma once
// A scripted engine for the rules of the application layer: each search yields the list the script holds
// for its text; exports (through IDataBase or IExportRecords alike) and kinds are recorded.

#include "engine/DataBase.Intf.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace apptest {

class ScriptedEngine final : public IDataBase, public IExportRecords
{
public:
    // Sets the pointer only for the one interface it offers; for others the caller's variable
    // stays as it was.
    platform::HResult QueryInterface(const platform::Guid& iid, void** object) override
    {
        if (iid != IID_IExportRecords)
            return platform::E_NOINTERFACE;
        *object = static_cast<IExportRecords*>(this);
        return platform::S_OK;
    }
    // Nothing is counted or deleted here: the test owns the object, usually on its stack, and must
    // keep it alive longer than its users.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }
    platform::WideString GetTempDirecroty() override { return {}; }
    platform::WideString GetDirectory() override { return {}; }
    TStringDynArray GetFinedItems() override { return Items; }
    TItemKinds GetKind() override { return Kinds; }
    void SetDestDirectory(const platform::WideString& Value) override { Dest = Value.ToU16(); }
    platform::WideString GetDestDirectory() override { return Dest; }
    std::u16string ShowInformation(const std::u16string& FileName) override { return u"about " + FileName; }
    void AddKind(TItemKind Value) override { Kinds.Include(Value); }
    void FindbyNumList(const std::u16string& CadNums) override { Search(u"number " + CadNums); }
    void FindByMaskList(const std::u16string& aMaskList) override { Search(u"mask " + aMaskList); }
    bool LoadZip(const std::u16string&, std::u16string*) override { return false; }
    // The one operation that empties the kinds, which AddKind can only extend.
    void UpLoad(bool) override
    {
        Calls.push_back(u"upload all");
        Kinds = {};
    }
    // A position outside the list makes at() throw std::out_of_range. A negative one does too, as
    // the cast turns it into a huge number.
    void UpLoad(int32_t I, bool) override { Exported(u"upload " + Items.at(static_cast<size_t>(I))); }
    void UpLoadMask(int32_t I, bool) override { Exported(u"mask " + Items.at(static_cast<size_t>(I))); }
    // Goes through the same two methods as IDataBase, so Calls looks alike whichever interface was
    // used.
    TExportRecord ExportEntry(int32_t I, bool AsMask) override
    {
        if (AsMask)
            UpLoadMask(I, true);
        else
            UpLoad(I, true);
        return {};
    }

    // The call is noted before the hook runs, so a hook that cancels still leaves the row in hand
    // on record.
    void Exported(const std::u16string& call)
    {
        Calls.push_back(call);
        if (AfterExport)
            AfterExport();
    }

    void Search(const std::u16string& what)
    {
        Searches.push_back(what);
        // A text without a script gets an empty list from the map's operator[], so an unexpected
        // search shows as one that found nothing rather than as an error.
        Items = Results[what];
    }

    std::function<void()> AfterExport;
    std::map<std::u16string, TStringDynArray> Results;
    std::vector<std::u16string> Searches;
    std::vector<std::u16string> Calls;
    TStringDynArray Items;
    TItemKinds Kinds;
    std::u16string Dest;
};

} // namespace apptest
