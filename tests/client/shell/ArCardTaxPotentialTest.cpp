// The contract cards' page "Налоговый потенциал НИ" over the real server and the demo database: a lease card
// lists the land tax-potential records of its tenant or of the plots under its premises, a land card the
// property records of its tenant or of the premises on its plot; the list is read again only for another
// record or a changed main object or subject, and the page shows only where the department keeps the tax
// potential.
#include "LeaseCardFixture.h"
#include "client/leases/ArSpisForm.h"
#include "client/leases/LArCardForm.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::leases::TArCardFrm;
using client::leases::TLArCardFrm;

namespace {

class ArCardTaxPotentialTest : public LeaseCardTest {
protected:
    // The register of property tax-potential records (tree item "rNPForm") on the record AID.
    client::TMainReestrPage* RecordList(client::TMain& AMain, int AID) { return RegisterList(AMain, 13960, AID); }
    bool OpenLand(TLArCardFrm& ACard, client::TMainReestrPage* APage, int AMode)
    {
        return ACard.Init(APage->CDS, APage->CDS, 157, 11, AMode, true, true, 0, 0, 0, false, false, false, false, false);
    }
    static bool PageShown(TArCardFrm& ACard)
    {
        const int i = ACard.PageControl->indexOf(ACard.NPTab);
        return i >= 0 && ACard.PageControl->isTabVisible(i);
    }
    // The codes the page lists, in their order.
    static QList<int> Listed(TArCardFrm& ACard)
    {
        QList<int> ids;
        if (!ACard.NalogFrm || !ACard.NalogCDS || !ACard.NalogCDS->Active())
            return ids;
        for (ACard.NalogCDS->First(); !ACard.NalogCDS->Eof(); ACard.NalogCDS->Next())
            ids << ACard.NalogCDS->FieldByName(QStringLiteral("ID")).AsInteger();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

} // namespace

TEST_F(ArCardTaxPotentialTest, ALeaseCardListsTheLandRecordsOfItsTenantAndOfThePlotsUnderItsPremises)
{
    // plot 202 lies under the office premises 121 of contract 1; its record names another subject
    Sql("insert into ObjLand (ID, Key_ID, Land_ID) values (990701, 121, 202);"
        "insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, DogNum, SpBase_ID) values "
        "(990702, 990702, 990702, 0, 2, 155, 'НП-990702', 1), (990703, 990703, 990703, 0, 2, 155, 'НП-990703', 1);"
        "insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn) values (990702, 990702, 990702, 202, 'Y'), "
        "(990703, 990703, 990703, 203, 'Y');"
        "insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID) values (990702, 990702, 990702, 311, 1), "
        "(990703, 990703, 990703, 311, 1); select 1");
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    client::TMainReestrPage* page = LeaseList(main, 1);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Open(card, page, 1));
    card.show();
    ASSERT_TRUE(PageShown(card));
    EXPECT_EQ(card.NalogFrm, nullptr) << "built only when shown";
    card.ShowPage(QStringLiteral("NPTab"));
    ASSERT_NE(card.NalogFrm, nullptr);
    EXPECT_NE(dynamic_cast<client::leases::TLArSpisFrm*>(card.NalogFrm), nullptr);
    // the demo record of tenant 300 and the record of the plot under the premises; not the plot beside them
    EXPECT_EQ(Listed(card), (QList<int> {13960, 990702}));
    EXPECT_EQ(card.TekNPID, 1);

    // the same record is not read again; a changed main subject is
    Sql("insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID) values (990704, 990703, 990703, 300, 2); select 1");
    card.ShowPage(QStringLiteral("DocTab"));
    card.ShowPage(QStringLiteral("NPTab"));
    EXPECT_EQ(Listed(card), (QList<int> {13960, 990702}));
    card.OsnSubjChanged();
    card.ShowPage(QStringLiteral("DocTab"));
    card.ShowPage(QStringLiteral("NPTab"));
    EXPECT_EQ(Listed(card), (QList<int> {13960, 990702, 990703}));
}

TEST_F(ArCardTaxPotentialTest, ALandCardListsThePropertyRecordsOfThePremisesOnItsPlot)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TLArCardFrm card;
    client::TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(OpenLand(card, page, 1));
    card.show();
    ASSERT_TRUE(PageShown(card));
    card.ShowPage(QStringLiteral("NPTab"));
    ASSERT_NE(card.NalogFrm, nullptr);
    EXPECT_NE(dynamic_cast<client::leases::TArSpisFrm*>(card.NalogFrm), nullptr);
    // the shop premises 110 stand on plot 200; the record's subject is not the land tenant
    EXPECT_EQ(Listed(card), (QList<int> {13961}));
}

TEST_F(ArCardTaxPotentialTest, WithoutTheTaxPotentialTheCardsHaveNoSuchPage)
{
    Sql("update Const set Val = 'N' where WorkName = 'EnableNPForm'; select 1");
    client::TMain main(*FDM);
    MessageLog messages;
    {
        TArCardFrm card;
        client::TMainReestrPage* page = LeaseList(main, 1);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Open(card, page, 1));
        EXPECT_FALSE(PageShown(card));
    }
    TLArCardFrm land;
    client::TMainReestrPage* page = LandList(main, 700000001);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(OpenLand(land, page, 1));
    EXPECT_FALSE(PageShown(land));
    land.show();
    land.CreateNPTab();
    EXPECT_EQ(land.NalogFrm, nullptr);
}

// A tax-potential record's general page shows its kind of ownership and kind of right, each with its book; they are
// edited and saved with the record.
TEST_F(ArCardTaxPotentialTest, ARecordsGeneralPageShowsItsKindsOfOwnershipAndOfRightAndSavesThem)
{
    Sql("update Arenda set SpVidSob_ID = 1, SpHozVed_ID = 3 where ID = 13961; select 1");
    client::TMain main(*FDM);
    MessageLog messages;
    client::TMainReestrPage* page = RecordList(main, 13961);
    ASSERT_NE(page, nullptr);
    auto open = [&](TArCardFrm& ACard, int AMode) {
        return ACard.Init(page->CDS, page->CDS, 154, 13960, AMode, true, true, 0, 0, 0, false, false, nullptr, false);
    };
    {
        TArCardFrm card;
        ASSERT_TRUE(open(card, 1));
        card.show();
        ASSERT_TRUE(card.NPMainTab && card.npVidSobDBLEdit && card.npHozVedDBLEdit);
        EXPECT_TRUE(card.PageControl->isTabVisible(card.PageControl->indexOf(card.NPMainTab)));
        for (QWidget* editor : {static_cast<QWidget*>(card.npVidSobDBLEdit), static_cast<QWidget*>(card.npHozVedDBLEdit)})
            EXPECT_TRUE(card.NPMainTab->isAncestorOf(editor)) << editor->objectName().toStdString();
        EXPECT_EQ(card.npVidSobDBLEdit->EditValue().AsInteger(), 1);
        EXPECT_EQ(card.npHozVedDBLEdit->EditValue().AsInteger(), 3);
        EXPECT_TRUE(card.npVidSobDBLEdit->ReadOnly()) << "viewing";
        for (const char* action : {"actnpSprVidSob", "actnpSprHozVed"})
            EXPECT_NE(card.findChild<QAction*>(QString::fromLatin1(action)), nullptr) << action;
    }
    {
        TArCardFrm card;
        ASSERT_TRUE(open(card, 2));
        card.show();
        EXPECT_FALSE(card.npVidSobDBLEdit->ReadOnly());
        EXPECT_FALSE(card.npHozVedDBLEdit->ReadOnly());
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("SpVidSob_ID")).SetAsInteger(2);
        card.CDS->FieldByName(QStringLiteral("SpHozVed_ID")).SetAsInteger(1);
        card.Press(card.SaveBtn);
        EXPECT_FALSE(card.isVisible()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select SpVidSob_ID || '|' || SpHozVed_ID from Arenda where ID = 13961"), "2|1");
}
