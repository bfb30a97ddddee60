#include "cli/Interrupt.h"

#include <csignal>

namespace cli {

namespace {

std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t caught = 0;
struct sigaction savedInt, savedTerm;

void OnSignal(int signal)
{
    if (caught != 0) {
        // The user insists: the default action of the signal, now.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    caught = signal;
    stopRequested.store(true);
}

} // namespace

Interrupt::Interrupt()
{
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // Restarted, so that a read or write in hand finishes: the work stops between archives, not in one.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &savedInt);
    ::sigaction(SIGTERM, &action, &savedTerm);
}

Interrupt::~Interrupt()
{
    ::sigaction(SIGINT, &savedInt, nullptr);
    ::sigaction(SIGTERM, &savedTerm, nullptr);
}

const std::atomic<bool>& Interrupt::Flag() const noexcept
{
    return stopRequested;
}

int Interrupt::ExitStatus() const noexcept
{
    return caught == 0 ? 0 : 128 + caught;
}

} // namespace cli
