// Number lookup: the entries the base holds under cadastral numbers.
#include "engine/DataBase.Classes.h"

#include "common/BaseLayout.h"
#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"

#include <iterator>

void TDataBase::FindbyNumList(const std::u16string& CadNums)
{
    FindByList(CadNums, &TDataBase::FindByNum);
}

void TDataBase::FindByNum(const std::u16string& CadNum, TStringDynArray& Items, TStringDynArray& /*PassedOver*/) const
{
    const auto parts = SplitNumber(CadNum);
    if (!StaysInsideBase(parts) || !FitsFileNames(parts, parts.size()))
        return;
    const auto relative = CumulativeFolder(parts, parts.size());
    // Every level a real folder: a link planted in the base is never followed out of it.
    if (!platform::RealFolderExists(FDirectory.ToU16(), relative))
        return;
    const auto folder = FDirectory.ToU16() + platform::PathDelim + relative;
    // Sub-folders before files, each group in natural order, from one pass over the folder.
    auto entries = platform::ListSorted(folder);
    Items = std::move(entries.folders);
    Items.insert(Items.end(), std::make_move_iterator(entries.files.begin()),
                 std::make_move_iterator(entries.files.end()));
}

// Shared by both searches: an empty list gives the base folder's sub-folders; otherwise each entry's result
// in input order, nothing sorted or merged. A listing error leaves what earlier entries found.
void TDataBase::FindByList(const std::u16string& List, TFindOne Find)
{
    FFinedItems.clear();
    FPassedOver.clear();
    const auto entries = SplitList(List);
    if (entries.empty()) {
        if (platform::FolderExists(FDirectory.ToU16()))
            FFinedItems = platform::ListSorted(FDirectory.ToU16()).folders;
        return;
    }
    for (const auto& entry : entries) {
        TStringDynArray items;
        (this->*Find)(entry, items, FPassedOver);
        FFinedItems.insert(FFinedItems.end(), std::make_move_iterator(items.begin()),
                           std::make_move_iterator(items.end()));
    }
}
