// Export of found documents into a target folder.
#include "engine/DataBase.Classes.h"

#include "platform/Exception.h"

void TDataBase::UpLoad(bool)
{
    throw platform::Exception("UpLoad is not implemented yet");
}

void TDataBase::UpLoad(int32_t, bool)
{
    throw platform::Exception("UpLoad is not implemented yet");
}

void TDataBase::UpLoadMask(int32_t, bool)
{
    throw platform::Exception("UpLoadMask is not implemented yet");
}

const std::u16string& TDataBase::EntryAt(int32_t I) const
{
    return FFinedItems.at(static_cast<size_t>(I));
}

void TDataBase::UpLoadFolder(const std::u16string&) {}
void TDataBase::UpLoadFile(const TStringDynArray&) {}
