// Every provider of the catalogue opens through a running ormhost on the demo database, for a
// logged-in administrator over the socket transport; the options the catalogue gives the providers
// that write several rows at once, cascade or only read.
#include "LoggedInHost.h"
#include "QtTestApp.h"
#include "server/catalogue/ProviderCatalogue.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::rpc;
using namespace ormel::server;
using ormel::test::RpcCall;

namespace {

// Queries without a text of their own: the client sends it.
const QSet<QString> kTextFromClient {"ExportQry", "ImportQry", "GMRSQry", "FIASCustomQry"};

} // namespace

TEST(CatalogueThroughHost, EveryProviderOpensForALoggedInUser)
{
    test::EnsureCoreApp();
    test::PgTestDatabase db;
    test::TOrmhostProcess host {db.Env(), db.Name()};
    ASSERT_TRUE(host.SettingsWritten());
    const QString password = QStringLiteral("Пароль 1");
    test::SetHostPasswords(host, db, password);
    std::string why;
    ASSERT_TRUE(host.Start(&why)) << why;
    auto admin = test::LoggedInClient(host, QStringLiteral("admin"), password);
    int opened = 0;
    for (const TProviderRow& r : ProviderRows()) {
        const QString provider = QString::fromLatin1(r.Provider);
        // the universal procedure runs the procedure it is named; it has no rows to read
        if (provider == QLatin1String("UnivarsalStoredProcProv"))
            continue;
        const QString query = r.Query ? QString::fromLatin1(r.Query) : QString();
        // the address register's editor reads its own database, which the demo does not carry
        if (QString::fromLatin1(r.Connection) == QLatin1String("FIASDB"))
            continue;
        // so does the outside document system's (the recoding window's test gives the server one)
        if (QString::fromLatin1(r.Connection) == QLatin1String("DeloDB"))
            continue;
        const QString text = kTextFromClient.contains(query) ? QStringLiteral("select 1 as X") : QString();
        const TRpcAnswer a = RpcCall(*admin, QStringLiteral("AS_GetRecords"),
            {Variant(provider), Variant(-1), Variant(0), Variant(0), Variant(text), Variant(), Variant()});
        if (!r.Query) {
            // a provider without a dataset answers with the platform's error
            EXPECT_FALSE(a.Ok) << r.Provider;
            EXPECT_TRUE(a.Error.contains(QStringLiteral("Missing data provider or data packet"))) << a.Error.toStdString();
            continue;
        }
        EXPECT_TRUE(a.Ok) << r.Provider << ": " << a.Error.toStdString();
        if (a.Ok) {
            EXPECT_FALSE(a.Result.AsBytes().isEmpty()) << r.Provider;
            ++opened;
        }
    }
    EXPECT_GT(opened, 450);
}

TEST(CatalogueThroughHost, ProviderOptionsOfTheCatalogue)
{
    const auto options = [](const char* AProvider) {
        const TProviderRow* r = FindProviderRow(QString::fromLatin1(AProvider));
        return r ? r->Options : db::TProviderOptions {};
    };
    for (const char* p : {"SpPartsTypeHarProv", "SpRaiProv", "ObjLandProv", "ArCreditSumProv_", "_SpRaiKProv", "_SpPartsHarProv",
             "__SpPartsHarKProv", "_DescProv", "_ArObjDoljaProv", "_LKoefProv", "_NaznProv", "_KoefProv", "_ZonaProv",
             "_PartsProv", "__PNaznProv", "__PKoefProv", "__PDescProv", "_ANaznProv", "_AuctionDocsProv", "_ArCreditPeriodProv",
             "zkPhotoProv", "zkViolationProv", "zkPrescriptProv", "_TransferGNGDocsProv", "ArObjProv_", "_ArObjFProv"})
        EXPECT_TRUE(options(p) & db::poAllowMultiRecordUpdates) << p;
    for (const char* p : {"ArObjProv_", "_ArObjFProv"})
        EXPECT_EQ(options(p) & (db::poCascadeDeletes | db::poCascadeUpdates | db::poAutoRefresh),
            db::poCascadeDeletes | db::poCascadeUpdates | db::poAutoRefresh)
            << p;
    // the command-text providers only read; the three without options take no command text
    for (const char* p : {"ExportProv", "ImportProv"})
        EXPECT_TRUE(options(p) & db::poReadOnly) << p;
    for (const char* p : {"RecodeDeloDocSourceProv", "SpSudFIOProv"})
        EXPECT_FALSE(options(p) & db::poAllowCommandText) << p;
    for (const char* p : {"SProv_", "ExportProv", "ImportProv"})
        EXPECT_EQ(FindProviderRow(QString::fromLatin1(p))->UpdateMode, db::TUpdateMode::upWhereKeyOnly) << p;
}
