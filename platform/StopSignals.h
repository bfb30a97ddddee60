#pragma once
// The handler of the user's interrupt (Ctrl-C) and of a request to end (SIGTERM) while the object lives; the
// handlers before it are put back afterwards.

#include <memory>

namespace platform {

class StopSignals
{
public:
    using Handler = void (*)(int signal);
    // A read or write in hand when a signal comes is finished, not failed.
    explicit StopSignals(Handler handler);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> FSaved;
};

} // namespace platform
