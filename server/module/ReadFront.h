#pragma once
// The read port: the database's own wire protocol (version 3, simple queries only) for the macros of
// report templates, which read through a database driver. A connection logs in with a read login its
// session's client asked for (ReportReadLogin), and every query then runs for that session as every
// client text does: as the reader, read-only, under the statement time-out. Nothing else of the
// protocol is served: no encryption (the read port is as plain as the socket transport beside it),
// no extended queries, no copy, no cancel. Every connection has a thread and a data module of its own.
#include "server/module/RDM.h"

#include <QHostAddress>
#include <QString>
#include <memory>

namespace ormel::rpc {
class TConnectionBudget;
class TThreadedTcpServer;
} // namespace ormel::rpc

namespace ormel::server {

class TReadFront {
public:
    TReadFront();
    ~TReadFront();
    TReadFront(const TReadFront&) = delete;
    TReadFront& operator=(const TReadFront&) = delete;

    // Connections count against the budget (which outlives the front). Set before Listen.
    void SetBudget(rpc::TConnectionBudget* ABudget);
    bool Listen(const QHostAddress& AAddress, quint16 APort); // port 0 picks a free one
    // What the connections' modules share; set before the thread that listens takes connections.
    void SetEnvironment(const TDMEnvironment& AEnv);
    quint16 Port() const;
    QString ErrorString() const;
    void Close(); // stops listening and ends every connection, waiting for their threads
    int LiveConnections() const;

private:
    TDMEnvironment FEnv;
    std::unique_ptr<rpc::TThreadedTcpServer> FServer;
};

} // namespace ormel::server
