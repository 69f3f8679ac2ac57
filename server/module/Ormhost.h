#pragma once
// The application server as a whole, without any window: the module manager, the session store and
// the listeners of the socket (and DCOM) and HTTP transports, each connection with its own module.
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"

#include <QString>
#include <memory>

namespace ormel::rpc {
class TRpcListener;
class THttpGateway;
} // namespace ormel::rpc

namespace ormel::server {

// Section [Transport] of the server's ini file.
struct TTransportSettings {
    QString ListenAddress; // empty: every address of the machine
    int32_t SocketPort = 8211; // socket and DCOM transports; 0 picks a free port
    int32_t HttpPort = 8280; // HTTP transport; 0 picks a free port, -1 switches it off
    uint32_t MaxFrameSize = 0; // bytes; 0 keeps the transports' own limit
};

TTransportSettings ReadTransportSettings(const QString& AIniFileName);

class TOrmhost {
public:
    explicit TOrmhost(TDMTimings ATimings = {}, TQDMSettings ASessions = {});
    ~TOrmhost();

    // False with the reason when a port cannot be bound.
    bool Start(const TTransportSettings& ASettings, QString& AError);
    // Ends every connection and module.
    void Stop();

    quint16 SocketPort() const;
    quint16 HttpPort() const;
    TDMManager& Manager() { return FManager; }
    TQDMManager& Store() { return *FStore; }
    int LiveConnections() const;

private:
    TDMManager FManager;
    std::unique_ptr<TQDMManager> FStore;
    TDMEnvironment FEnv;
    std::unique_ptr<rpc::TRpcListener> FSocket;
    std::unique_ptr<rpc::THttpGateway> FHttp;
};

} // namespace ormel::server
