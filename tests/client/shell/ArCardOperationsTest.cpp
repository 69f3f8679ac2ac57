// The lease card's operations menu and lock mark over a real ormhost on the demo database: the shared
// items in their order, a lock in force set from the menu freezes the state and end dates at once, is
// saved with the card and shows again when the card is opened.
#include "LeaseCardFixture.h"
#include "client/details/records/CardLockForm.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/DogAuctionInfoForm.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <cmath>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::details::TCardLockFrm;
using client::leases::TArCardFrm;

namespace {

class ArCardOperationsTest : public LeaseCardTest { };

QStringList ItemNames(QMenu* AMenu)
{
    QStringList r;
    for (QAction* a : AMenu->actions())
        r << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return r;
}

} // namespace

TEST_F(ArCardOperationsTest, ALockSetFromTheMenuFreezesTheStateAndIsSavedWithTheCard)
{
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 4);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    const double today = std::floor(TDateTime::Today().Value());
    {
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        ASSERT_NE(card.OperationPopupMenu, nullptr);
        EXPECT_EQ(card.PluginOperationMenu(), card.OperationPopupMenu) << "the menu plug-ins extend";
        EXPECT_EQ(ItemNames(card.OperationPopupMenu),
            (QStringList {"FilesItem", "N2", "NCardLock", "-", "NAddAsOther", "AssignmentRightsWizardItem", "NCreateNP", "-",
                "Operation_AuctionInfo", "Operation_AuctionInfoObj", "-", "ProtocolItem", "AuditItem"}));
        EXPECT_EQ(ItemNames(card.NPandZOperationPopupMenu), (QStringList {"npFilesItem", "-", "npNDB", "-", "npProtocolItem"}))
            << "the tax-potential and pledge pages' menu";
        EXPECT_FALSE(card.CardIsLocked());
        EXPECT_TRUE(card.CardLockedPanel->isHidden());
        EXPECT_FALSE(card.StateDBLEdit->ReadOnly());
        card.ShowPage(QStringLiteral("ArSubjTab"));
        auto* subjects = dynamic_cast<client::leases::TArDetailForm*>(card.SubForm(QStringLiteral("ArSubj")));
        ASSERT_NE(subjects, nullptr);
        EXPECT_EQ(subjects->Mode(), 2);
        card.ShowPage(QString());

        StepInModal<TCardLockFrm>([&](TCardLockFrm& f) {
            f.AddBtn->click();
            db::TDataSet& r = *f.CDS_;
            r.FieldByName(QStringLiteral("SpCardLockReason_ID")).SetAsInteger(2);
            r.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime(today - 3));
            r.Post();
            f.SaveExitBtn->click();
        });
        card.OperationPopupMenu->findChild<QAction*>(QStringLiteral("NCardLock"))->trigger();
        EXPECT_TRUE(card.CardIsLocked());
        EXPECT_TRUE(card.CardLockedPanel->isVisibleTo(&card));
        EXPECT_EQ(card.CardLockReasonLabel->text(), QStringLiteral("Судебный спор"));
        EXPECT_EQ(std::floor(card.CDS->FieldByName(QStringLiteral("CardLockBegDat")).AsDateTime().Value()), today - 3);
        // the state and the end dates wait for the lock to end; the rest of the contract does not
        EXPECT_TRUE(card.StateDBLEdit->ReadOnly());
        EXPECT_TRUE(card.EndDatDBEdit->ReadOnly());
        EXPECT_FALSE(card.PrimDBEdit->ReadOnly());
        EXPECT_EQ(subjects->Mode(), 1) << "the parties stay as they are while the lock holds";
        EXPECT_TRUE(card.SaveBtn->isEnabled());
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select count(*) || ':' || min(SpCardLockReason_ID) from CardLock where Key_ID = 4"), "1:2");

    // opened again, the lock in force comes from the server
    page->RefreshBtnClick();
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(4))));
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    EXPECT_TRUE(card.CardLockedPanel->isVisibleTo(&card));
    EXPECT_EQ(card.CardLockReasonLabel->text(), QStringLiteral("Судебный спор"));
    card.Press(card.EditBtn);
    ASSERT_EQ(card.Mode(), 2);
    EXPECT_TRUE(card.StateDBLEdit->ReadOnly());
    EXPECT_FALSE(card.PrimDBEdit->ReadOnly());
}

// "Прочее" holds the classification, the signs and the events, each built when the page is first shown.
TEST_F(ArCardOperationsTest, TheOtherPageHoldsClassificationSignsAndEvents)
{
    client::TMain main(*FDM);
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    EXPECT_EQ(card.SubForm(QStringLiteral("Checks")), nullptr);
    card.ShowPage(QStringLiteral("OtherTab"));
    for (const char* alias : {"Classification", "Checks", "Dates"})
        EXPECT_NE(card.SubForm(QString::fromLatin1(alias)), nullptr) << alias;
    for (QWidget* panel : {card.ClassificationGDFormDisplay, card.ChecksGDFormDisplay, card.DatesGDFormDisplay})
        EXPECT_EQ(panel->property("Tag").toInt(), 1) << panel->objectName().toStdString();
    // the contract's own marks are what the accruals administration reads
    EXPECT_EQ(card.GetChecksCDSForUNachPlatAdmin(), card.DetailDataSet(QStringLiteral("Checks")));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}

// The auction items as the menu drops down: the card's own import outside exchanges and auction purchases,
// the object's only once the main object has a held auction for the contract's kind, and never on a pledge
// card; the separator after them goes with them. The tax-potential item is for tax-potential kinds only.
TEST_F(ArCardOperationsTest, TheAuctionItemsFollowTheMainObjectsAuctionTheRegisterAndThePledgeQuery)
{
    client::TMain main(*FDM);
    MessageLog messages;
    const auto state = [](TArCardFrm& ACard) {
        emit ACard.OperationPopupMenu->aboutToShow();
        QString r;
        for (const char* name : {"Operation_AuctionInfo", "Operation_AuctionInfoObj", "AuctionSeparator", "NCreateNP"})
            r += ACard.OperationPopupMenu->findChild<QAction*>(QString::fromLatin1(name))->isVisible() ? u'+' : u'-';
        return r;
    };
    {
        client::TMainReestrPage* page = LeaseList(main, 6);
        ASSERT_NE(page, nullptr);
        TArCardFrm card;
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        EXPECT_EQ(state(card), QStringLiteral("+-+-")) << "the contract's object had no auction";
        card.ShowPage(QStringLiteral("ArObjTab"));
        auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        ASSERT_NE(objects, nullptr);
        StepInModal<client::leases::T_DogAuctionInfoFrm>([](client::leases::T_DogAuctionInfoFrm& dlg) { dlg.reject(); });
        ASSERT_TRUE(objects->AddObject(2));
        EXPECT_EQ(state(card), QStringLiteral("+-+-")) << "object 2 is not the main one yet";
        StepInModal<client::leases::T_DogAuctionInfoFrm>([](client::leases::T_DogAuctionInfoFrm& dlg) { dlg.reject(); });
        objects->SetMainObject();
        EXPECT_EQ(state(card), QStringLiteral("+++-")) << "object 2's auction of 01.06.2023 was held";
        card.SetSysQueryID(7);
        EXPECT_EQ(state(card), QStringLiteral("+-+-")) << "a pledge card imports no object's auction";
        messages.Texts.clear();
        card.CancelUpdatesCDS();
        messages.Texts.clear(); // the question whether the changes go
    }
    // an exchange takes nothing from an auction; a tax-potential kind offers its card (the register a row
    // belongs to is its block's kind)
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    TArCardFrm card;
    ASSERT_TRUE(Open(card, page, 2));
    card.show();
    db::TField& kind = card.CDS->FieldByName(QStringLiteral("MainSpArDogType_ID"));
    for (const auto& [reestr, expected] : {std::pair {183, "----"}, std::pair {131, "+-++"}, std::pair {113, "+-+-"}}) {
        card.CDS->Edit();
        kind.SetAsInteger(reestr);
        EXPECT_EQ(state(card), QString::fromLatin1(expected)) << reestr;
    }
    card.CDS->Cancel();
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
}
