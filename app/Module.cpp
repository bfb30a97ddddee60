/*
 * Loads a module, then looks up its entry by name, raising at whichever step fails, so a caller
 * never receives null.
 */
#include "app/Module.h"

#include "app/Binding.h"
#include "platform/Exception.h"
#include "platform/Library.h"

namespace landex::app {

void* ModuleEntry(const char* module, const char* entry)
{
    const auto library = platform::LoadLibrary(module);
    // The category lets a caller tell an absent module from one that is there but failed to load.
    if (!library.handle)
        throw platform::Exception(library.error, library.absent ? platform::ErrorCategory::NotFound
                                                                : platform::ErrorCategory::General);
    void* function = platform::GetProcAddress(library.handle, entry);
    if (!function)
        throw platform::Exception(MissingFactoryText);
    return function;
}

} // namespace landex::app
