#include "platform/StopSignals.h"

#include <csignal>

namespace platform {

// The C runtime turns a console's Ctrl-C into SIGINT; SIGTERM only comes from raise().
struct StopSignals::Saved
{
    void (*interrupt)(int) = SIG_DFL;
    void (*terminate)(int) = SIG_DFL;
};

StopSignals::StopSignals(Handler handler) : FSaved(std::make_unique<Saved>())
{
    FSaved->interrupt = std::signal(SIGINT, handler);
    FSaved->terminate = std::signal(SIGTERM, handler);
}

StopSignals::~StopSignals()
{
    std::signal(SIGINT, FSaved->interrupt);
    std::signal(SIGTERM, FSaved->terminate);
}

} // namespace platform
