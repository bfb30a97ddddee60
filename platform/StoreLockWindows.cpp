#include "platform/StoreLock.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/Paths.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"
#include "platform/WindowsCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <thread>

namespace platform {

namespace {

constexpr std::chrono::milliseconds FirstPause{2};
constexpr std::chrono::milliseconds LongestPause{50};

std::string ThisMachine()
{
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!::GetComputerNameW(name, &size))
        return "windows";
    return ToUtf8(std::u16string(name, name + size));
}

// The lock's last change, or nothing when it is gone.
bool LastWrite(const std::wstring& path, ULONGLONG& when)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return false;
    when = (ULONGLONG(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    return true;
}

} // namespace

// A lock left unchanged for StaleAfter is a crash's: its process would have released it long before.
StoreLock::StoreLock(const Folder& folder, std::u16string_view key) : folder_(folder), name_(StoreLockName(key))
{
    const std::string owner = ThisMachine() + "\n" + std::to_string(::GetCurrentProcessId()) + "\n";
    const auto path = WidePath(folder_.PathOf(FromUtf8(name_)));
    auto pause = FirstPause;
    ULONGLONG seen = 0;
    auto seenSince = std::chrono::steady_clock::now();
    while (!TryTake(owner)) {
        ULONGLONG now = 0;
        if (!LastWrite(path, now))
            continue; // released meanwhile
        if (now != seen) {
            seen = now;
            seenSince = std::chrono::steady_clock::now();
        }
        if (std::chrono::steady_clock::now() - seenSince > StaleAfter) {
            ::DeleteFileW(path.c_str());
            continue;
        }
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, LongestPause);
    }
}

StoreLock::~StoreLock()
{
    ::DeleteFileW(WidePath(folder_.PathOf(FromUtf8(name_))).c_str());
}

bool StoreLock::TryTake(const std::string& owner)
{
    const auto path = folder_.PathOf(FromUtf8(name_));
    FileHandle fd(::_wopen(WidePath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT, 0644));
    if (!fd.Valid()) {
        // Windows refuses to open a file being deleted: the lock is being released.
        if (errno == EEXIST || errno == EACCES)
            return false;
        RaisePathError(errno, path);
    }
    // The owner is only a hint for whoever looks; the lock holds without it.
    (void)Sys().write(fd.Get(), owner.data(), owner.size());
    return true;
}

} // namespace platform
