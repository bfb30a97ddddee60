#pragma once
// Run-time loading of a shared library. Handles are never closed: a loaded library stays for the
// life of the process.

#include <string>

namespace platform {

struct LoadedLibrary
{
    void* handle = nullptr;
    std::string error;   // the loader's message when handle is null
    bool absent = false; // a bare name whose file is not in the program's folder: this build has no such library
};

// A bare name is looked up by the loader's search order, which starts at the caller's RUNPATH.
LoadedLibrary LoadLibrary(const std::string& name);
// The file name this system gives a library of the portable name "X.so" (X.dll on Windows).
std::string LibraryFileName(const std::string& name);
void* GetProcAddress(void* handle, const std::string& name);

} // namespace platform
