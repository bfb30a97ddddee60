#pragma once
// The window's one worker thread: long work (import, export, the information report) runs there, one job
// at a time, so the window stays responsive; results and progress come back to the UI thread queued.

#include <QObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>

class TWorker final : public QObject
{
    Q_OBJECT

public:
    // What a job sees: the cancel flag to check between its steps, and a way to hand a call to the UI thread.
    class TJob
    {
    public:
        explicit TJob(TWorker& worker) : FWorker(worker) {}
        bool Cancelled() const { return FWorker.FCancel.load(); }
        const std::atomic<bool>& CancelFlag() const { return FWorker.FCancel; }
        void Post(std::function<void()> onUiThread) const { FWorker.Post(std::move(onUiThread)); }

    private:
        TWorker& FWorker;
    };

    explicit TWorker(QObject* parent = nullptr);
    // Cancels a job in hand and waits for it: nothing it posts runs after this.
    ~TWorker() override;

    // Runs job on the worker thread; done runs on the UI thread once it has ended, with what it raised
    // (null when it ended normally). Refused (false) while another job runs.
    bool Run(std::function<void(const TJob&)> job, std::function<void(std::exception_ptr)> done);
    bool IsRunning() const { return FRunning; }
    // The job stops at its next check of the flag.
    void Cancel() { FCancel = true; }
    // Whether the job in hand was asked to stop; may be read from any thread.
    bool CancelRequested() const { return FCancel.load(); }
    // Lets the UI thread's events run until the job in hand has ended and its done has run.
    void WaitForEnd();

signals:
    void runningChanged(bool running);

private:
    void Post(std::function<void()> onUiThread);

    QThread FThread;
    QObject* FExecutor = nullptr; // lives on FThread
    std::atomic<bool> FCancel{false};
    bool FRunning = false;
};
