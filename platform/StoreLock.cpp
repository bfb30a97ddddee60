/*
 * Holds a lock by creating a file that must not exist yet, and gives it up by deleting that file.
 * The constructor loops over TryTake; while another holder's file is there, it watches that file's
 * identity and time, asks Stale whether the holder is gone, and lets Break remove it. TryTake
 * writes the machine and process number that Stale reads back, so both must keep to one form. The
 * folder is kept by reference and must outlive the lock.
 */
#include "platform/StoreLock.h"

#include "platform/Exception.h"
#include "platform/SystemCalls.h"
#include "platform/Text.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::chrono::milliseconds FirstPause{2};
constexpr std::chrono::milliseconds LongestPause{50};

// This machine and boot: a lock of ours whose process is gone was left by a crash.
std::string MachineId()
{
    // One byte less than the zeroed buffer, so a name that was cut short still ends in a null.
    char host[256] = {};
    ::gethostname(host, sizeof host - 1);
    std::string id = host;
    if (FILE* file = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
        char boot[64] = {};
        if (std::fgets(boot, sizeof boot, file))
            id += std::string(" ") + boot;
        std::fclose(file);
    }
    // The boot id comes with its newline; left in, the first line that Stale compares would never
    // equal ThisMachine().
    while (!id.empty() && (id.back() == '\n' || id.back() == ' '))
        id.pop_back();
    return id;
}

const std::string& ThisMachine()
{
    static const std::string id = MachineId();
    return id;
}

std::string ReadSmall(int folder, const std::string& name)
{
    // O_NONBLOCK keeps the open from hanging on a pipe of this name.
    FileHandle fd(Sys().openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0));
    if (!fd.Valid())
        return {};
    char buffer[512];
    const ssize_t n = Sys().read(fd.Get(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

StoreLock::StoreLock(const Folder& folder, std::u16string_view key) : folder_(folder), name_(StoreLockName(key))
{
    const std::string owner = ThisMachine() + "\n" + std::to_string(::getpid()) + "\n";
    auto pause = FirstPause;
    struct stat seen = {};
    auto seenSince = std::chrono::steady_clock::now();
    while (!TryTake(owner)) {
        struct stat now;
        if (Sys().fstatat(folder_.Fd(), name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // released meanwhile
        // A different file means a new holder, so the wait for StaleAfter starts again. The zeroed
        // start value makes the first pass record what it finds.
        if (!SameFile(now, seen) || now.st_mtim.tv_nsec != seen.st_mtim.tv_nsec) {
            seen = now;
            seenSince = std::chrono::steady_clock::now();
        }
        if (Stale(now) || std::chrono::steady_clock::now() - seenSince > StaleAfter) {
            Break(now);
            continue;
        }
        std::this_thread::sleep_for(pause);
        // Pauses run 2, 4, 8, 16, 32, then 50 ms.
        pause = std::min(pause * 2, LongestPause);
    }
}

StoreLock::~StoreLock()
{
    Sys().unlinkat(folder_.Fd(), name_.c_str(), 0);
}

bool StoreLock::TryTake(const std::string& owner)
{
    FileHandle fd(
        Sys().openat(folder_.Fd(), name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd.Valid()) {
        // Only this error means the lock is held; another one would keep the constructor waiting
        // for nothing, so it throws.
        if (errno == EEXIST)
            return false;
        RaisePathError(errno, folder_.PathOf(FromUtf8(name_)));
    }
    // The owner is only a hint for breaking a crash's lock; the lock holds without it.
    (void)Sys().write(fd.Get(), owner.data(), owner.size());
    return true;
}

// A lock of this machine whose process is gone, or one untouched for far longer than any clock is off.
bool StoreLock::Stale(const struct stat& lock) const
{
    const auto age = std::chrono::system_clock::now() - std::chrono::system_clock::from_time_t(lock.st_mtim.tv_sec);
    // 30 s * 20 is ten minutes, judged by the file's own time.
    if (age > StaleAfter * 20)
        return true;
    const auto text = ReadSmall(folder_.Fd(), name_);
    const auto end = text.find('\n');
    // A process number means nothing on another machine, and a new lock may not have its text yet;
    // both are left to the constructor's wait.
    if (end == std::string::npos || text.substr(0, end) != ThisMachine())
        return false;
    const auto pid = std::atol(text.c_str() + end + 1);
    // Signal 0 only asks whether the process exists; EPERM would mean that it lives under another
    // user.
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Moved aside first, so that only the lock judged stale is removed, never one taken meanwhile.
void StoreLock::Break(const struct stat& seen)
{
    const auto aside = UniqueTemporaryName(".tmp");
    // The second rename serves file systems that refuse RENAME_NOREPLACE. When both fail, the
    // constructor simply tries again.
    if (Sys().renameat(folder_.Fd(), name_.c_str(), folder_.Fd(), aside.c_str(), RENAME_NOREPLACE) != 0 &&
        Sys().renameat(folder_.Fd(), name_.c_str(), folder_.Fd(), aside.c_str(), 0) != 0)
        return;
    struct stat moved;
    // linkat refuses an existing name, so putting a wrongly moved lock back cannot overwrite a
    // newer one.
    if (Sys().fstatat(folder_.Fd(), aside.c_str(), &moved, AT_SYMLINK_NOFOLLOW) == 0 && !SameFile(moved, seen))
        Sys().linkat(folder_.Fd(), aside.c_str(), folder_.Fd(), name_.c_str(), 0);
    Sys().unlinkat(folder_.Fd(), aside.c_str(), 0);
}

} // namespace platform
