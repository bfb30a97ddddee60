/*
 * Learns the umask by setting it and putting it back, then applies the mode: a umask of 022 gives
 * 0644.
 */
#include "platform/DefaultPermissions.h"

#include <sys/stat.h>

namespace platform {

void GiveDefaultPermissions(int fd)
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
}

} // namespace platform
