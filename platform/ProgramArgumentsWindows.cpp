#include "platform/ProgramArguments.h"
#include "platform/Text.h"
#include "platform/WindowsCalls.h"

#include <shellapi.h>

namespace platform {

ProgramArguments::ProgramArguments(int argc, char** argv)
{
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide && count == argc) {
        for (int i = 0; i < count; ++i)
            FValues.push_back(ToUtf8(std::u16string(reinterpret_cast<const char16_t*>(wide[i]))));
    } else {
        FValues.assign(argv, argv + argc);
    }
    ::LocalFree(wide);
    for (auto& value : FValues)
        FPointers.push_back(value.data());
    FPointers.push_back(nullptr);
    // The programs write UTF-8; a console shows it as such only when told.
    ::SetConsoleOutputCP(CP_UTF8);
}

} // namespace platform
