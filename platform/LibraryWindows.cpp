#include "platform/Library.h"

#include "platform/SystemFolders.h"
#include "platform/Text.h"
#include "platform/WindowsCalls.h"

namespace platform {

namespace {

std::string ErrorText(DWORD error)
{
    wchar_t* text = nullptr;
    const DWORD n =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string result = n ? ToUtf8(Trim(std::u16string(text, text + n))) : "error " + std::to_string(error);
    ::LocalFree(text);
    return result;
}

} // namespace

std::string LibraryFileName(const std::string& name)
{
    if (name.size() > 3 && name.ends_with(".so"))
        return name.substr(0, name.size() - 3) + ".dll";
    return name;
}

// A bare name is looked up in the program's own folder only, never along PATH or in the current folder.
LoadedLibrary LoadLibrary(const std::string& name)
{
    LoadedLibrary result;
    const auto windowsName = LibraryFileName(name);
    const bool bare = windowsName.find_first_of("/\\") == std::string::npos;
    const auto path = bare ? WidePath(ProgramFolder() + u"/" + FromUtf8(windowsName)) : WidePathOfUtf8(windowsName);
    result.handle =
        ::LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    // Windows says "module not found" for a missing library and for a missing library it needs alike.
    result.absent = !result.handle && bare && ::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES;
    if (result.absent)
        result.error =
            windowsName + ": not in the program folder " + ToUtf8(ProgramFolder()) + " (this build has no such module)";
    else if (!result.handle)
        result.error = windowsName + ": " + ErrorText(::GetLastError());
    return result;
}

void* GetProcAddress(void* handle, const std::string& name)
{
    return handle ? reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle), name.c_str())) : nullptr;
}

} // namespace platform
