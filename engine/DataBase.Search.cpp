// Mask search: stored documents found by lists of masks.
#include "engine/DataBase.Classes.h"

#include "common/BaseLayout.h"
#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <algorithm>
#include <climits>

void TDataBase::FindByMaskList(const std::u16string& aMaskList)
{
    FindByList(aMaskList, &TDataBase::FindByMask);
}

namespace {

// At least how many characters a name matching the pattern has: a pattern longer than any file name finds
// nothing, and the walk it would cost is saved.
size_t ShortestMatch(std::u16string_view pattern)
{
    size_t length = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'*' || pattern[i] == u'?')
            continue;
        ++length;
        if (pattern[i] == u'[') {
            // As the matcher reads a set: "!" first negates it, and a "]" right after the opening belongs to it.
            size_t first = i + 1;
            if (first < pattern.size() && pattern[first] == u'!')
                ++first;
            const auto close = pattern.find(u']', first + 1);
            if (close == std::u16string_view::npos)
                break; // the listing refuses the unclosed set with its own error
            i = close;
        }
    }
    return length;
}

// Adds the folders one walk passed over that no earlier walk of the list did: masks may cover one another.
void AddPassedOver(TStringDynArray& PassedOver, TStringDynArray&& Walk)
{
    for (auto& folder : Walk)
        if (std::find(PassedOver.begin(), PassedOver.end(), folder) == PassedOver.end())
            PassedOver.push_back(std::move(folder));
}

} // namespace

bool TDataBase::MaskWalk(const std::u16string& Mask, std::u16string& Folder, std::u16string& Pattern) const
{
    const auto parts = SplitMask(Mask);
    if (!parts.insideBase || ShortestMatch(platform::Trim(parts.pattern)) > NAME_MAX)
        return false;
    const auto relative = platform::Trim(parts.folder);
    // Every level a real folder: a link planted in the base is never followed out of it.
    if (!platform::RealFolderExists(FDirectory.ToU16(), relative))
        return false;
    Folder = FDirectory.ToU16() + platform::PathDelim + relative;
    Pattern = platform::Trim(parts.pattern) + u"*.xml";
    return true;
}

// A folder that cannot be read is passed over and told, so that it never empties the result.
void TDataBase::FindByMask(const std::u16string& Mask, TStringDynArray& Items, TStringDynArray& PassedOver) const
{
    std::u16string folder, pattern;
    if (!MaskWalk(Mask, folder, pattern))
        return;
    TStringDynArray passed;
    Items = platform::FindFilesSorted(folder, pattern, 0, &passed);
    AddPassedOver(PassedOver, std::move(passed));
}

// As FindByList does for masks: an empty list gives the base folder's sub-folders, otherwise each entry's
// documents in input order.
void TDataBase::StreamByMaskList(const std::u16string& aMaskList, IFoundItems& Items)
{
    FFinedItems.clear();
    FPassedOver.clear();
    const auto entries = SplitList(aMaskList);
    if (entries.empty()) {
        if (platform::FolderExists(FDirectory.ToU16()))
            for (auto& folder : platform::ListSorted(FDirectory.ToU16()).folders)
                Items.Found(std::move(folder));
        return;
    }
    for (const auto& entry : entries) {
        std::u16string folder, pattern;
        if (!MaskWalk(entry, folder, pattern))
            continue;
        TStringDynArray passed;
        platform::WalkFilesSorted(
            folder, pattern, [&](std::u16string&& path) { Items.Found(std::move(path)); }, 0, &passed);
        AddPassedOver(FPassedOver, std::move(passed));
    }
}
