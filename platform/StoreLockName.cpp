// The lock file's name, one on every system: Linux and Windows users sharing a base take the same lock.
#include "platform/StoreLock.h"

#include "platform/Text.h"

#include <cstdint>
#include <cstdio>

namespace platform {

std::string StoreLockName(std::u16string_view key)
{
    // FNV-1a over the lower-cased key: names that differ only in case share one lock.
    uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : ToUtf8(AsciiLower(std::u16string(key)))) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return ".landex-" + std::string(hex) + ".lock";
}

} // namespace platform
