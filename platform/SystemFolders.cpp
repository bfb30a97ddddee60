#include "platform/SystemFolders.h"

#include "platform/Exception.h"
#include "platform/FileHandle.h"
#include "platform/NewFile.h"
#include "platform/Paths.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsPrivate(const std::string& native)
{
    struct stat st;
    return Sys().fstatat(AT_FDCWD, native.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// A folder planted by another user, or a link, would let others read or plant files.
void CheckPrivate(const std::string& native)
{
    if (!IsPrivate(native))
        throw Exception("The temporary folder '" + native + "' does not belong to this user alone");
}

} // namespace

namespace {

// The folder, made 0700 when absent; true when it is then this user's alone.
bool MakeOrFindPrivate(const std::string& folder)
{
    if (Sys().mkdirat(AT_FDCWD, folder.c_str(), 0700) != 0 && errno != EEXIST)
        RaiseOsError(errno, FromUtf8(folder));
    return IsPrivate(folder);
}

// When the usual name was taken by another user (or is a link): the user's runtime folder, which no one
// else can enter, else a fresh folder beside the taken one. Made once per process and root.
std::string FallbackFolder(const std::string& taken)
{
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    const std::lock_guard lock(mutex);
    if (const auto found = made.find(taken); found != made.end())
        return found->second;
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        runtime && *runtime == '/' && IsPrivate(runtime) && MakeOrFindPrivate(std::string(runtime) + "/landex")) {
        folder = std::string(runtime) + "/landex";
    } else {
        std::string name = taken + "-XXXXXX";
        if (!::mkdtemp(name.data()))
            RaiseOsError(errno, FromUtf8(name));
        CheckPrivate(name);
        folder = name;
    }
    made.emplace(taken, folder);
    return folder;
}

} // namespace

std::u16string UserTempFolder()
{
    // As glibc and Python do, a TMPDIR that names no folder is passed over.
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) {
        struct stat st;
        if (::stat(tmp, &st) == 0 && S_ISDIR(st.st_mode))
            return IncludeTrailingPathDelimiter(FromUtf8(tmp));
    }
    return PrivateTempFolder(u"/tmp");
}

std::u16string PrivateTempFolder(const std::u16string& root)
{
    const std::string folder = ToUtf8(ExcludeTrailingPathDelimiter(root)) + "/landex-" + std::to_string(::getuid());
    if (MakeOrFindPrivate(folder))
        return FromUtf8(folder + "/");
    return FromUtf8(FallbackFolder(folder) + "/");
}

std::u16string MakePrivateFolder(const std::u16string& prefix)
{
    const auto base = ToUtf8(UserTempFolder() + prefix);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random part of a temporary name, without its hidden prefix.
        const auto native = base + UniqueTemporaryName("").substr(8);
        if (Sys().mkdirat(AT_FDCWD, native.c_str(), 0700) == 0) {
            CheckPrivate(native);
            return FromUtf8(native);
        }
        if (errno != EEXIST)
            RaiseOsError(errno, FromUtf8(native));
    }
    RaiseOsError(EEXIST, FromUtf8(base));
}

bool IsPrivateFolder(const std::u16string& path)
{
    std::string native;
    return ToNative(path, native) && IsPrivate(native);
}

std::u16string HomeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return ExcludeTrailingPathDelimiter(FromUtf8(home));
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        return ExcludeTrailingPathDelimiter(FromUtf8(pw->pw_dir));
    return u"/";
}

std::u16string UserConfigFolder()
{
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        return ExcludeTrailingPathDelimiter(FromUtf8(config));
    return HomeFolder() + u"/.config";
}

std::u16string UserSettingsFolder()
{
    return UserConfigFolder() + u"/landex";
}

bool RefusesWrites(const std::u16string& folder)
{
    if (::access(ToUtf8(folder).c_str(), W_OK) == 0)
        return false;
    return errno == EACCES || errno == EROFS || errno == EPERM;
}

std::u16string ProgramFolder()
{
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        throw Exception(std::string("Cannot find the program's folder: ") + std::strerror(errno));
    return ExtractFileDir(FromUtf8(std::string(buffer, static_cast<size_t>(n))));
}

} // namespace platform
