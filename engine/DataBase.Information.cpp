// Information report: one line about a stored document.
#include "engine/DataBase.Classes.h"

#include "platform/Exception.h"

std::u16string TDataBase::ShowInformation(const std::u16string&)
{
    throw platform::Exception("ShowInformation is not implemented yet");
}
