#pragma once
// The permissions of any new file of the user's (0666 less the umask), for a file made owner-only.

namespace platform {

void GiveDefaultPermissions(int fd);

} // namespace platform
