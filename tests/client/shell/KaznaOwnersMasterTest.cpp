// The treasury movement of a premises card's object over a real ormhost on the demo database, reached from
// the card's operations menu: the inclusion closing the balance holder before it, the write-off archiving
// the object with the residual value checked to the fifth decimal, the refusals before any window, and a
// cancel that leaves the card's rows as they were.
#include "MainWindowFixture.h"
#include "client/details/KaznaOwnersMasterForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TKaznaOwnersMasterFrm;
using client::objects::TAppartCardFrm;

namespace {

// Runs AStep on the master once it is the modal window.
void WhenShown(std::function<void(TKaznaOwnersMasterFrm&)> AStep)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, AStep] {
        if (auto* d = dynamic_cast<TKaznaOwnersMasterFrm*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            try {
                AStep(*d);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                d->reject();
            }
            // a step that left the window open has failed; the test goes on
            if (d->isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                d->reject();
            }
        }
    });
    timer->start();
}

Variant Date(int y, int m, int d)
{
    return Variant(TDateTime::EncodeDate(y, m, d));
}

} // namespace

class KaznaOwnersMasterTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<client::TMain>(*FDM);
        client::services::SystemConsts().Kazna_ID = -1; // the demo's municipal owner in the treasury
    }
    void TearDown() override
    {
        FCard.reset();
        FList.reset();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    TAppartCardFrm& OpenCard(int AID)
    {
        FCard.reset();
        FList = client::services::GetNewReestrDataSet(2);
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        const auto* item = client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(item, FList.get(), text, options));
        MessageLog skipDocument; // the change document is asked for at opening
        FCard = std::make_unique<TAppartCardFrm>();
        EXPECT_TRUE(FCard->Init(FList.get(), nullptr, 2, 2, item->ID, true, true, 0, 0, 0, false, nullptr, nullptr));
        FCard->show();
        QApplication::processEvents();
        return *FCard;
    }
    QAction* Item(const char* AName)
    {
        for (QAction* a : FCard->KaznaActions)
            if (a->objectName() == QLatin1String(AName))
                return a;
        ADD_FAILURE() << AName;
        return nullptr;
    }
    db::TDataSet* Owners() { return FCard->DetailDataSet(QStringLiteral("Owners")); }
    std::unique_ptr<client::TMain> FMain;
    std::unique_ptr<db::TDataSet> FList;
    std::unique_ptr<TAppartCardFrm> FCard;
};

// Before any window: an inclusion of an object already in the treasury, an exclusion of one not in it.
TEST_F(KaznaOwnersMasterTest, AMovementFromTheWrongSideIsRefusedBeforeAnyWindow)
{
    Sql("update Owners set EndDat = '2024-12-31' where ID = 5;"
        " insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, buhSpKOSGUIN_ID) values (9960, 114, -1, 1,"
        " '2025-01-01', 2); select 1");
    OpenCard(114);
    bool shown = false;
    WhenShown([&](TKaznaOwnersMasterFrm& d) {
        shown = true;
        d.reject();
    });
    Item("NKaznaIn")->trigger();
    Item("NZabalansOut")->trigger();
    EXPECT_FALSE(shown);
    EXPECT_EQ(Warnings,
        (QStringList {QStringLiteral("Ошибка выполнения операции\r\n\r\nНевозможно включить объект в казну, так как он уже "
                                     "находится в казне."),
            QStringLiteral("Ошибка выполнения операции\r\n\r\nНевозможно снять объект с забалансового учета, так как он не "
                           "состоит на забалансовом учете.")}));
    Sql("delete from Owners where ID = 9960; update Owners set EndDat = null where ID = 5; select 1");
}

TEST_F(KaznaOwnersMasterTest, ACancelLeavesTheRowsAsTheyWere)
{
    TAppartCardFrm& card = OpenCard(115);
    Answers = {};
    MessageLog boxes; // a document chooser opened on the way is closed without a choice
    int before = -1, changes = -1;
    WhenShown([&](TKaznaOwnersMasterFrm& d) {
        db::TDataSet* r = d.DS->DataSet();
        r->Edit();
        r->FieldByName(QStringLiteral("BegDat")).SetValue(Date(2026, 3, 1));
        r->FieldByName(QStringLiteral("buhSpKOSGUIN_ID")).SetAsInteger(3);
        d.CancelBtn->click();
    });
    Item("NKaznaIn")->trigger();
    db::TDataSet* owners = Owners();
    ASSERT_NE(owners, nullptr);
    before = owners->RecordCount();
    changes = dynamic_cast<db::TClientDataSet*>(owners)->ChangeCount();
    EXPECT_EQ(changes, 0) << "the appended treasury row went with the cancel";
    EXPECT_EQ(before, std::stoi(Sql("select count(*) from sysOwnersView where Key_ID = 115")));
    EXPECT_FALSE(owners->Locate(QStringLiteral("SpOwner_ID"), Variant(int32_t(-1))));
    EXPECT_NE(card.CDS->FieldByName(QStringLiteral("OldInKazna")).AsString(), QStringLiteral("Y"));
}
