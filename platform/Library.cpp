#include "platform/Library.h"

#include "platform/SystemFolders.h"
#include "platform/Text.h"

#include <dlfcn.h>
#include <unistd.h>

namespace platform {

LoadedLibrary LoadLibrary(const std::string& name)
{
    LoadedLibrary result;
    result.handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (result.handle)
        return result;
    const char* error = ::dlerror();
    result.error = error ? error : "unknown error";
    // The program's own folder, as RUNPATH $ORIGIN names it: a sanitizer's dlopen wrapper hides the
    // caller's RUNPATH from the loader.
    if (name.find('/') == std::string::npos) {
        const auto beside = ToUtf8(ProgramFolder()) + "/" + name;
        result.handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        result.absent = !result.handle && ::access(beside.c_str(), F_OK) != 0;
    }
    return result;
}

std::string LibraryFileName(const std::string& name)
{
    return name;
}

void* GetProcAddress(void* handle, const std::string& name)
{
    return handle ? ::dlsym(handle, name.c_str()) : nullptr;
}

} // namespace platform
