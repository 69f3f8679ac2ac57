#pragma once
// A data module of the server on a test database of its own with the test's fixture rows, logged in as
// the administrator; members and provider reads go through the module as a client's calls would.
#include "ModuleAppServer.h"
#include "PgTestDatabase.h"
#include "QtTestApp.h"
#include "ServerTestSettings.h"
#include "db/ClientDataSet.h"
#include "server/methods/ServerMembers.h"
#include "server/module/RDM.h"
#include "server/module/RDMManager.h"
#include "server/module/ServerMain.h"
#include "server/utils/ServerWorkLog.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

namespace ormel::test {

class LoggedInModule : public ::testing::Test {
protected:
    explicit LoggedInModule(const char* AFixture)
        : FFixture(AFixture)
    {
    }

    void SetUp() override
    {
        EnsureCoreApp();
        server::SetWorkLogFolder(FDir.path());
        qputenv("PGPORT", FDb.Env().Port.toUtf8());
        server::TServerSettings settings = ServerSettingsFor(FDb);
        Configure(settings);
        FMain.SetSettings(settings);
        Raw = FDb.Connect();
        PgExec(Raw.get(), FFixture);
        server::TDMEnvironment e;
        e.Store = &FStore;
        e.Manager = &FManager;
        e.Main = &FMain;
        e.Dispatcher = &Dispatcher();
        FDM = std::make_unique<server::TDM>(e, rpc::TEndpointContext {});
        ASSERT_TRUE(Exec("CreateSession").Ok);
        FDM->SetLoggedIn(1);
        ASSERT_EQ(Exec("InitConnection", {Variant("pc")}).Result.AsInteger(), 1);
        FServer = std::make_unique<TModuleAppServer>(*FDM);
    }

    // The server's settings of the test, before the module is made.
    virtual void Configure(server::TServerSettings&) { }

    rpc::TRpcAnswer Exec(const QString& AMember, VariantArray AArgs = {})
    {
        rpc::TRpcRequest r;
        r.Member = AMember;
        r.Args = std::move(AArgs);
        return FDM->Execute(r);
    }
    // A client dataset over the module's provider, not yet open.
    std::unique_ptr<db::TClientDataSet> ClientOf(const char* AProvider)
    {
        auto c = std::make_unique<db::TClientDataSet>();
        c->SetRemoteServer(FServer.get());
        c->SetProviderName(QString::fromLatin1(AProvider));
        return c;
    }

    // The provider's rows with integer parameters ("name", value).
    std::unique_ptr<db::TClientDataSet> Open(
        const char* AProvider, std::initializer_list<std::pair<const char*, int32_t>> AParams = {})
    {
        auto c = ClientOf(AProvider);
        for (const auto& [name, value] : AParams)
            c->Params().CreateParam(TFieldType::ftInteger, QString::fromLatin1(name)).SetValue(Variant(value));
        c->Open();
        return c;
    }
    // One save of the datasets' changes; "" on success, else the message.
    std::string Save(std::initializer_list<db::TClientDataSet*> AParts)
    {
        VariantArray deltas, providers;
        for (db::TClientDataSet* c : AParts) {
            deltas.push_back(c->ChangeCount() > 0 ? c->DeltaVariant() : Variant::Null());
            providers.push_back(Variant(VariantArray {Variant::Null(), Variant(c->ProviderName())}));
        }
        const rpc::TRpcAnswer a = Exec("ApplyUpdates", {Variant(deltas), Variant(providers), Variant(QString())});
        if (!a.Ok)
            return "call failed: " + a.Error.toStdString();
        for (db::TClientDataSet* c : AParts)
            a.Result.AsInteger() == 0 ? c->MergeChangeLog() : c->CancelUpdates();
        return a.Result.AsInteger() == 0 ? std::string() : a.OutArgs[2].AsString().toStdString();
    }

    QTemporaryDir FDir;
    PgTestDatabase FDb;
    PgConn Raw {nullptr, &PQfinish};
    server::TServerMain FMain;
    server::TQDMManager FStore;
    server::TDMManager FManager;
    std::unique_ptr<server::TDM> FDM;
    std::unique_ptr<TModuleAppServer> FServer;

private:
    // Binding every member costs more than a module: one table for the whole test program.
    static const rpc::TDispatcher& Dispatcher()
    {
        static const std::unique_ptr<rpc::TDispatcher> d = server::BuildServerDispatcher();
        return *d;
    }

    const char* FFixture;
};

} // namespace ormel::test
