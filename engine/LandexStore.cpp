// The one export of the engine module.
#include "engine/DataBase.Classes.h"

#include <type_traits>

extern "C" __attribute__((visibility("default"))) void XMLDataBaseFactory(IDataBase** DataBase,
                                                                          const platform::WideChar* Path)
{
    const std::u16string folder = Path ? std::u16string(Path, platform::SysStringLen(Path)) : std::u16string();
    IDataBasePtr engine(new TDataBase(folder));
    // *DataBase must be null or a live interface on entry, since a non-null one is released here.
    // The new engine already exists, so a throwing constructor leaves the caller's pointer
    // unchanged.
    if (*DataBase)
        (*DataBase)->Release();
    *DataBase = engine.Get();
    (*DataBase)->AddRef();
}

static_assert(std::is_same_v<decltype(&XMLDataBaseFactory), TXMLDataBaseFactory>);
