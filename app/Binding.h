#pragma once
// How a program binds to the engine: LandexStore.so loaded by its bare name (the program's RUNPATH
// $ORIGIN finds it beside the program), its factory called with the program folder.

#include "engine/DataBase.Intf.h"

#include <string>

namespace landex::app {

inline constexpr char16_t MissingFactoryText[] = u"Не удалось загрузить функцию из библиотеки.";

struct EngineBinding
{
    IDataBasePtr DataBase; // empty when the library could not be loaded
    std::string LoadError; // the loader's message naming the file it looked for
};

// Raises MissingFactoryText when the library lacks the factory, and passes on the factory's own errors.
EngineBinding BindDataBase(const std::u16string& programFolder);

} // namespace landex::app
