/*
 * Finds the user's and the program's folders through environment variables and Win32 calls, and
 * makes private temporary folders. Paths from Windows are turned into the program's own form by
 * PathOfWide, and go back through WidePath for each call that takes one. MakePrivateFolder builds
 * on UserTempFolder, and UserSettingsFolder on UserConfigFolder, which falls back to HomeFolder.
 * Where a folder must be the user's own, only its being a real folder is checked, not its owner or
 * access list.
 */
#include "platform/SystemFolders.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/FileServices.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/Text.h"
#include "platform/WindowsCalls.h"

#include <cerrno>
#include <cwchar>

namespace platform {

namespace {

// An unset variable and an empty one both give an empty string, which callers take as the sign to
// fall back.
std::u16string Environment(const wchar_t* name)
{
    const wchar_t* value = ::_wgetenv(name);
    return value && *value ? ExcludeTrailingPathDelimiter(PathOfWide(value)) : std::u16string();
}

std::u16string UserName()
{
    wchar_t name[256];
    DWORD size = 256;
    if (!::GetUserNameW(name, &size) || size == 0)
        return u"user";
    // The size returned counts the closing null: "anna" gives 5, and 4 characters are kept.
    return std::u16string(name, name + size - 1);
}

// A real folder, not a link (reparse point), where the user's own temporary folder is private already.
bool IsRealFolder(const std::u16string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

} // namespace

// %TEMP% (GetTempPathW), which Windows keeps under the user's own profile.
std::u16string UserTempFolder()
{
    wchar_t buffer[MAX_PATH + 1];
    const DWORD n = ::GetTempPathW(MAX_PATH + 1, buffer);
    // A result above MAX_PATH is the size needed, and the buffer then holds no path.
    if (n == 0 || n > MAX_PATH)
        throw Exception("Cannot find the temporary folder");
    return IncludeTrailingPathDelimiter(PathOfWide(std::wstring_view(buffer, n)));
}

std::u16string PrivateTempFolder(const std::u16string& root)
{
    const auto folder = ExcludeTrailingPathDelimiter(root) + u"/landex-" + UserName();
    // A folder from an earlier run is welcome. A plain file of that name gives the same error and
    // is turned away by IsRealFolder below.
    if (!::CreateDirectoryW(WidePath(folder).c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
        RaiseLastError(folder);
    if (!IsRealFolder(folder))
        throw Exception("The temporary folder '" + ToUtf8(folder) + "' does not belong to this user alone");
    return folder + u"/";
}

std::u16string MakePrivateFolder(const std::u16string& prefix)
{
    const auto base = UserTempFolder() + prefix;
    // CreateDirectoryW either makes the folder or fails, so success proves that it is new. A taken
    // name only costs another draw; any other error ends the loop at once.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random part of a temporary name, without its hidden prefix.
        const auto folder = base + FromUtf8(UniqueTemporaryName("").substr(8));
        if (::CreateDirectoryW(WidePath(folder).c_str(), nullptr))
            return folder;
        if (::GetLastError() != ERROR_ALREADY_EXISTS)
            RaiseLastError(folder);
    }
    RaiseOsError(EEXIST, base);
}

bool IsPrivateFolder(const std::u16string& path)
{
    // Windows reads a path up to its first null, so a longer string would be judged by its
    // beginning alone.
    return path.find(u'\0') == std::u16string::npos && IsRealFolder(path);
}

std::u16string HomeFolder()
{
    if (auto home = Environment(L"USERPROFILE"); !home.empty())
        return home;
    // No trailing delimiter, as callers add their own: UserConfigFolder then gives
    // "C:/AppData/Roaming".
    return u"C:";
}

std::u16string UserConfigFolder()
{
    if (auto appData = Environment(L"APPDATA"); !appData.empty())
        return appData;
    return HomeFolder() + u"/AppData/Roaming";
}

std::u16string UserSettingsFolder()
{
    return UserConfigFolder() + u"/Landex";
}

bool RefusesWrites(const std::u16string& folder)
{
    // Only a try tells: permissions live in access lists and the read-only attribute means nothing on folders.
    if (!FolderExists(folder))
        return false;
    for (int attempt = 0; attempt < 10; ++attempt) {
        const auto probe = IncludeTrailingPathDelimiter(folder) + FromUtf8(UniqueTemporaryName(".probe"));
        // CREATE_NEW never touches an existing file, and the probe vanishes when its handle is
        // closed, so the test leaves nothing behind.
        const HANDLE file = ::CreateFileW(WidePath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return false;
        }
        const DWORD error = ::GetLastError();
        // Only a name already taken is worth another try. Other failures, such as a full disk, do
        // not count as a refusal.
        if (error != ERROR_FILE_EXISTS)
            return error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT;
    }
    return false;
}

std::u16string ProgramFolder()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            throw Exception("Cannot find the program's folder");
        // A path that does not fit is cut and n equals the buffer's size, so only a smaller n is a
        // whole path. The buffer grows from 260 to 520, 1040 and so on until it fits.
        if (n < buffer.size()) {
            buffer.resize(n);
            return ExtractFileDir(PathOfWide(buffer));
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
