#pragma once
// The document-exchange program's counterpart on a local socket, on a thread of its own: it takes one
// request and answers it with the given block and code.
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QtEndian>
#include <atomic>

namespace ormel::test {

class Counterpart : public QThread {
public:
    Counterpart(QString AName, quint32 ACode, QByteArray AReply)
        : FName(std::move(AName))
        , FCode(ACode)
        , FReply(std::move(AReply))
    {
    }
    QByteArray Received;
    std::atomic<bool> Listening {false};
    // Started and listening (or given up).
    void Begin()
    {
        start();
        while (!Listening && isRunning())
            QThread::msleep(10);
    }

protected:
    void run() override
    {
        QLocalServer server;
        QLocalServer::removeServer(FName);
        Listening = server.listen(FName);
        if (!Listening || !server.waitForNewConnection(5000))
            return;
        QLocalSocket* s = server.nextPendingConnection();
        while (Received.size() < 8 + 2587 && s->waitForReadyRead(5000))
            Received += s->readAll();
        QByteArray head(8, '\0');
        qToLittleEndian(FCode, head.data());
        qToLittleEndian(quint32(FReply.size()), head.data() + 4);
        s->write(head + FReply);
        s->waitForBytesWritten(5000);
        s->waitForDisconnected(2000);
    }

private:
    QString FName;
    quint32 FCode;
    QByteArray FReply;
};

} // namespace ormel::test
