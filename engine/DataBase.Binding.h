#pragma once
// How a program binds to the engine: LandexStore.so loaded by its bare name (the program's RUNPATH
// $ORIGIN finds it beside the program), its factory called with the program folder. Header-only, so the
// programs share it without linking anything of the engine.

#include "engine/DataBase.Intf.h"
#include "platform/Exception.h"
#include "platform/Library.h"

#include <string>

inline constexpr char16_t MissingFactoryText[] = u"Не удалось загрузить функцию из библиотеки.";

struct TEngineBinding
{
    IDataBasePtr DataBase; // empty when the library could not be loaded
    std::string LoadError; // the loader's message naming the file it looked for
};

// Raises MissingFactoryText when the library lacks the factory, and passes on the factory's own errors.
inline TEngineBinding BindDataBase(const std::u16string& programFolder)
{
    TEngineBinding binding;
    const auto library = platform::LoadLibrary(LandexStoreLibraryName);
    if (!library.handle) {
        binding.LoadError = library.error;
        return binding;
    }
    auto factory =
        reinterpret_cast<TXMLDataBaseFactory>(platform::GetProcAddress(library.handle, XMLDataBaseFactoryName));
    if (!factory)
        throw platform::Exception(MissingFactoryText);
    const platform::WideString folder(programFolder);
    IDataBase* raw = nullptr;
    factory(&raw, folder.c_bstr());
    binding.DataBase = IDataBasePtr(raw, false);
    return binding;
}
