// Mask search: stored documents found by lists of masks.
#include "engine/DataBase.Classes.h"

#include "common/BaseLayout.h"
#include "platform/FileServices.h"
#include "platform/FolderWalk.h"
#include "platform/Paths.h"
#include "platform/Text.h"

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
    Items = platform::FindFilesSorted(folder, platform::Trim(parts.pattern) + u"*.xml");
}
