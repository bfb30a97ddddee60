#pragma once
// A program folder or base that cannot be used: nothing can succeed, so the run ends at once with the
// usage status, told in one line.

#include "platform/Exception.h"

namespace cli {

class SetupError : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

} // namespace cli
