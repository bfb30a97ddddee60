#pragma once
// Every disk reports a chosen number of free bytes, for one scope, through the platform layer's seam; the
// number may be changed while the scope lasts.

#include "platform/SystemCalls.h"

#include <cstdint>
#include <sys/statvfs.h>

namespace testsupport {

class FreeSpace
{
public:
    explicit FreeSpace(uint64_t bytes) : scope_(Calls()) { Bytes() = bytes; }
    FreeSpace(const FreeSpace&) = delete;
    FreeSpace& operator=(const FreeSpace&) = delete;

    void Set(uint64_t bytes) { Bytes() = bytes; }

private:
    static uint64_t& Bytes()
    {
        static uint64_t bytes = 0;
        return bytes;
    }

    static platform::SystemCalls Calls()
    {
        auto calls = platform::RealSystemCalls();
        calls.fstatvfs = [](int fd, struct statvfs* st) {
            const int result = platform::RealSystemCalls().fstatvfs(fd, st);
            st->f_frsize = 1;
            st->f_bavail = Bytes();
            return result;
        };
        return calls;
    }

    platform::ScopedSystemCalls scope_;
};

} // namespace testsupport
