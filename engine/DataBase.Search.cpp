// Mask search: stored documents found by lists of masks.
#include "engine/DataBase.Classes.h"

#include "engine/BaseLayout.h"
#include "platform/FileServices.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <iterator>

namespace {

struct MaskParts
{
    std::u16string folder;  // relative to the base folder
    std::u16string pattern; // without the "*.xml" ending
    bool insideBase = true;
};

bool HasStar(const std::u16string& token)
{
    return token.find(u'*') != std::u16string::npos;
}

std::u16string Joined(const std::vector<std::u16string>& tokens)
{
    std::u16string out;
    for (const auto& token : tokens)
        out += (out.empty() ? u"" : u" ") + token;
    return out;
}

// A single token names a level-1 folder (its final star dropped); otherwise the folder runs up to the
// first token holding a star.
MaskParts SplitMask(const std::u16string& mask)
{
    const auto tokens = SplitNumber(mask);
    MaskParts parts;
    parts.pattern = Joined(tokens);
    if (tokens.size() == 1) {
        auto level = tokens[0];
        if (level.back() == u'*')
            level.pop_back();
        parts.folder = level;
        parts.insideBase = StaysInsideBase({level});
        return parts;
    }
    size_t levels = 0;
    while (levels < tokens.size() && !HasStar(tokens[levels]))
        ++levels;
    const std::vector<std::u16string> folderTokens(tokens.begin(),
                                                   tokens.begin() + static_cast<std::ptrdiff_t>(levels));
    parts.folder = CumulativeFolder(folderTokens, levels);
    parts.insideBase = StaysInsideBase(folderTokens);
    return parts;
}

} // namespace

void TDataBase::FindByMaskList(const std::u16string& aMaskList)
{
    FindByList(aMaskList, &TDataBase::FindByMask);
}

void TDataBase::FindByMask(const std::u16string& Mask, TStringDynArray& Items) const
{
    const auto parts = SplitMask(Mask);
    if (!parts.insideBase)
        return;
    const auto folder = FDirectory.ToU16() + platform::PathDelim + platform::Trim(parts.folder);
    if (!platform::FolderExists(folder))
        return;
    Items = platform::ListFiles(folder, platform::Trim(parts.pattern) + u"*.xml", platform::Depth::AllLevels);
}
