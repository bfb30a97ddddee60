#include "platform/SystemFolders.h"

#include "platform/Exception.h"
#include "platform/Paths.h"
#include "platform/Text.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

std::u16string UserTempFolder()
{
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        return IncludeTrailingPathDelimiter(FromUtf8(tmp));
    const auto uid = ::getuid();
    const std::string folder = "/tmp/landex-" + std::to_string(uid);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        throw Exception(std::string(std::strerror(errno)) + ": '" + folder + "'");
    struct stat st;
    // A folder planted by another user, or a link, would let others read or plant files.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 077) != 0)
        throw Exception("The temporary folder '" + folder + "' does not belong to this user alone");
    return FromUtf8(folder + "/");
}

std::u16string MakePrivateFolder(const std::u16string& prefix)
{
    auto pattern = ToUtf8(UserTempFolder() + prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data()))
        throw Exception(std::string(std::strerror(errno)) + ": '" + pattern + "'");
    return FromUtf8(pattern);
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
