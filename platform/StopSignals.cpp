/*
 * Routes SIGINT and SIGTERM to one handler while the object lives, then restores the saved
 * actions; nested objects must therefore end in reverse order.
 */
#include "platform/StopSignals.h"

#include <csignal>

namespace platform {

struct StopSignals::Saved
{
    struct sigaction interrupt = {}, terminate = {};
};

StopSignals::StopSignals(Handler handler) : FSaved(std::make_unique<Saved>())
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // Restartable system calls resume after the handler instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &FSaved->interrupt);
    ::sigaction(SIGTERM, &action, &FSaved->terminate);
}

StopSignals::~StopSignals()
{
    ::sigaction(SIGINT, &FSaved->interrupt, nullptr);
    ::sigaction(SIGTERM, &FSaved->terminate, nullptr);
}

} // namespace platform
