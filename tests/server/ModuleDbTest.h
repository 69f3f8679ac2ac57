#pragma once
// A suite over a copy of the demo database with data modules of the server on it: the members are
// called on a module as the remote interface carries them, its session logged in.
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace ormel::test {

class ModuleDbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureCoreApp();
        server::SetWorkLogFolder(FDir.path());
        qputenv("PGPORT", FDb.Env().Port.toUtf8());
        FMain.SetSettings(ServerSettingsFor(FDb));
        Raw = FDb.Connect();
    }
    static const rpc::TDispatcher& Dispatcher()
    {
        static const std::unique_ptr<rpc::TDispatcher> d = server::BuildServerDispatcher();
        return *d;
    }
    server::TDMEnvironment Env()
    {
        server::TDMEnvironment e;
        e.Store = &FStore;
        e.Manager = &FManager;
        e.Main = &FMain;
        e.Dispatcher = &Dispatcher();
        return e;
    }
    static rpc::TRpcAnswer Exec(server::TDM& AModule, const QString& AMember, VariantArray AArgs = {})
    {
        rpc::TRpcRequest r;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        return AModule.Execute(r);
    }
    // A session logged in as AUser, connected to the database.
    void LogIn(server::TDM& AModule, int32_t AUser = 1)
    {
        ASSERT_TRUE(Exec(AModule, "CreateSession").Ok);
        AModule.SetLoggedIn(AUser);
        ASSERT_EQ(Exec(AModule, "InitConnection", {Variant("pc")}).Result.AsInteger(), 1);
    }
    std::string Value(const std::string& ASql) { return PgValue(Raw.get(), ASql); }

    QTemporaryDir FDir;
    PgTestDatabase FDb;
    PgConn Raw {nullptr, &PQfinish};
    server::TServerMain FMain;
    server::TQDMManager FStore;
    server::TDMManager FManager;
};

} // namespace ormel::test
