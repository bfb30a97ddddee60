/*
 * Binds the engine to the program folder and turns a failed setup into a SetupError with a message
 * for the user. BindEngine comes first; RequireBase then asks that engine for its base folder, for
 * commands that look into the base.
 */
#include "cli/Engine.h"

#include "app/Binding.h"
#include "app/Messages.h"
#include "cli/SetupError.h"
#include "cli/Translation.h"
#include "platform/FileServices.h"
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
    landex::app::EngineBinding binding;
    try {
        binding = landex::app::BindDataBase(platform::ProgramFolder());
    } catch (const std::exception& error) {
        throw SetupError(landex::app::MessageOf(error));
    }
    // A library that fails to load is no exception here: the binding comes back empty with
    // LoadError set.
    if (!binding.DataBase)
        throw SetupError(Tr("cannot load the library %1 (%2)", {LibraryPath(), platform::FromUtf8(binding.LoadError)}));
    return binding.DataBase;
}

void RequireBase(IDataBase& engine)
{
    const auto base = engine.GetDirectory().ToU16();
    if (!platform::FolderExists(base))
        throw SetupError(Tr("%1: the base folder does not exist", {base}));
}

} // namespace cli
