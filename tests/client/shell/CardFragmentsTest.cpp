// The fragments a card places in its designed layout, over the real server and the demo database: the zone
// fragment of a land plot's card (the plot's place as its address has it now, the zone kept with OK reaching the
// plot's base rent rates), its refusal on a card that keeps no main address, and the object-type fragment of a
// property card telling that the register number has to follow the type's numbering code.
#include "AppartCardFixture.h"
#include "MainWindowFixture.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/FragmentForms.h"
#include "client/details/attributes/LNaznForm.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/objects/NReestrForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/OrmelCardForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::details::T_LNaznFrm;
using client::details::T_PomTypeFragmentFrm;
using client::details::T_ZonaFragmentFrm;
using client::details::T_ZonaFrm;
using client::objects::TLandCardFrm;

namespace {

class CardFragmentsTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
    }
    void TearDown() override
    {
        CancelPendingSteps();
        MainWindowBaseTest::TearDown();
    }
    // The land register of the main window on the plot AID.
    TMainReestrPage* LandList(TMain& AMain, int AID)
    {
        TMainReestrPage* page = AMain.Reestrs;
        QTreeWidgetItem* land = page ? page->FindNode(5) : nullptr;
        if (!land)
            return nullptr;
        page->InitReestrMenuNode(land);
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        return page;
    }
    // The form of the card's page AAlias, as the page's first showing makes it.
    template <typename TForm> static TForm* Page(ui::TOrmelCustomCardForm& ACard, const QString& AAlias)
    {
        auto* panel = ACard.findChild<ui::TOrmelDockPanel*>(AAlias + QStringLiteral("_DockPanel"));
        if (!panel)
            return nullptr;
        panel->Activate(true);
        QApplication::processEvents();
        return dynamic_cast<TForm*>(panel->EmbeddedForm());
    }
    static void ReadBook(const char* AName)
    {
        db::TDataSet& book = client::services::RefBookDataSet(QString::fromLatin1(AName));
        book.Close();
        book.Open();
    }
};

// The plot's address is given a settlement on its page and the zone button pressed: the zones' window proposes the
// settlement's zone (not the town's, which the record had), and the zone kept with "Выполнить" becomes the plot's
// zone and the base rent rate of its land use.
TEST_F(CardFragmentsTest, TheZoneButtonTakesThePlotsAddressAndTheZoneKeptReachesItsLandUses)
{
    Sql("insert into design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) values (990301, 20, 23, false),"
        " (990302, 20, 20, false);"
        " update design.DockLayouts set Layout = convert_to(replace(convert_from(Layout, 'UTF8'),"
        " E'      object Com_DockPanel: TOrmelDockPanel\\r\\n      end\\r\\n',"
        " E'      object Com_DockPanel: TOrmelDockPanel\\r\\n      end\\r\\n      object ZonaFragment_DockPanel: "
        "TOrmelDockPanel\\r\\n"
        "      end\\r\\n      object LNazn_DockPanel: TOrmelDockPanel\\r\\n      end\\r\\n'), 'UTF8') where ID = 6440;"
        " update Const set Val = 'Y' where WorkName = 'LZonaNaznK_Priority';"
        " update SpGorod set SpZona_ID = 1 where ID = 1; update SpNP set SpZona_ID = 2 where ID = 1;"
        " insert into LNazn (ID, Key_ID, SpLNazn_ID, SpLZNazn_ID, BegDat, Dolja_Up, Dolja_Down)"
        " values (990303, 203, 2, 2, '2020-01-01', 1, 1);"
        " select 1");
    client::services::ClearConstCache();
    ReadBook("SpGorodCDS");
    ReadBook("SpNpCDS");
    const double rate2 = std::stod(Sql("select coalesce(LGetZonaNaznVal(2, 2, now()::timestamp), -1)"));
    ASSERT_NE(Sql("select coalesce(LGetZonaNaznVal(1, 2, now()::timestamp), -1)"),
        Sql("select coalesce(LGetZonaNaznVal(2, 2, now()::timestamp), -1)"))
        << "the two zones give the use different rates";
    TMain main(*FDM);
    TMainReestrPage* page = LandList(main, 203);
    ASSERT_NE(page, nullptr);
    MessageLog messages;
    TLandCardFrm card;
    ASSERT_TRUE(card.Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, 2));
    card.show();
    QApplication::processEvents();
    auto* zone = Page<T_ZonaFragmentFrm>(card, QStringLiteral("ZonaFragment"));
    ASSERT_NE(zone, nullptr);
    auto* uses = Page<T_LNaznFrm>(card, QStringLiteral("LNazn"));
    ASSERT_NE(uses, nullptr);
    ASSERT_TRUE(card.CDS->FieldByName(QStringLiteral("SpNP_ID")).IsNull());

    // the main address gets its settlement on the addresses' page
    db::TDataSet* adr = card.DetailDataSet(QStringLiteral("Adr"));
    ASSERT_TRUE(adr && adr->Locate(QStringLiteral("SpAdrType_ID"), Variant(int32_t(0))));
    adr->Edit();
    adr->FieldByName(QStringLiteral("SpNP_ID")).SetAsInteger(1);
    adr->Post();

    bool seen = false;
    int proposed = 0, placeInWindow = 0;
    StepInModal<T_ZonaFrm>([&](T_ZonaFrm& w) {
        seen = true;
        placeInWindow = card.CDS->FieldByName(QStringLiteral("SpNP_ID")).AsInteger();
        w.AddBtnClick();
        db::TDataSet* rows = w.CDS_;
        proposed = rows->FieldByName(QStringLiteral("SpZona_ID")).AsInteger();
        rows->FieldByName(QStringLiteral("BegDat")).SetValue(Variant(TDateTime::EncodeDate(2024, 1, 1)));
        rows->Post();
        w.SaveExitBtn->click();
    });
    zone->ZonaBtn->click();
    ASSERT_TRUE(seen);
    EXPECT_EQ(placeInWindow, 1) << "the record's settlement is the address's before the window opens";
    EXPECT_EQ(proposed, 2) << "the settlement's zone is proposed";
    EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("SpZona_ID")).AsInteger(), 2);
    db::TDataSet* rows = card.DetailDataSet(QStringLiteral("LNazn"));
    ASSERT_TRUE(rows && rows->Locate(QStringLiteral("ID"), Variant(int32_t(990303))));
    EXPECT_NEAR(rows->FieldByName(QStringLiteral("LZNaznVal")).AsFloat(), rate2, 1e-6) << "the use's rate of the new zone";
    card.CancelUpdatesCDS();
}

// The premises card's type chosen from its book in the type fragment: where the register's number template uses
// the type's numbering code, a type of another code says that the number must follow and opens the numbers; a type
// of the code the card holds, or a template without the code, says nothing.
TEST_F(CardFragmentsTest, ATypeOfAnotherNumberingCodeAsksForANewRegisterNumberWhereTheTemplateUsesIt)
{
    Sql("update Const set Val = 'Y' where WorkName = 'AutoCreateNReestr';"
        " update SpReestrCategory set NTemplate = '[ТипОбъектаКН]-[Н(7)]' where ID = 1;"
        " update SpReestrCategoryBase set NTemplate = '[ТипОбъектаКН]-[Н(7)]' where ID = 1;"
        " update SpPomType set NCode = '2' where ID = 4;"
        " insert into design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) values (990311, 2, 37, true);"
        " insert into design.DockLayouts (ID, Reestr_ID, Layout, LayoutDef) select 990312, 2, l, l from (select convert_to("
        "E'object DockManager: TOrmelDockManager\\r\\n  ParentForm=AppartCardFrm\\r\\n  object MainTabDockSite: "
        "TOrmelDockSite\\r\\n"
        "    ParentForm=AppartCardFrm\\r\\n    object PomTypeFragment_DockPanel: TOrmelDockPanel\\r\\n    end\\r\\n  end\\r\\n"
        "end\\r\\n', 'UTF8') as l) s;"
        " select 1");
    client::services::ClearConstCache();
    ReadBook("SpPomTypeCDS");
    ASSERT_EQ(Sql("select SpPomType_ID from Appart where ID = 125"), "2");
    ASSERT_EQ(Sql("select count(*) > 0 from NReestr where Key_ID = 125"), "t");
    TMain main(*FDM);
    MessageLog messages; // also closes the change's document chooser on the way into editing
    std::unique_ptr<db::TDataSet> list;
    auto card = OpenAppartCard(125, 2, list);
    ASSERT_NE(card, nullptr);
    auto* type = Page<T_PomTypeFragmentFrm>(*card, QStringLiteral("PomTypeFragment"));
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->SprBtn->isEnabled());
    const QString told = QStringLiteral("Изменен код нумерации типа объекта!");
    struct TCase {
        const char* Template; // the register category's template; null: as it is
        int Type;
        bool Asks;
    };
    for (const TCase& c : {TCase {nullptr, 4, false}, TCase {nullptr, 1, true}, TCase {"[КЛит]-[Н(7)]", 3, false}}) {
        SCOPED_TRACE(c.Type);
        if (c.Template)
            Sql("update SpReestrCategory set NTemplate = '" + std::string(c.Template)
                + "' where ID = 1; update SpReestrCategoryBase set NTemplate = '" + c.Template + "' where ID = 1; select 1");
        messages.Texts.clear();
        bool numbers = false;
        StepInModal<client::refbooks::TSprFrm>([&](client::refbooks::TSprFrm& w) {
            if (!w.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(c.Type))) || !w.SelectRecord())
                w.close();
        });
        if (c.Asks)
            StepInModal<client::objects::T_NReestrFrm>([&](client::objects::T_NReestrFrm& f) {
                numbers = true;
                f.reject();
            });
        type->SprBtn->click();
        CancelPendingSteps();

        EXPECT_EQ(card->CDS->FieldByName(QStringLiteral("SpPomType_ID")).AsInteger(), c.Type);
        EXPECT_EQ(messages.Texts.join(QStringLiteral("\n")).contains(told), c.Asks)
            << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        EXPECT_EQ(numbers, c.Asks) << "the numbers' window opens for the change";
    }
    card->CancelUpdatesCDS();
}

} // namespace
