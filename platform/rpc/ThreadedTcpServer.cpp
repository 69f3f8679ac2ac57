#include "rpc/ThreadedTcpServer.h"

#include <QThread>

namespace ormel::rpc {

TThreadedTcpServer::TThreadedTcpServer(TWorkerFactory factory, QObject* parent)
    : QTcpServer(parent)
    , FFactory(std::move(factory))
{
}

TThreadedTcpServer::~TThreadedTcpServer()
{
    CloseAll();
}

void TThreadedTcpServer::incomingConnection(qintptr descriptor)
{
    auto* thread = new QThread;
    TThreadWorker* worker = FFactory(descriptor);
    worker->moveToThread(thread);
    ++FLive;
    {
        std::lock_guard<std::mutex> lock(FLock);
        FThreads.insert(thread);
    }
    connect(thread, &QThread::started, worker, [worker] { worker->Start(); });
    // The worker goes on its own thread, before the thread object goes.
    connect(
        thread, &QThread::finished, worker, [worker] { delete worker; }, Qt::DirectConnection);
    connect(
        thread, &QThread::finished, this,
        [this, thread] {
            {
                std::lock_guard<std::mutex> lock(FLock);
                if (FThreads.erase(thread) == 0)
                    return; // CloseAll took it over
            }
            thread->wait();
            delete thread;
            --FLive;
        },
        Qt::QueuedConnection);
    thread->start();
}

void TThreadedTcpServer::CloseAll()
{
    close();
    std::set<QThread*> threads;
    {
        std::lock_guard<std::mutex> lock(FLock);
        threads.swap(FThreads);
    }
    for (QThread* t : threads) {
        t->quit();
        t->wait();
        delete t;
        --FLive;
    }
}

} // namespace ormel::rpc
