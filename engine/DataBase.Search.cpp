// Mask search: stored documents found by lists of masks.
#include "engine/DataBase.Classes.h"

#include "common/BaseLayout.h"
#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Text.h"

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

} // namespace

void TDataBase::FindByMask(const std::u16string& Mask, TStringDynArray& Items) const
{
    const auto parts = SplitMask(Mask);
    if (!parts.insideBase || ShortestMatch(platform::Trim(parts.pattern)) > NAME_MAX)
        return;
    const auto relative = platform::Trim(parts.folder);
    // Every level a real folder: a link planted in the base is never followed out of it.
    if (!platform::RealFolderExists(FDirectory.ToU16(), relative))
        return;
    const auto folder = FDirectory.ToU16() + platform::PathDelim + relative;
    Items = platform::FindFilesSorted(folder, platform::Trim(parts.pattern) + u"*.xml");
}
