// Number lookup: the entries the base holds under cadastral numbers.
#include "engine/DataBase.Classes.h"

#include "engine/BaseLayout.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"

#include <iterator>

void TDataBase::FindbyNumList(const std::u16string& CadNums)
{
    FFinedItems.clear();
    const auto numbers = SplitList(CadNums);
    if (numbers.empty()) {
        FFinedItems = TopLevelFolders();
        return;
    }
    for (const auto& number : numbers) {
        TStringDynArray items;
        FindByNum(number, items);
        FFinedItems.insert(FFinedItems.end(), std::make_move_iterator(items.begin()),
                           std::make_move_iterator(items.end()));
    }
}

void TDataBase::FindByNum(const std::u16string& CadNum, TStringDynArray& Items) const
{
    const auto parts = SplitNumber(CadNum);
    if (!StaysInsideBase(parts))
        return;
    const auto folder = FDirectory.ToU16() + platform::PathDelim + CumulativeFolder(parts, parts.size());
    if (!platform::FolderExists(folder))
        return;
    // Sub-folders before files, each group in listing order, from one pass over the folder.
    auto entries = platform::ListFolderEntries(folder);
    Items = std::move(entries.folders);
    Items.insert(Items.end(), std::make_move_iterator(entries.files.begin()),
                 std::make_move_iterator(entries.files.end()));
}

TStringDynArray TDataBase::TopLevelFolders() const
{
    const auto base = FDirectory.ToU16();
    if (!platform::FolderExists(base))
        return {};
    return platform::ListFolders(base);
}
