#include "cli/Engine.h"

#include "app/Binding.h"
#include "cli/Texts.h"
#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/SystemFolders.h"
#include "platform/Text.h"

namespace cli {

std::u16string LibraryPath()
{
    return platform::IncludeTrailingPathDelimiter(platform::ProgramFolder()) +
           platform::FromUtf8(LandexStoreLibraryName);
}

IDataBasePtr BindEngine()
{
    auto binding = landex::app::BindDataBase(platform::ProgramFolder());
    if (!binding.DataBase)
        throw platform::Exception(std::u16string(LibraryNotLoadedText) + LibraryPath() + u" (" +
                                  platform::FromUtf8(binding.LoadError) + u")");
    return binding.DataBase;
}

} // namespace cli
