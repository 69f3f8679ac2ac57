/*
 * Builds the server parts in dependency order: settings from the new database, then the main
 * object and the dispatcher, and last the data module that holds pointers to them. A session is
 * opened before user 1 is logged in. From then on a test has two ways in: Call runs a member
 * through the module, while Sql and V reach the same database over a separate connection, to
 * prepare data or look at it without the server.
 */
#pragma once
// A data module of the server on a test database of its own, logged in as the administrator, for the
// members of the lease area: its calls go through the process's dispatcher as a client's would.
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

#include <memory>
#include <string>

namespace ormel::test {

class LeaseModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureCoreApp();
        server::SetWorkLogFolder(FDir.path());
        Db = std::make_unique<PgTestDatabase>();
        Conn = std::make_unique<PgConn>(Db->Connect());
        qputenv("PGPORT", Db->Env().Port.toUtf8());
        server::TServerSettings settings = ServerSettingsFor(*Db);
        Configure(settings);
        FMain = std::make_unique<server::TServerMain>(settings);
        FDispatcher = server::BuildServerDispatcher();
        server::TDMEnvironment e;
        e.Store = &FStore;
        e.Manager = &FManager;
        e.Main = FMain.get();
        e.Dispatcher = FDispatcher.get();
        DM = std::make_unique<server::TDM>(e, rpc::TEndpointContext {});
        ASSERT_TRUE(Call("CreateSession", {}).Ok);
        DM->SetLoggedIn(1);
        DM->InternalInitConnection(true);
    }
    void TearDown() override
    {
        // Left to themselves, members go in reverse order of declaration, so the dispatcher and
        // the main object would be destroyed before the module that was given pointers to them.
        // The database goes last, once the test's connection to it is closed.
        DM.reset();
        Conn.reset();
        Db.reset();
    }

    // Called once the settings are filled for the test database and before TServerMain is built
    // from them, so an override can still change what the server starts with.
    virtual void Configure(server::TServerSettings&) { }

    rpc::TRpcAnswer Call(const char* AMember, VariantArray AArgs)
    {
        rpc::TRpcRequest r;
        r.Member = QLatin1String(AMember);
        r.Args = std::move(AArgs);
        return DM->Execute(r);
    }
    void Sql(const std::string& ASql) { PgExec(Conn->get(), ASql); }
    std::string V(const std::string& ASql) { return PgValue(Conn->get(), ASql); }

    std::unique_ptr<PgTestDatabase> Db;
    std::unique_ptr<PgConn> Conn;
    std::unique_ptr<server::TDM> DM;

private:
    QTemporaryDir FDir;
    server::TQDMManager FStore;
    server::TDMManager FManager;
    std::unique_ptr<server::TServerMain> FMain;
    std::unique_ptr<rpc::TDispatcher> FDispatcher;
};

} // namespace ormel::test
