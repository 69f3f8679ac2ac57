// The locks of a lease contract over a real ormhost on the demo database: the lock window over the
// contract's working copy adds and removes locks, "  Отменить" gives the rows back exactly, "Выполнить"
// makes the contract's lock fields those of the lock in force today, and the rows are saved as the card
// saves them.
#include "MainWindowFixture.h"
#include "client/details/records/CardLockForm.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/LeaseServices.h"
#include "client/shell/MainWindows.h"
#include "db/DataSet.h"

#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TCardLockFrm;

namespace {

class CardLockTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        // the contract's record as the lease card holds it: the lock fields its query computes
        FContract.AddField(QStringLiteral("ID"), TFieldType::ftInteger);
        FContract.AddField(QStringLiteral("Main_ID"), TFieldType::ftInteger);
        FContract.AddField(QStringLiteral("CardIsLocked"), TFieldType::ftString, 1);
        FContract.AddField(QStringLiteral("CardLockBegDat"), TFieldType::ftTimeStamp);
        FContract.AddField(QStringLiteral("SpCardLockReason_ID"), TFieldType::ftInteger);
        FContract.CreateDataSet();
        FContract.AppendRecord({Variant(int32_t(5)), Variant(int32_t(5)), Variant::Null(), Variant::Null(), Variant::Null()});
        // the card's rows of its locks, with their fields as the card declares them
        FLocks = &client::services::Services().DataSets().ClientDataSet(QStringLiteral("CardLockCDS"));
    }
    void TearDown() override
    {
        FLocks = nullptr;
        MainWindowBaseTest::TearDown();
    }
    // The lock window as the lease card opens it; the test works in it while it is shown.
    void WithLocks(const std::function<void(TCardLockFrm&)>& AWork)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* f = dynamic_cast<TCardLockFrm*>(w); f && f->isVisible()) {
                    ran = true;
                    try {
                        AWork(*f);
                    } catch (const std::exception& e) {
                        ADD_FAILURE() << "the lock window raised: " << e.what();
                    }
                    if (f->isVisible())
                        f->ExitBtn->click();
                    return;
                }
        });
        client::services::ShowCardLockFrm(nullptr, &FContract, FLocks, nullptr, Reestr(), 2);
        EXPECT_TRUE(ran) << "the lock window shows";
    }
    // the leases register
    int Reestr() { return std::stoi(Sql("select coalesce((select min(ID) from SpReestr where WorkName ilike '%arenda%'), 2)")); }
    static void AddLock(TCardLockFrm& AForm, int AReason, double ABeg, double AEnd)
    {
        AForm.AddBtn->click();
        db::TDataSet& r = *AForm.CDS_;
        r.FieldByName(QStringLiteral("SpCardLockReason_ID")).SetAsInteger(AReason);
        if (ABeg != 0)
            r.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(ABeg));
        if (AEnd != 0)
            r.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime(AEnd));
        r.Post();
    }
    QString Rows()
    {
        QStringList r;
        for (FLocks->First(); !FLocks->Eof(); FLocks->Next())
            r << FLocks->FieldByName(QStringLiteral("ID")).AsString() + QLatin1Char(':')
                    + FLocks->FieldByName(QStringLiteral("SpCardLockReason_ID")).AsString() + QLatin1Char(':')
                    + FLocks->FieldByName(QStringLiteral("EndDat")).AsString();
        return r.join(QLatin1Char(','));
    }
    QString Said() const
    {
        return (ClientFixture::Errors + ClientFixture::Warnings + Errors + Warnings).join(QStringLiteral("\n"));
    }
    void Hush()
    {
        ClientFixture::Errors.clear();
        ClientFixture::Warnings.clear();
        Errors.clear();
        Warnings.clear();
    }
    client::TOrmelClientDataSet FContract;
    client::TOrmelClientDataSet* FLocks = nullptr;
};

TEST_F(CardLockTest, CancelGivesTheRowsBackAndOkMakesTheContractsLockThatOfToday)
{
    const double today = std::floor(TDateTime::Today().Value());
    QString before;
    WithLocks([&](TCardLockFrm& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Блокировки карточки"));
        ASSERT_EQ(f.CDS_->RecordCount(), 1) << "the demo lock of the contract";
        EXPECT_TRUE(f.AddBtn->isEnabled() && f.DelBtn->isEnabled() && f.SaveExitBtn->isEnabled());
        before = Rows();
        AddLock(f, 1, today + 1, 0);
        ASSERT_TRUE(f.CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
        f.DelBtn->click();
        EXPECT_EQ(f.CDS_->RecordCount(), 1);
        // the missing reason is refused
        Hush();
        f.AddBtn->click();
        EXPECT_ANY_THROW(f.CDS_->Post());
        EXPECT_TRUE(Said().contains(QStringLiteral("Причина блокировки обязательно должна быть указана!")))
            << Said().toStdString();
        f.CDS_->Cancel();
        f.ExitBtn->click();
    });
    EXPECT_EQ(Rows(), before) << "cancel leaves the locks exactly as they were";
    EXPECT_EQ(FLocks->ChangeCount(), 0);

    // a lock from tomorrow: not locked today
    WithLocks([&](TCardLockFrm& f) {
        AddLock(f, 1, today + 1, 0);
        f.SaveExitBtn->click();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    });
    EXPECT_EQ(FContract.FieldByName(QStringLiteral("CardIsLocked")).AsString(), QStringLiteral("N"));

    // without dates beside another lock: an overlap, refused; alone: locked from always
    WithLocks([&](TCardLockFrm& f) {
        Hush();
        EXPECT_ANY_THROW(AddLock(f, 2, 0, 0));
        EXPECT_TRUE(Said().contains(QStringLiteral("Обнаружено пересечение периодов действия блокировок!")))
            << Said().toStdString();
        f.CDS_->Cancel();
        while (!f.CDS_->IsEmpty())
            f.DelBtn->click();
        Hush();
        AddLock(f, 2, 0, 0);
        EXPECT_TRUE(Said().isEmpty()) << Said().toStdString();
        f.SaveExitBtn->click();
    });
    EXPECT_EQ(FContract.FieldByName(QStringLiteral("CardIsLocked")).AsString(), QStringLiteral("Y"));
    EXPECT_EQ(FContract.FieldByName(QStringLiteral("SpCardLockReason_ID")).AsInteger(), 2);

    // saved as the card saves its details
    EXPECT_EQ(FLocks->ApplyUpdates(0), 0);
    EXPECT_EQ(Sql("select count(*) || ':' || min(SpCardLockReason_ID) || ':' || count(BegDat) from CardLock where Key_ID = 5"),
        "1:2:0");
}

} // namespace
