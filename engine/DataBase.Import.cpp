// Archive import: ZIP archives, nested or not, filed into the base.
#include "engine/DataBase.Classes.h"

#include "platform/Exception.h"

bool TDataBase::LoadZip(const std::u16string&, std::u16string*)
{
    throw platform::Exception("LoadZip is not implemented yet");
}
