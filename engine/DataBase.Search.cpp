// Mask search: stored documents found by lists of masks.
#include "engine/DataBase.Classes.h"

#include "platform/Exception.h"

void TDataBase::FindByMaskList(const std::u16string&)
{
    throw platform::Exception("FindByMaskList is not implemented yet");
}

void TDataBase::FindByMask(const std::u16string&, TStringDynArray&) const {}
