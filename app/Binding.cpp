/*
 * Loads the engine's library and asks its factory for the database object; a library that fails to
 * load is returned as LoadError, while a missing factory raises.
 */
#include "app/Binding.h"

#include "platform/Exception.h"
#include "platform/Library.h"

namespace landex::app {

EngineBinding BindDataBase(const std::u16string& programFolder)
{
    EngineBinding binding;
    const auto library = platform::LoadLibrary(LandexStoreLibraryName);
    if (!library.handle) {
        binding.LoadError = library.error;
        return binding;
    }
    auto factory =
        reinterpret_cast<TXMLDataBaseFactory>(platform::GetProcAddress(library.handle, XMLDataBaseFactoryName));
    if (!factory)
        throw platform::Exception(MissingFactoryText);
    // A named local, so the string passed outlives the factory call.
    const platform::WideString folder(programFolder);
    IDataBase* raw = nullptr;
    factory(&raw, folder.c_bstr());
    binding.DataBase = IDataBasePtr(raw, false);
    return binding;
}

} // namespace landex::app
