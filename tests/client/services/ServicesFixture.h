#pragma once
// The service layer over a real ormhost on a test database (logged in as the administrator, the
// direct connection as the client role), or without a server for the services that need none; the
// boxes are recorded, the questions answered from a list.
#include "../startup/ClientFixture.h"
#include "client/rules/AllRules.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/rights/Adm.h"
#include "db/LocalAppServer.h"

#include <deque>

namespace ormel::test {

// Records the boxes of the services and answers their questions.
struct ServicesUIRecorder {
    QStringList Errors, Warnings, Infos, Questions;
    QStringList TitledBoxes; // "title|text"
    std::deque<int> Answers; // pressed buttons, 1-based; empty: the first button

    void Attach(client::services::TClientServices& AServices)
    {
        AServices.UI.Warning = [this](const QString& t) { Warnings << t; };
        AServices.UI.Error = [this](const QString& t) { Errors << t; };
        AServices.UI.Info = [this](const QString& t) { Infos << t; };
        AServices.UI.Message = [this](const QString& title, const QString& t) { TitledBoxes << title + QLatin1Char('|') + t; };
        AServices.UI.Ask = [this](const QString& t, int, const QStringList&, int) {
            Questions << t;
            if (Answers.empty())
                return 1;
            const int a = Answers.front();
            Answers.pop_front();
            return a;
        };
    }
};

class ServicesFixture : public ClientFixture, public ServicesUIRecorder {
protected:
    // the boxes of the services, not those of the data module
    using ServicesUIRecorder::Errors;
    using ServicesUIRecorder::Warnings;
    void SetUp() override
    {
        ClientFixture::SetUp();
        if (HasFatalFailure())
            return;
        ConnectThroughRelay(true);
        if (HasFatalFailure())
            return;
        qputenv("PGPORT", FDb.Env().Port.toUtf8()); // the client's own connection finds the test cluster
        FServices = std::make_unique<client::services::TClientServices>(*FDM, client::datasets::ProgramRules());
        client::services::SetServices(FServices.get());
        Attach(*FServices);
        FServices->DirectConnectionText = FDM->GetDMAppServer().Call(QStringLiteral("GetConnectionString"), false).AsString();
    }
    void TearDown() override
    {
        client::services::SetServices(nullptr);
        FServices.reset();
        ClientFixture::TearDown();
    }
    client::services::TClientServices& Svc() { return *FServices; }
    // No path to the server from now on: a call would fail.
    void CutServer()
    {
        FRelay->SetDown(true);
        FRelay->Cut();
    }
    QStringList ProviderNames()
    {
        QStringList r;
        const Variant names = FDM->GetDMAppServer().Call(QStringLiteral("AS_GetProviderNames"));
        for (const Variant& v : names.AsArray())
            r << v.AsString();
        return r;
    }
    PgConn Db() { return FDb.Connect(); }
    // The session from now on is the demo user's (AdmUsers.ID), on a new connection.
    void LogInAs(int AUserID, const QString& AName)
    {
        {
            PgConn c = Db();
            QString hash = server::MakePasswordHash(QStringLiteral("Пароль 3"), 1000);
            hash.replace(QLatin1Char('\''), QStringLiteral("''"));
            PgExec(c.get(),
                QStringLiteral("update AdmUsers set Password = '%1' where ID = %2").arg(hash).arg(AUserID).toStdString());
        }
        FDM->SConnection.SetConnected(false);
        ConnectThroughRelay(false);
        Variant err;
        const QString none;
        ASSERT_EQ(FDM->GetDMAppServer()
                      .Call(QStringLiteral("Login"), AName, QStringLiteral("Пароль 3"), QStringLiteral("127.0.0.1"), none,
                          QStringLiteral("pc-1"), none, none, none, err)
                      .AsInteger(),
            0)
            << err.AsString().toStdString();
        FServices->UserID = AUserID;
        FServices->UserBaseID = 1;
        // the session's own flag and answers, not those of the administrator logged in before
        client::services::TSessionUserInfo info;
        client::services::ReadSessionUserInfo(info);
        FServices->UserGrandAdmin = info.UserGrandAdmin;
        client::services::InitRightsCache();
    }

    std::unique_ptr<client::services::TClientServices> FServices;
};

// The same fixture with the session of an ordinary demo user (ivanova, user 3, in the accounting
// staff's group).
template <class TFixture> class AsOrdinaryUser : public TFixture {
protected:
    void SetUp() override
    {
        TFixture::SetUp();
        if (!this->HasFatalFailure())
            this->LogInAs(3, QStringLiteral("ivanova"));
    }
};

// The services without a server: a data module that is never connected.
class LocalServicesFixture : public ::testing::Test, public ServicesUIRecorder {
protected:
    void SetUp() override
    {
        EnsureClientApp();
        FDM = std::make_unique<client::TDM>();
        FServices = std::make_unique<client::services::TClientServices>(*FDM, client::datasets::ProgramRules());
        client::services::SetServices(FServices.get());
        Attach(*FServices);
    }
    void TearDown() override
    {
        client::services::SetServices(nullptr);
        FServices.reset();
        FDM.reset();
    }
    client::services::TClientServices& Svc() { return *FServices; }

    std::unique_ptr<client::TDM> FDM;
    std::unique_ptr<client::services::TClientServices> FServices;
};

} // namespace ormel::test
