/*
 * Refreshes the base's index on one background thread, with FCancel asking it to end early and
 * FRunning, guarded by FMutex, telling Wait when it has ended.
 */
#include "frontend/IndexWalk.h"

#include "app/index/BaseIndex.h"

#include <chrono>

namespace contentindex = landex::app::index;

TIndexWalk::~TIndexWalk()
{
    Stop();
}

void TIndexWalk::Start(const std::u16string& programFolder, const std::u16string& base)
{
    Stop();
    FCancel = false;
    {
        // Set before the thread exists, so a Wait right after Start cannot take the walk for
        // finished.
        const std::lock_guard lock(FMutex);
        FRunning = true;
    }
    FThread = std::thread([this, programFolder, base] { Run(programFolder, base); });
}

void TIndexWalk::Run(const std::u16string& programFolder, const std::u16string& base)
{
    try {
        contentindex::OpenBaseIndex(programFolder, base, contentindex::Defaults::Leave)->Refresh(&FCancel);
    } catch (const std::exception&) {
        // Without an index the lists keep their names alone and the content search says why itself.
    }
    const std::lock_guard lock(FMutex);
    FRunning = false;
    FEnded.notify_all();
}

void TIndexWalk::Stop()
{
    FCancel = true;
    if (FThread.joinable())
        FThread.join();
}

bool TIndexWalk::Wait(const std::atomic<bool>& cancel)
{
    std::unique_lock lock(FMutex);
    while (FRunning) {
        if (cancel)
            return false;
        // Setting the caller's cancel flag does not signal FEnded, so the wait wakes every 50 ms
        // to look at it.
        FEnded.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}
