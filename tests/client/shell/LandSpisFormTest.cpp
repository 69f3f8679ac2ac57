// The land plot register list over a real ormhost on the demo database: the menu's item opens it on its
// register's rows, and embedded in a plot's card under "LDoljaSpis" it shows the shares of that plot only,
// the plot's ID bound to the query, never written into it.
#include "client/objects/LandSpisForm.h"
#include "MainWindowFixture.h"
#include "client/objects/LandCardForm.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"

#include <QLabel>
#include <QPushButton>
#include <set>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

// Checks the land list form on its two routes: InitByContract with a register item and a data set
// the test supplies, and Init with a card and an alias, where the rows depend on the plot the
// card's source data set stands on. Each test builds TMain first, then puts the source data set on
// a row by Locate before a card is initialised from it. Expected values are fixed demo IDs: shares
// 260 and 261 belong to plot 200, share 262 to plot 204.
class LandSpisTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the hooks would go in over a half-prepared fixture.
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
};

std::set<int> IDs(db::TDataSet& ADataSet, const char* AField)
{
    // Being a set, the result hides repeated values: {200} for Obj_ID proves that no row belongs
    // to another plot, but not how many rows there are. The walk also moves the data set's cursor
    // to the end.
    std::set<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.insert(ADataSet.FieldByName(QString::fromLatin1(AField)).AsInteger());
    return r;
}

} // namespace

TEST_F(LandSpisTest, TheRegisterListShowsTheRowsOfItsItem)
{
    TMain main(*FDM); // the system queries come with the main window
    // Declared before the list, so it is destroyed after it; the list gets only the raw pointer.
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(3);
    objects::TLandSpisFrm list;
    const int item = services::GetReestrItemByWorkName(QStringLiteral("rLandDolja"))->ID;
    ASSERT_TRUE(list.InitByContract(item, 0, false, false, {}, {}, data.get()));
    EXPECT_EQ(list.windowTitle(), QStringLiteral("Реестр долей в земельных участках"));
    EXPECT_EQ(IDs(*list.CDS, "ID"), (std::set<int> {260, 261, 262}));
    // The set of IDs above would not reveal a row shown twice; the record count does.
    EXPECT_EQ(list.CDS->RecordCount(), std::stoi(Sql("select count(*) from Land where SpReestr_ID = 15")));
    EXPECT_TRUE(list.StatusCountPanel->text().contains(QStringLiteral("Записей: 3")))
        << list.StatusCountPanel->text().toStdString();
}

TEST_F(LandSpisTest, EmbeddedOnAPlotsCardItShowsOnlyTheSharesOfThatPlot)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    QTreeWidgetItem* land = page ? page->FindNode(5) : nullptr;
    ASSERT_NE(land, nullptr);
    page->InitReestrMenuNode(land);
    // The card reads its plot from the current row of this data set, so the row must be found
    // before card.Init.
    ASSERT_TRUE(page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(200))));
    objects::TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 1));
    ASSERT_TRUE(objects::TLandSpisFrm::FormAvailable(card, QStringLiteral("LDoljaSpis")));

    objects::TLandSpisFrm list;
    list.Init(card, QStringLiteral("LDoljaSpis"));
    ASSERT_NE(list.CDS, nullptr);
    ASSERT_TRUE(list.CDS->Active());
    EXPECT_EQ(IDs(*list.CDS, "Obj_ID"), std::set<int> {200});
    EXPECT_EQ(IDs(*list.CDS, "ID"), (std::set<int> {260, 261}));
    EXPECT_EQ(list.ParentCDSID, 200);
    EXPECT_TRUE(list.SubForm);
    EXPECT_TRUE(list.FilterBtn->isHidden());
    EXPECT_EQ(list.FilterSTR, QStringLiteral("Доли данного участка"));
    EXPECT_EQ(card.DetailDataSet(QStringLiteral("LDoljaSpis")), list.CDS);

    // the same card on another plot: the list follows it
    page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(204)));
    // Only the register's row has moved; the card is not initialised again. A second Init on the
    // same list must replace the parent ID 200 by 204 and the rows {260, 261} by {262}.
    list.Init(card, QStringLiteral("LDoljaSpis"));
    EXPECT_EQ(IDs(*list.CDS, "ID"), std::set<int> {262});
    EXPECT_EQ(list.ParentCDSID, 204);

    // the text names the plot only through its parameter; a foreign alias is refused
    objects::TLandSpisFrm::TEmbedding e;
    for (const char* alias : {"LDoljaSpis", "UrFizLandBal", "UrFizLandOwner", "UrFizLandAr"}) {
        // Fatal on failure, because e is reused between aliases and its text would otherwise come
        // from an earlier one.
        ASSERT_TRUE(objects::TLandSpisFrm::EmbeddingOf(QString::fromLatin1(alias), false, {}, e)) << alias;
        EXPECT_TRUE(e.WhereSQL.contains(QStringLiteral(":ParentCDSID"))) << alias;
    }
    EXPECT_FALSE(objects::TLandSpisFrm::EmbeddingOf(QStringLiteral("Adr"), false, {}, e));
    // A plain try block is used because the message is checked as well as the type; ADD_FAILURE is
    // reached only if Init returns normally.
    try {
        list.Init(card, QStringLiteral("Adr"));
        ADD_FAILURE() << "a foreign alias";
    } catch (const EOrmelError& err) {
        EXPECT_EQ(err.Message(), QStringLiteral("Неподдерживаемый псевдоним формы \"Adr\"!"));
    }
}

TEST_F(LandSpisTest, AShareHasNoListOfShares)
{
    TMain main(*FDM);
    std::unique_ptr<db::TDataSet> data = services::GetNewReestrDataSet(3);
    objects::TLandSpisFrm list;
    ASSERT_TRUE(list.InitByContract(
        services::GetReestrItemByWorkName(QStringLiteral("rLandDolja"))->ID, 0, false, false, {}, {}, data.get()));
    ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(260))));
    objects::TLandCardFrm card;
    ASSERT_TRUE(card.Init(list.CDS, nullptr, 0, false, 0, 0, 0, true, true, 0, 15, 1));
    // Plot 200 offers this same alias, so the answer depends on the card's record and not on the
    // alias alone.
    EXPECT_FALSE(objects::TLandSpisFrm::FormAvailable(card, QStringLiteral("LDoljaSpis")));
}
