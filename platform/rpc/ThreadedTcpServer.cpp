#include "rpc/ThreadedTcpServer.h"

#include <QHostAddress>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace ormel::rpc {

QString PeerKey(const QHostAddress& address)
{
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    return mapped ? QHostAddress(v4).toString() : address.toString();
}

QString PeerOfDescriptor(qintptr descriptor)
{
    sockaddr_storage ss {};
    socklen_t len = sizeof ss;
    if (::getpeername(static_cast<int>(descriptor), reinterpret_cast<sockaddr*>(&ss), &len) != 0)
        return {};
    return PeerKey(QHostAddress(reinterpret_cast<const sockaddr*>(&ss)));
}

TThreadedTcpServer::TThreadedTcpServer(TWorkerFactory factory, QObject* parent)
    : QTcpServer(parent)
    , FFactory(std::move(factory))
{
    // A burst of connections waits in the backlog instead of being dropped by the kernel.
    setListenBacklogSize(1024);
    // Out of descriptors or memory: Qt stops accepting; the server takes up again shortly, and the
    // connections that wait meanwhile stay in the backlog.
    connect(this, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        if (FLog)
            FLog(QStringLiteral("TCP.Accept ошибка приёма подключения: %1").arg(errorString()));
        QTimer::singleShot(100, this, [this] {
            if (isListening())
                resumeAccepting();
        });
    });
}

TThreadedTcpServer::~TThreadedTcpServer()
{
    CloseAll();
}

void TThreadedTcpServer::SetBudget(TConnectionBudget* ABudget, QByteArray ARefusal)
{
    FBudget = ABudget;
    FRefusal = std::move(ARefusal);
}

void TThreadedTcpServer::Refuse(qintptr descriptor) const
{
    const int fd = static_cast<int>(descriptor);
    if (!FRefusal.isEmpty())
        ::send(fd, FRefusal.constData(), static_cast<size_t>(FRefusal.size()), MSG_NOSIGNAL | MSG_DONTWAIT);
    ::shutdown(fd, SHUT_WR);
    // What the client sent already is read away, so that closing sends no reset that could take the
    // refusal with it.
    char sink[4096];
    for (int i = 0; i < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) { }
    ::close(fd);
}

void TThreadedTcpServer::incomingConnection(qintptr descriptor)
{
    TBudgetSlot slot;
    if (FBudget) {
        const QString peer = PeerOfDescriptor(descriptor);
        TBudgetTicketPtr ticket = FBudget->TryAcquire(peer);
        if (!ticket) {
            Refuse(descriptor);
            return;
        }
        slot = TBudgetSlot(std::move(ticket));
    }
    auto* thread = new QThread;
    TThreadWorker* worker = FFactory(descriptor);
    worker->Ticket = slot.Ticket();
    worker->moveToThread(thread);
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
    {
        std::lock_guard<std::mutex> lock(FLock);
        FThreads.emplace(thread, std::move(slot));
    }
    ++FLive;
    thread->start();
    if (!thread->isRunning() && !thread->isFinished()) {
        // No thread to be had: the connection is refused like one past the cap.
        {
            std::lock_guard<std::mutex> lock(FLock);
            FThreads.erase(thread);
        }
        --FLive;
        delete worker;
        delete thread;
        if (FLog)
            FLog(QStringLiteral("TCP.Accept поток для подключения не создан; подключение отклонено"));
        Refuse(descriptor);
    }
}

void TThreadedTcpServer::CloseAll()
{
    close();
    std::map<QThread*, TBudgetSlot> threads;
    {
        std::lock_guard<std::mutex> lock(FLock);
        threads.swap(FThreads);
    }
    for (auto& [t, slot] : threads) {
        t->quit();
        t->wait();
        delete t;
        --FLive;
    }
}

} // namespace ormel::rpc
