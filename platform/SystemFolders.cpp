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

std::u16string UserTempFolder()
{
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        return IncludeTrailingPathDelimiter(FromUtf8(tmp));
    const std::string folder = "/tmp/landex-" + std::to_string(::getuid());
    if (Sys().mkdirat(AT_FDCWD, folder.c_str(), 0700) != 0 && errno != EEXIST)
        RaiseOsError(errno, FromUtf8(folder));
    CheckPrivate(folder);
    return FromUtf8(folder + "/");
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
