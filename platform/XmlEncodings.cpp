#include "platform/XmlEncodings.h"

namespace platform {

// libxml2 reads every code page through iconv here.
void RegisterSystemEncodings() {}

} // namespace platform
