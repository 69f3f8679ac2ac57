// The treasury movement of a premises card's object over a real ormhost on the demo database, reached from
// the card's operations menu: the inclusion closing the balance holder before it, the write-off archiving
// the object with the residual value checked to the fifth decimal, the refusals before any window, and a
// cancel that leaves the card's rows as they were.
#include "MainWindowFixture.h"
#include "client/details/costs/CostForm.h"
#include "client/details/documents/DocForm.h"
#include "client/details/owners/KaznaOwnersMasterForm.h"
#include "client/foundation/DSUnit.h"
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

// The documents window the master opens on its way: the object's document of the number is chosen in it.
void ChooseDocumentWhenShown(const QString& ANumber)
{
    StepInModal<client::details::T_DocFrm>([ANumber](client::details::T_DocFrm& d) {
        QStringList shown;
        for (d.CDS_->First(); !d.CDS_->Eof(); d.CDS_->Next())
            shown << d.CDS_->FieldByName(QStringLiteral("NDoc")).AsString();
        ASSERT_TRUE(d.CDS_->Locate(QStringLiteral("NDoc"), Variant(ANumber)))
            << ANumber.toStdString() << " among " << shown.join(QLatin1Char(',')).toStdString() << " filter "
            << d.CDS_->Filter().toStdString();
        d.ChooseBtn->click();
    });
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
    int OwnerRowID(TKaznaOwnersMasterFrm& AMaster)
    {
        return AMaster.DS->DataSet()->FieldByName(QStringLiteral("ID")).AsInteger();
    }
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
    StepInModal<TKaznaOwnersMasterFrm>([&](TKaznaOwnersMasterFrm& d) {
        shown = true;
        d.reject();
    });
    Item("InKaznaItem")->trigger();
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
    StepInModal<TKaznaOwnersMasterFrm>([&](TKaznaOwnersMasterFrm& d) {
        db::TDataSet* r = d.DS->DataSet();
        r->Edit();
        r->FieldByName(QStringLiteral("BegDat")).SetValue(Date(2026, 3, 1));
        r->FieldByName(QStringLiteral("buhSpKOSGUIN_ID")).SetAsInteger(3);
        d.CancelBtn->click();
    });
    Item("InKaznaItem")->trigger();
    db::TDataSet* owners = Owners();
    ASSERT_NE(owners, nullptr);
    before = owners->RecordCount();
    changes = dynamic_cast<db::TClientDataSet*>(owners)->ChangeCount();
    EXPECT_EQ(changes, 0) << "the appended treasury row went with the cancel";
    EXPECT_EQ(before, std::stoi(Sql("select count(*) from sysOwnersView where Key_ID = 115")));
    EXPECT_FALSE(owners->Locate(QStringLiteral("SpOwner_ID"), Variant(int32_t(-1))));
    EXPECT_NE(card.CDS->FieldByName(QStringLiteral("OldInKazna")).AsString(), QStringLiteral("Y"));
}

// A cancel after the basis document was chosen in the documents window leaves nothing on the card to save:
// the card may go on to another master or close without asking.
TEST_F(KaznaOwnersMasterTest, ACancelAfterChoosingTheDocumentLeavesTheCardUnchanged)
{
    TAppartCardFrm& card = OpenCard(115);
    ASSERT_FALSE(card.IsChangeCard());
    MessageLog boxes;
    boxes.CloseDocumentChoosers = false;
    ChooseDocumentWhenShown(QStringLiteral("115-р"));
    bool shown = false;
    StepInModal<TKaznaOwnersMasterFrm>([&](TKaznaOwnersMasterFrm& d) {
        shown = true;
        d.CancelBtn->click();
    });
    Item("InKaznaItem")->trigger();
    ASSERT_TRUE(shown);
    QStringList changed;
    if (client::IsDataSetModified(card.CDS))
        changed << QStringLiteral("CDS");
    for (const auto& d : card.DetailDataSets())
        if (d->CanSave && client::IsDataSetModified(d->CDS))
            changed << d->Alias;
    EXPECT_EQ(changed, QStringList()) << changed.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(card.IsChangeCard());
}

// An inclusion from the card: the document chosen in the documents window, the balance value chosen in the costs
// window, the holder before it ended the day before with the remark, the especially valuable property sub-register
// ended on the date; all of it saved with the card.
TEST_F(KaznaOwnersMasterTest, AnInclusionEndsTheHolderBeforeItAndIsSavedWithItsDocumentAndValue)
{
    // the object is especially valuable movable property of an institution, which the department closes on inclusion
    Sql("insert into SpReestr (ID, Reestr_ID, Parent_ID, Name, WorkName, IsDel) values (9971, 1, 1, 'Особо ценное движимое"
        " имущество', 'OsoboCennoeDI', 'N');"
        " insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat) values (9971, 115, 9971, '2020-01-01');"
        " update Appart set SpPodReestr_ID = 9971 where ID = 115;"
        " insert into Const (ID, SpConstType_ID, Name, WorkName, Val) select max(ID) + 1, 1, 'CloseOCDIWhenInKazna',"
        " 'CloseOCDIWhenInKazna', 'Y' from Const; select 1");
    client::services::SystemConsts().OsoboCennoeReestrID = 9971;
    TAppartCardFrm& card = OpenCard(115);
    MessageLog boxes;
    boxes.CloseDocumentChoosers = false;
    ChooseDocumentWhenShown(QStringLiteral("115-р"));
    int row = 0;
    QString title, doc;
    StepInModal<TKaznaOwnersMasterFrm>([&](TKaznaOwnersMasterFrm& d) {
        row = OwnerRowID(d);
        title = d.windowTitle();
        doc = d.DocsInEdit->text();
        db::TDataSet* r = d.DS->DataSet();
        r->Edit();
        r->FieldByName(QStringLiteral("BegDat")).SetValue(Date(2026, 3, 1));
        r->FieldByName(QStringLiteral("buhSpKOSGUIN_ID")).SetAsInteger(2);
        StepInModal<client::details::T_CostFrm>([](client::details::T_CostFrm& c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Укажите балансовую стоимость на момент включения"));
            ASSERT_TRUE(c.CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(11))));
            c.ChooseBtn->click();
        });
        d.BalInBtn->click();
        EXPECT_EQ(r->FieldByName(QStringLiteral("BalInSum")).AsFloat(), 950000.0);
        d.OkBtn->click();
    });
    Item("InKaznaItem")->trigger();
    ASSERT_NE(row, 0);
    EXPECT_EQ(title, QStringLiteral("Движение объекта в казне"));
    EXPECT_EQ(doc, QStringLiteral("№ 115-р от 01.03.2010"));
    // the building's holder shown among the flat's rows does not count
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("OldInKazna")).AsString(), QStringLiteral("Y")) << "before the save";
    ASSERT_TRUE(card.Save()) << boxes.Texts.join(QStringLiteral(" / ")).toStdString();

    EXPECT_EQ(
        Sql("select EndDat::date || '|' || Prim from Owners where ID = 6"), "2026-02-28|Закрыт на момент включения в казну.");
    const std::string id = std::to_string(row);
    EXPECT_EQ(Sql("select string_agg(Docs_ID || ':' || IsOsn, ',') from OwnersDocsLink where Owners_ID = " + id), "11:Y");
    EXPECT_EQ(
        Sql("select SpOwner_ID || '|' || SpOwnerType_ID || '|' || BegDat::date || '|' || coalesce(EndDat::text, '-') || '|' ||"
            " Docs_ID || '|' || BalIn_ID || '|' || buhSpKOSGUIN_ID from Owners where ID = "
            + id),
        "-1|1|2026-03-01|-|11|11|2");
    EXPECT_EQ(Sql("select Kazna_ID from Cost where ID = 11"), id) << "the value chosen belongs to the period";
    EXPECT_EQ(Sql("select EndDat::date from PodReestr where ID = 9971"), "2026-03-01");
    // a holder whose period ended before is left alone; the card opened again is in the treasury
    OpenCard(115);
    EXPECT_EQ(FCard->CDS->FieldByName(QStringLiteral("OldInKazna")).AsString(), QStringLiteral("Y"));
}

// A balance holder beginning inside the treasury period: the master asks to show the right holders; "Отмена" keeps
// the master open on the period.
TEST_F(KaznaOwnersMasterTest, ABalanceHolderInsideTheTreasuryPeriodIsOfferedForMendingAndOtmenaStops)
{
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9990, 115, 302, 1, '2026-06-01');"
        " select 1");
    OpenCard(115);
    MessageLog boxes;
    boxes.CloseDocumentChoosers = false;
    ChooseDocumentWhenShown(QStringLiteral("115-р"));
    auto& ask = client::services::Services().UI.Ask;
    const auto recorded = ask;
    QStringList asked;
    ask = [&](const QString& AText, int AIcon, const QStringList& AButtons, int ADefault) {
        if (!AText.contains(QStringLiteral("Показать субъектов права объекта")))
            return recorded(AText, AIcon, AButtons, ADefault);
        asked << AText;
        return 2; // "Отмена"
    };
    bool stayed = false;
    StepInModal<TKaznaOwnersMasterFrm>([&](TKaznaOwnersMasterFrm& d) {
        db::TDataSet* r = d.DS->DataSet();
        r->Edit();
        r->FieldByName(QStringLiteral("BegDat")).SetValue(Date(2026, 3, 1));
        r->FieldByName(QStringLiteral("buhSpKOSGUIN_ID")).SetAsInteger(2);
        d.OkBtn->click();
        stayed = d.isVisible();
        d.reject();
    });
    Item("InKaznaItem")->trigger();
    ask = recorded;
    EXPECT_EQ(asked,
        QStringList({QStringLiteral("В периоде нахождения объекта в казне объект также находится на балансе.\r\nПоказать "
                                    "субъектов права объекта для правки информации?")}));
    EXPECT_TRUE(stayed) << "the period is not included";
    EXPECT_TRUE(asked.size() == 1) << (boxes.Texts + Warnings + Errors).join(QStringLiteral(" / ")).toStdString();
    EXPECT_FALSE(Infos.contains(QStringLiteral("Операция прервана"))) << "no window was shown";
}

// A write-off: the residual value is checked against the balance value to the fifth decimal; the object goes to
// the archive on the date of the exclusion, which the card saves with the period's end and its document.
TEST_F(KaznaOwnersMasterTest, AWriteOffArchivesTheObjectOnTheExclusionDate)
{
    Sql("update Owners set EndDat = '2024-12-31' where ID = 7;"
        " insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, Docs_ID, buhSpKOSGUIN_ID) values (9961, 116, -1, 1,"
        " '2025-01-01', 13, 2);"
        " insert into OwnersDocsLink (ID, Owners_ID, Docs_ID, IsOsn) values (9961, 9961, 13, 'Y'); select 1");
    TAppartCardFrm& card = OpenCard(116);
    MessageLog boxes;
    boxes.CloseDocumentChoosers = false;
    ChooseDocumentWhenShown(QStringLiteral("116-б"));
    QStringList refusals;
    bool stayedOpen = false;
    StepInModal<TKaznaOwnersMasterFrm>([&](TKaznaOwnersMasterFrm& d) {
        EXPECT_EQ(OwnerRowID(d), 9961);
        EXPECT_TRUE(d.OutFlag());
        db::TDataSet* r = d.DS->DataSet();
        r->Edit();
        r->FieldByName(QStringLiteral("EndDat")).SetValue(Date(2026, 6, 30));
        d.FillExclusionCosts(Date(2026, 6, 30));
        EXPECT_EQ(r->FieldByName(QStringLiteral("BalOut_ID")).AsInteger(), 13) << "the values valid on the date";
        EXPECT_EQ(r->FieldByName(QStringLiteral("OstOut_ID")).AsInteger(), 14);
        d.SpisOutCB->setFocus();
        d.SpisOutCB->click();
        EXPECT_EQ(r->FieldByName(QStringLiteral("IsSpisOut")).AsString(), QStringLiteral("Y"));
        EXPECT_TRUE(d.SpisOutPanel->isVisibleTo(&d));
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("SpArhReason_ID")).SetAsInteger(1);
        // a residual value above the balance value by a hundred-thousandth is refused, an equal one passes (the values
        // keep five decimals: 100.000009 is held as 100.00001)
        if (r->State() != db::dsEdit)
            r->Edit();
        r->FieldByName(QStringLiteral("BalOutSum")).SetValue(Variant(100.0));
        r->FieldByName(QStringLiteral("OstOutSum")).SetValue(Variant(100.00001));
        const qsizetype before = Errors.size();
        d.OkBtn->click();
        stayedOpen = d.isVisible();
        refusals = Errors.mid(before);
        if (r->State() != db::dsEdit)
            r->Edit();
        r->FieldByName(QStringLiteral("OstOutSum")).SetValue(Variant(100.0));
        d.OkBtn->click();
        EXPECT_FALSE(d.isVisible()) << (Warnings + Errors + Questions).join(QStringLiteral(" / ")).toStdString();
    });
    Item("OutKaznaItem")->trigger();
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(refusals, QStringList {QStringLiteral("Остаточная стоимость превышает балансовую стоимость (исключение)")});
    EXPECT_TRUE(Questions.contains(QStringLiteral(
        "Остаточная стоимость на момент списания не равна нулю.\r\nПродолжить выполнение операции списании объекта?")))
        << Questions.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpState_ID")).AsInteger(), 3);
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("OldInKazna")).AsString(), QStringLiteral("N"));
    ASSERT_TRUE(card.Save()) << boxes.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(
        Sql("select SpState_ID || '|' || EndDat::date || '|' || SpArhReason_ID from Appart where ID = 116"), "3|2026-06-30|1");
    EXPECT_EQ(Sql("select EndDat::date || '|' || IsSpisOut || '|' || DocsOut_ID || '|' || BalOut_ID || '|' || OstOut_ID ||"
                  " '|' || buhSpKOSGUOUT_ID from Owners where ID = 9961"),
        "2026-06-30|Y|14|13|14|1");
    EXPECT_EQ(Sql("select string_agg(Docs_ID || ':' || IsOsn, ',') from OwnersDocsOutLink where Owners_ID = 9961"), "14:Y");
    EXPECT_EQ(Sql("select count(*) from OwnersDocsLink where Owners_ID = 9961"), "1") << "the inclusion's link stays";
    EXPECT_EQ(Sql("select count(*) from Owners where Key_ID = 116 and BegDat > '2026-06-30'"), "0")
        << "no holder after a write-off";
}
