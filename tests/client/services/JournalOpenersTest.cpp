#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Registers.h"
#include "core/OrmelError.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class JournalOpenersTest : public ServicesFixture, public StandInWindows { };

TEST_F(JournalOpenersTest, ContractListsByTableKind)
{
    TStandIn::TSeen& leases = StandIn(QStringLiteral("TArSpisFrm"));
    TReestrMenuItem item;
    // Kind 4 opens the list of contracts, while kind 7 below is refused and named in the message.
    item.SpTableName_ID = 4;
    item.SpQueryName_ID = 5;
    ShowUArendaSpis(&item, 0, false, {}, {});
    EXPECT_EQ(leases.Shown, 1);
    item.SpTableName_ID = 7;
    // Caught by hand because the exact message is compared. ADD_FAILURE covers the case where
    // nothing is thrown.
    try {
        ShowUArendaSpis(&item, 0, false, {}, {});
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral("Реестр не является реестром договоров!\r\n\r\nfunction UArenda... RM.SpTableName_ID = 7."));
    }
}

TEST_F(JournalOpenersTest, ThePaymentJournalOfAllRegistersOpensOnAWorkingCopy)
{
    {
        // the payment registers as the payment journal's (the demo configuration gives them no kind)
        PgConn c = Db();
        PgExec(c.get(), "update cfg.SpType set cfgSpQueryName_ID = 10 where ID in (200, 210, 220, 240)");
    }
    RegisterSysQuery(10, &Svc().DataSets().ClientDataSet(QStringLiteral("UPPJournalCDS")));
    // the contract kinds' book is not served here: an empty one of the test's
    TOrmelClientDataSet kinds;
    kinds.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    kinds.AddField(QStringLiteral("SpUNPReestr_ID"), TFieldType::ftInteger);
    kinds.CreateDataSet();
    // The hook refers to the local kinds dataset, so MoneyWindows must be reset before the test
    // ends. The cast gives both branches one pointer type.
    MoneyWindows().RefDataSet = [&kinds](const QString& AName) {
        return AName == QLatin1String("SpAllArDogTypeCDS") ? static_cast<db::TDataSet*>(&kinds) : &RefBookDataSet(AName);
    };
    TStandIn::TSeen& journal = StandIn(QStringLiteral("TUppJournalFrm"));
    EXPECT_FALSE(ShowppJournal(240, 15, false, QStringLiteral("M.ID=15"), QString(), false));
    ASSERT_EQ(journal.Shown, 1);
    EXPECT_EQ(journal.Args.at(0).AsInteger(), 240);
    EXPECT_EQ(journal.Args.at(1).AsInteger(), 15);
    EXPECT_EQ(journal.Args.at(3).AsString(), QStringLiteral("M.ID=15"));
    // The prefix shows that the window works on a copy named after the journal's dataset and not
    // on that dataset itself.
    EXPECT_TRUE(journal.Provider.startsWith(QLatin1String("_UPPJournalCDS_"))) << journal.Provider.toStdString();

    // a payment chosen in the window is the answer; the copy is freed afterwards
    RegisterServiceWindow(QStringLiteral("TUppJournalFrm"), [&journal] {
        auto w = std::make_unique<TStandIn>(journal);
        // Sets the shared choice flag while the window is being initialised, as if the user had
        // picked a payment.
        w->OnInit = [] { PPJournalChoose() = true; };
        return w;
    });
    EXPECT_TRUE(ShowppJournal(240, 0, true, QString(), QString(), false));
    for (const QString& p : ProviderNames())
        EXPECT_FALSE(p.startsWith(QLatin1String("_UPPJournalCDS_"))) << p.toStdString();
    EXPECT_TRUE(Warnings.isEmpty());
    // Drops the hook that points at kinds, which is destroyed when this test returns.
    MoneyWindows() = TMoneyWindows();
}

class UserJournalOpenersTest : public AsOrdinaryUser<JournalOpenersTest> { };

TEST_F(UserJournalOpenersTest, AJournalTheUserMayNotViewDoesNotOpen)
{
    TStandIn::TSeen& uip = StandIn(QStringLiteral("TUIPJournalFrm"));
    tSprCommonRecord record;
    // Set beforehand, so that the check below proves the refusal resets it. Otherwise a caller
    // could take an old choice for a new one.
    record.Choose = true;
    EXPECT_FALSE(ShowUIPJournal({}, {}, true, record));
    EXPECT_FALSE(record.Choose); // cleared
    // The right is checked before the window is even constructed.
    EXPECT_EQ(uip.Made, 0);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("У Вас нет прав на выполненение операции.")));
}
