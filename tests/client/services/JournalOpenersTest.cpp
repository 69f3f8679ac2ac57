#include "client/services/CardOpeners.h"
#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/services/Registers.h"
#include "client/services/SprOpeners.h"
#include "core/OrmelError.h"

using namespace ormel;
using namespace ormel::client;
using namespace ormel::client::services;
using namespace ormel::test;

class JournalOpenersTest : public ServicesFixture, public StandInWindows { };

TEST_F(JournalOpenersTest, PaymentJournalsAnswerTheirOwnChoice)
{
    RegisterSysQuery(10, &Svc().DataSets().ClientDataSet(QStringLiteral("UPPJournalCDS")));
    TStandIn::TSeen& journal = FSeen[QStringLiteral("TUppJournalFrm")];
    RegisterServiceWindow(QStringLiteral("TUppJournalFrm"), [&] {
        auto w = std::make_unique<TStandIn>(journal);
        w->OnInit = [this] { Svc().PPJournalChoose = true; };
        return w;
    });
    Svc().PPJournalChoose = true;
    SprChoice().Choose = false;
    EXPECT_TRUE(ShowppJournal(240, 5, true, QStringLiteral("M.ID=5"), QStringLiteral("Код=5"), false));
    EXPECT_EQ(journal.Shown, 1);
    EXPECT_EQ(journal.Args.at(0).AsInteger(), 240);
    EXPECT_EQ(journal.Args.at(3).AsString(), QStringLiteral("M.ID=5"));
    ASSERT_EQ(journal.DataSets.size(), 1u);
    EXPECT_TRUE(Warnings.isEmpty());
    EXPECT_FALSE(SprChoice().Choose); // the lists' choice is not the journals'
}

TEST_F(JournalOpenersTest, ContractListsByTableKind)
{
    TStandIn::TSeen& leases = StandIn(QStringLiteral("TArSpisFrm"));
    TReestrMenuItem item;
    item.SpTableName_ID = 4;
    item.SpQueryName_ID = 5;
    ShowUArendaSpis(&item, 0, false, {}, {});
    EXPECT_EQ(leases.Shown, 1);
    item.SpTableName_ID = 7;
    try {
        ShowUArendaSpis(&item, 0, false, {}, {});
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Реестр не является реестром договоров!\r\n\r\nfunction UArenda... RM.SpTableName_ID = 7."));
    }
}

class UserJournalOpenersTest : public AsOrdinaryUser<JournalOpenersTest> { };

TEST_F(UserJournalOpenersTest, AJournalTheUserMayNotViewDoesNotOpen)
{
    TStandIn::TSeen& uip = StandIn(QStringLiteral("TUIPJournalFrm"));
    tSprCommonRecord record;
    record.Choose = true;
    EXPECT_FALSE(ShowUIPJournal({}, {}, true, record));
    EXPECT_FALSE(record.Choose); // cleared
    EXPECT_EQ(uip.Made, 0);
    ASSERT_EQ(Warnings.size(), 1);
    EXPECT_TRUE(Warnings[0].startsWith(QStringLiteral("У Вас нет прав на выполненение операции.")));
}
