#pragma once
// One writer at a time for a group of files, across processes and machines: a lock file made without
// replacing (no flock, which a network file system may not share between machines). It is held only while
// whole files are renamed into place, so a lock that stays unchanged for long was left by a crash.

#include "platform/NewFile.h"

#include <chrono>
#include <string>
#include <sys/stat.h>

namespace platform {

class StoreLock
{
public:
    // Waits for the lock of key (a file name without its extension, letter case ignored) in the folder.
    StoreLock(const Folder& folder, std::u16string_view key);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // How long an unchanged lock of a process on another machine is waited for before it is broken.
    static constexpr std::chrono::seconds StaleAfter{30};

private:
    bool TryTake(const std::string& owner);
    bool Stale(const struct stat& lock) const;
    void Break(const struct stat& seen);

    const Folder& folder_;
    std::string name_;
};

// The lock file's name for a key: short whatever the key's length.
std::string StoreLockName(std::u16string_view key);

} // namespace platform
