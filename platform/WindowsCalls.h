#pragma once
// What the Windows side of the platform layer shares: paths on their way to the wide-character API and the
// system's error codes as the errno values the rest of the layer reports.

#include <string>
#include <string_view>
#include <windows.h>

// The layer's own names that windows.h takes as macros for its A/W pairs.
#undef CopyFile
#undef DeleteFile
#undef LoadLibrary

namespace platform {

// The UTF-16 path as Windows takes it, '/' turned into '\'.
std::wstring WidePath(std::u16string_view path);
// A UTF-8 path (as the system-call table takes it) for the wide-character API.
std::wstring WidePathOfUtf8(std::string_view path);
// A path from the wide-character API in the layer's form, '\' turned into '/'.
std::u16string PathOfWide(std::wstring_view path);
// The errno value closest to a Windows error code (GetLastError()).
int ErrnoOf(unsigned long windowsError);
// Raises RaiseOsError for GetLastError().
[[noreturn]] void RaiseLastError(const std::u16string& path);

} // namespace platform
