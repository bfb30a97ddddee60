/*
 * Copies the arguments into owned strings, then builds a null-terminated pointer array over them.
 */
#include "platform/ProgramArguments.h"

namespace platform {

ProgramArguments::ProgramArguments(int argc, char** argv) : FValues(argv, argv + argc)
{
    for (auto& value : FValues)
        FPointers.push_back(value.data());
    FPointers.push_back(nullptr);
}

} // namespace platform
