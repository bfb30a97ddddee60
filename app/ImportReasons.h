#pragma once
// Why an archive or a document was not filed, as a sentence a user understands, chosen from what the failure
// was: the import record's outcome and the error's category, never from the words of its message.

#include "engine/DataBase.Intf.h"

#include <exception>
#include <string>

namespace landex::app {

std::u16string PlainReason(const TImportRecord& record);
// An error of the batch's own reading of an archive.
std::u16string PlainReason(const std::exception& error);

} // namespace landex::app
