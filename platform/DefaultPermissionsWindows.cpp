#include "platform/DefaultPermissions.h"

namespace platform {

// Windows files carry no mode bits: a new file has the folder's permissions already.
void GiveDefaultPermissions(int) {}

} // namespace platform
