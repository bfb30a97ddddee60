#include "platform/Library.h"

#include <dlfcn.h>

namespace platform {

LoadedLibrary LoadLibrary(const std::string& name)
{
    LoadedLibrary result;
    result.handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!result.handle) {
        const char* error = ::dlerror();
        result.error = error ? error : "unknown error";
    }
    return result;
}

void* GetProcAddress(void* handle, const std::string& name)
{
    return handle ? ::dlsym(handle, name.c_str()) : nullptr;
}

} // namespace platform
