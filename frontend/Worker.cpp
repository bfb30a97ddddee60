/*
 * Passes work between two event loops: Run queues the job to FExecutor, which lives on the worker
 * thread, and Post queues calls back to the thread of this object. The job's end travels by Post
 * too, so calls the job posted earlier run before done.
 */
#include "frontend/Worker.h"

#include <QCoreApplication>
#include <QEventLoop>

TWorker::TWorker(QObject* parent) : QObject(parent), FExecutor(new QObject)
{
    FThread.setObjectName(QStringLiteral("LandexWorker"));
    FExecutor->moveToThread(&FThread);
    connect(&FThread, &QThread::finished, FExecutor, &QObject::deleteLater);
    FThread.start();
}

TWorker::~TWorker()
{
    Cancel();
    FThread.quit();
    FThread.wait();
}

bool TWorker::Run(std::function<void(const TJob&)> job, std::function<void(std::exception_ptr)> done)
{
    if (FRunning)
        return false;
    FRunning = true;
    FCancel = false;
    emit runningChanged(true);
    QMetaObject::invokeMethod(FExecutor, [this, job = std::move(job), done = std::move(done)]() mutable {
        std::exception_ptr error;
        try {
            job(TJob(*this));
        } catch (...) {
            error = std::current_exception();
        }
        Post([this, done = std::move(done), error] {
            // Cleared before done is called, so done may itself start the next job.
            FRunning = false;
            emit runningChanged(false);
            done(error);
        });
    });
    return true;
}

void TWorker::Post(std::function<void()> onUiThread)
{
    QMetaObject::invokeMethod(this, std::move(onUiThread), Qt::QueuedConnection);
}

void TWorker::WaitForEnd()
{
    if (!FRunning)
        return;
    QEventLoop loop;
    // quit() does not cut done off: the signal and done belong to one posted call, which finishes
    // before exec() returns.
    connect(this, &TWorker::runningChanged, &loop, [&loop](bool running) {
        if (!running)
            loop.quit();
    });
    loop.exec();
}
