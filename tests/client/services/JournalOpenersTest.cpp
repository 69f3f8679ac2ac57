#include "ServicesFixture.h"
#include "StandInWindow.h"
#include "client/services/CardOpeners.h"
#include "client/services/Registers.h"
#include "client/services/SprOpeners.h"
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
    item.SpTableName_ID = 4;
    item.SpQueryName_ID = 5;
    ShowUArendaSpis(&item, 0, false, {}, {});
    EXPECT_EQ(leases.Shown, 1);
    item.SpTableName_ID = 7;
    try {
        ShowUArendaSpis(&item, 0, false, {}, {});
        ADD_FAILURE();
    } catch (const EOrmelError& e) {
        EXPECT_EQ(e.Message(),
            QStringLiteral("Реестр не является реестром договоров!\r\n\r\nfunction UArenda... RM.SpTableName_ID = 7."));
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
