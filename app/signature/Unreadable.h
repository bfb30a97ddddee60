#pragma once
// Raised inside the check when a signature cannot be read; its message is the reason shown.

#include "platform/Exception.h"

namespace landex::signature {

class Unreadable : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

} // namespace landex::signature
