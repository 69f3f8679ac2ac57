#pragma once
// A small application server for the client tests: the socket and HTTP listeners on a thread of
// their own, each connection served by a TDispatchEndpoint over a dispatcher with a few members of
// the interface bound. Sessions hand out a key the way the real server does.
#include "rpc/Dispatcher.h"

#include <QByteArray>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <mutex>

namespace ormel::rpc::test {

// Known members:  Login (password "secret" answers 0, else 1 and ErrStr), GetUrFizNames (all var
// arguments changed), NC_TechWorkInfo (out only), GetMaxID (error for any table but "Objects"),
// UserRole (read-write property), CreateSession / FindSession / CloseSession, IsServerConnected,
// CheckConnect (a silent abort), AS_GetParams (answers its OwnerData). GetDBType is left unbound.
inline constexpr const char* kSessionId = "S20240131120000";

class TTestServer : public QThread {
public:
    TTestServer(quint16 socketPort = 0, quint16 httpPort = 0);
    ~TTestServer() override;

    void Start(); // returns once both ports listen
    void Stop();

    quint16 SocketPort() const { return FSocketPort; }
    quint16 HttpPort() const { return FHttpPort; }

    int Requests() const { return FRequests; }
    // "Member:hex key" of every request that presented a key, in order
    QStringList PresentedKeys() const;

protected:
    void run() override;

private:
    std::atomic<quint16> FSocketPort, FHttpPort;
    quint16 FWantSocket = 0, FWantHttp = 0;
    std::atomic<int> FRequests {0};
    mutable std::mutex FLock;
    QStringList FPresented;
    QByteArray FKey;
};

} // namespace ormel::rpc::test

#include <ostream>
// readable failures of text comparisons
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
