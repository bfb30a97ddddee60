#include "cli/Interrupt.h"

#include <csignal>

namespace cli {

namespace {

std::atomic<bool> stopRequested{false};
volatile std::sig_atomic_t caught = 0;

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

// A read or write in hand finishes: the work stops between archives, not in one.
Interrupt::Interrupt() : FSignals(OnSignal) {}

const std::atomic<bool>& Interrupt::Flag() const noexcept
{
    return stopRequested;
}

int Interrupt::ExitStatus() const noexcept
{
    return caught == 0 ? 0 : 128 + caught;
}

} // namespace cli
