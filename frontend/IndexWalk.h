#pragma once
// The content index of the window's base brought up to date in the background once the base is bound: the
// first time by a walk of the whole tree (taken up again at the next start when cut short), after that from
// the importers' journals. So the lists and the content search find documents other programs filed without
// a content search having to walk the base first; the content search waits for it instead of walking twice.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class TIndexWalk final
{
public:
    TIndexWalk() = default;
    ~TIndexWalk();
    TIndexWalk(const TIndexWalk&) = delete;
    TIndexWalk& operator=(const TIndexWalk&) = delete;

    // Stops the one running, then brings the base's index up to date on a thread of its own.
    void Start(const std::u16string& programFolder, const std::u16string& base);
    // Cancels the one running and waits for it; what it wrote stays whole.
    void Stop();
    // Waits until none runs; false when the cancel flag was set first.
    bool Wait(const std::atomic<bool>& cancel);

private:
    void Run(const std::u16string& programFolder, const std::u16string& base);

    std::thread FThread;
    std::atomic<bool> FCancel{false};
    std::mutex FMutex;
    std::condition_variable FEnded;
    bool FRunning = false;
};
