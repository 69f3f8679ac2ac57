#pragma once
// A server in this process on a benchmark database whose sessions are logged in as the administrator
// (or the user given), and one client connection with a session on it.
#include "BenchCluster.h"
#include "HostThread.h"
#include "QtTestApp.h"
#include "rpc/DispatchConnection.h"
#include "rpc/RemoteAppServer.h"
#include "server/module/ServerMain.h"
#include "shared/interface/IDMInterface.h"

#include <cstdlib>
#include <memory>

namespace ormel::bench {

struct TBenchServerSide {
    server::TServerMain Main;
    std::unique_ptr<test::THostThread> Host;
    rpc::TSocketConnection Client {rpc::IDMInterface()};
    std::unique_ptr<rpc::TRemoteAppServer> AppServer;

    TBenchServerSide(const BenchPg& ACluster, const QString& ADataBase, int AUserID = 1)
    {
        test::EnsureCoreApp();
        qputenv("PGPORT", ACluster.Port.toUtf8());
        server::TServerSettings s;
        s.DBType = 1;
        s.ServerName = ACluster.Host;
        s.ServerLogin = ACluster.User;
        s.ServerPassword = QStringLiteral("unused-by-local-trust");
        s.DataBaseName = ADataBase;
        Main.SetSettings(s);
        server::TQDMSettings sessions;
        sessions.OnNewSession = [AUserID](server::TQDMItem& AItem) { AItem.UserID = AUserID; };
        Host = std::make_unique<test::THostThread>(Main, server::TDMTimings {}, false, sessions);
        if (!Host->Started())
            std::abort();
        Client.SetHost(QStringLiteral("127.0.0.1"));
        Client.SetPort((*Host)->SocketPort());
        Client.Open();
        Client.AppServer().Call("CreateSession");
        Client.AppServer().Call("InitConnection", QStringLiteral("bench"));
        AppServer = std::make_unique<rpc::TRemoteAppServer>(Client);
    }
};

} // namespace ormel::bench
