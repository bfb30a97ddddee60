#pragma once
// The engine of a run: LandexStore.so beside the program, bound to the program folder as the window
// binds it, so both read the same Landex.ini and work on the same base.

#include "engine/DataBase.Intf.h"

#include <string>

namespace cli {

// The full path of the library the loader looks for first.
std::u16string LibraryPath();
// A fresh engine; raises SetupError, naming LibraryPath(), when the library cannot be loaded, and with the
// engine's own message when it cannot be created (a Landex.ini that cannot be completed).
IDataBasePtr BindEngine();
// Raises SetupError when the engine's base folder does not exist: a lookup there could only find nothing.
void RequireBase(IDataBase& engine);

} // namespace cli
