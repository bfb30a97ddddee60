#pragma once
// Ctrl-C (SIGINT) and SIGTERM during a long command: the command stops after the work in hand, through a flag
// it polls, prints what it did and ends with the shell's status for the signal (130, 143).

#include "platform/StopSignals.h"

#include <atomic>

namespace cli {

class Interrupt
{
public:
    // Catches the two signals for its lifetime; a second one of them ends the program at once.
    Interrupt();
    Interrupt(const Interrupt&) = delete;
    Interrupt& operator=(const Interrupt&) = delete;

    const std::atomic<bool>& Flag() const noexcept;
    // 128 + the signal that came, or 0 when none did.
    int ExitStatus() const noexcept;

private:
    platform::StopSignals FSignals;
};

} // namespace cli
