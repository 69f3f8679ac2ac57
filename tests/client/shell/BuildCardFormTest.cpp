// The building card over a real ormhost on the demo database: reached from the buildings list of the main
// menu with the building's premises; a changed year saved and read again; a new building's defaults and the
// refusal of a building without its main address; a year at the editor's minimum is none; linking and
// unlinking premises through the premises list; the chooser's address condition with a quote; the zone fragment's
// refusal of a building's card.
#include "client/objects/BuildCardForm.h"
#include "MainWindowFixture.h"
#include "client/details/attributes/FragmentForms.h"
#include "client/details/owners/OwnerKaznaForm.h"
#include "client/objects/AppartSpisForm.h"
#include "client/refbooks/BuildSpisForm.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QPushButton>
#include <QTimer>
#include <functional>

using namespace ormel;
using namespace ormel::client;
using namespace ormel::test;

namespace {

class BuildCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
    // Runs AOpen and does AWith on the first modal window of the class it shows, then closes it.
    template <typename TWindow> bool OnModal(const std::function<void()>& AOpen, const std::function<void(TWindow&)>& AWith)
    {
        bool seen = false;
        QTimer poll;
        poll.setInterval(50);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* w = dynamic_cast<TWindow*>(QApplication::activeModalWidget()); w && !seen) {
                seen = true;
                AWith(*w);
                if (w->isVisible())
                    w->close();
            }
        });
        poll.start();
        AOpen();
        poll.stop();
        return seen;
    }
    // The buildings list on one building, AWith done on it.
    void OnBuilding(int AID, const std::function<void(refbooks::TBuildSpisFrm&)>& AWith)
    {
        EXPECT_TRUE(OnModal<refbooks::TBuildSpisFrm>([&] { services::ShowBuildSpis(110, AID, false); }, AWith))
            << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    }
    int Count(const std::string& ASql) { return std::stoi(Sql(ASql)); }
};

} // namespace

TEST_F(BuildCardTest, TheMenusBuildingsListOpensTheCardOfADemoBuildingWithItsPremises)
{
    TMain main(*FDM);
    const int id = 100;
    const int premises = Count("select count(*) from Appart where Build_ID = 100 and coalesce(IsDel, 'N') <> 'Y'");
    ASSERT_GT(premises, 1);
    bool cardSeen = false;
    const bool listSeen
        = OnModal<refbooks::TBuildSpisFrm>([&] { main.findChild<QAction*>(QStringLiteral("BuildReestrN"))->trigger(); },
            [&](refbooks::TBuildSpisFrm& AList) {
                ASSERT_TRUE(AList.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(id))));
                cardSeen = OnModal<objects::TBuildCardFrm>([&] { AList.CardBtn->click(); },
                    [&](objects::TBuildCardFrm& ACard) {
                        EXPECT_EQ(ACard.windowTitle(), QStringLiteral("Карточка адресного объекта/здания"));
                        EXPECT_EQ(ACard.CDS->FieldByName(QStringLiteral("Build_Year")).AsInteger(), 1958);
                        EXPECT_FALSE(ACard.SaveBtn->isEnabled());
                        EXPECT_TRUE(ACard.EditBtn->isEnabled());
                        // the category's name and coefficient come with the row
                        EXPECT_EQ(ACard.CDS->FieldByName(QStringLiteral("KatBuild")).AsString(), QStringLiteral("Капитальные"));
                        // the main address is the demo's
                        EXPECT_NE(ACard.OsnAdr.ID, 0);
                        ACard.PageControl->setCurrentWidget(ACard.ObjTab);
                        ASSERT_NE(ACard.ObjFrm(), nullptr);
                        EXPECT_TRUE(ACard.ObjFrm()->ForBuild);
                        EXPECT_EQ(ACard.ObjFrm()->CDS->RecordCount(), premises);
                        EXPECT_EQ(ACard.ObjFrm()->AddBtn->text(), QStringLiteral("Включить"));
                        ACard.PageControl->setCurrentWidget(ACard.DocTab);
                        EXPECT_NE(ACard.TabForm(QStringLiteral("Docs")), nullptr);
                        ACard.PageControl->setCurrentWidget(ACard.KoefTab);
                        EXPECT_NE(ACard.TabForm(QStringLiteral("Koef")), nullptr);
                        EXPECT_FALSE(ACard.KoefPageControl->isTabVisible(ACard.KoefPageControl->indexOf(ACard.StatusTab)));
                        ACard.PageControl->setCurrentWidget(ACard.OwnersTab);
                        auto* owners = dynamic_cast<details::T_OwnerKaznaFrm*>(ACard.TabForm(QStringLiteral("Owners")));
                        ASSERT_NE(owners, nullptr);
                        // a building keeps no treasury mark; its encumbrances are offered, a plot's premises owners not
                        EXPECT_FALSE(owners->KaznaBtn->isVisibleTo(owners));
                        EXPECT_TRUE(owners->AutoBtn->isVisibleTo(owners));
                        EXPECT_FALSE(owners->NGetOwnersFromAppart->isVisible());
                        if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty()) {
                            ACard.PageControl->setCurrentWidget(ACard.ObjTab);
                            ACard.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/BuildCardFrm.png"));
                        }
                    });
            });
    EXPECT_TRUE(listSeen);
    EXPECT_TRUE(cardSeen) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
}

TEST_F(BuildCardTest, AChangedYearAndAreaAreSavedWithTheMainAddressAndFoundAgain)
{
    TMain main(*FDM);
    OnBuilding(101, [&](refbooks::TBuildSpisFrm& AList) {
        objects::TBuildCardFrm card;
        ASSERT_TRUE(card.Init(AList.CDS, 2, true));
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Изменение атрибутов адресного объекта/здания"));
        EXPECT_TRUE(card.SaveBtn->isEnabled());
        EXPECT_TRUE(card.actKatBuild->isEnabled());
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Build_Year")).SetValue(Variant(int32_t(1975)));
        card.CDS->FieldByName(QStringLiteral("Total_S")).SetValue(Variant(1490.5));
        EXPECT_TRUE(card.Save()) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
        // the row shows the main address's parts, not as a change of its own
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Dom")).AsString(), QStringLiteral("45"));
        EXPECT_FALSE(card.IsChangeCard());
    });
    EXPECT_EQ(Sql("select Build_Year || '/' || Total_S from Build where ID = 101"), "1975/1490.50");
    OnBuilding(101, [&](refbooks::TBuildSpisFrm& AList) {
        objects::TBuildCardFrm card;
        ASSERT_TRUE(card.Init(AList.CDS, 1, true));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Build_Year")).AsInteger(), 1975);
    });
}

TEST_F(BuildCardTest, ANewBuildingHasTheCurrentYearNoAreaAndIsRefusedWithoutItsMainAddress)
{
    TMain main(*FDM);
    const int before = Count("select count(*) from Build");
    OnBuilding(101, [&](refbooks::TBuildSpisFrm& AList) {
        objects::TBuildCardFrm card;
        ASSERT_TRUE(card.Init(AList.CDS, 3, true));
        EXPECT_EQ(card.windowTitle(), QStringLiteral("Добавление здания"));
        db::TDataSet& r = *card.CDS;
        EXPECT_GT(r.FieldByName(QStringLiteral("ID")).AsInteger(), 106);
        EXPECT_EQ(r.FieldByName(QStringLiteral("Build_Year")).AsInteger(), QDate::currentDate().year());
        EXPECT_EQ(r.FieldByName(QStringLiteral("Total_S")).AsFloat(), 0.0);
        EXPECT_EQ(r.FieldByName(QStringLiteral("K_Terr")).AsFloat(), 0.0);
        EXPECT_EQ(r.FieldByName(QStringLiteral("SpBase_ID")).AsInteger(), services::Services().UserBaseID);
        // a year left at the editor's minimum is no year
        r.FieldByName(QStringLiteral("Build_Year")).SetValue(Variant(int32_t(objects::TBuildCardFrm::kYearMin)));
        card.AnySpinEditOnExit();
        EXPECT_TRUE(r.FieldByName(QStringLiteral("Build_Year")).IsNull());
        r.FieldByName(QStringLiteral("Total_S")).SetValue(Variant(50.0));
        EXPECT_FALSE(card.Save());
        EXPECT_TRUE(Errors.contains(QStringLiteral("Обязательно должен быть указан ОСНОВНОЙ АДРЕС здания!")))
            << Errors.join(QLatin1Char('|')).toStdString();
        MessageLog discard; // "drop the changes?" answered yes
        card.CancelUpdatesCDS();
    });
    EXPECT_EQ(Count("select count(*) from Build"), before);
}

TEST_F(BuildCardTest, ThePremisesListLinksAPremisesOfTheSameAddressAndUnlinksIt)
{
    TMain main(*FDM);
    // the demo's boiler house (building 106, street 7, house "2") and its premises 127 (house "2а") not yet in it
    ASSERT_EQ(Sql("select coalesce(Build_ID, 0) from Appart where ID = 127"), "0");
    OnBuilding(106, [&](refbooks::TBuildSpisFrm& AList) {
        objects::TBuildCardFrm card;
        ASSERT_TRUE(card.Init(AList.CDS, 1, true));
        card.PageControl->setCurrentWidget(card.ObjTab);
        objects::TAppartSpisFrm* list = card.ObjFrm();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->CDS->RecordCount(), 0);
        int offered = -1;
        EXPECT_TRUE(OnModal<objects::TAppartSpisFrm>([&] { list->AddBtnClick(); },
            [&](objects::TAppartSpisFrm& AChooser) {
                offered = AChooser.CDS->RecordCount();
                ASSERT_TRUE(AChooser.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(127))));
                AChooser.OkBtn->click();
            }));
        // only the premises without a building at the building's street and house
        EXPECT_GE(offered, 1);
        EXPECT_EQ(list->CDS->RecordCount(), 1) << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Sql("select Build_ID from Appart where ID = 127"), "106");
        Answers = {1};
        list->AddAsBtnClick();
        EXPECT_EQ(Questions.value(0),
            QStringLiteral("Вы действительно хотите разорвать связь между данным адресным объектом/зданием и помещением?"));
        EXPECT_EQ(list->CDS->RecordCount(), 0);
    });
    EXPECT_EQ(Sql("select coalesce(Build_ID, 0) from Appart where ID = 127"), "0");
}

// An object taken out of the main object it was included in renews the main object's count of municipal objects
// in the register list, as the server counts them, and leaves the list with no change of its own to save.
TEST_F(BuildCardTest, AnObjectTakenOutOfItsMainObjectRenewsTheMainObjectsCount)
{
    // the boiler house 127 included in the premises 121, beside 121's part 129
    Sql("update Appart set Obj_ID = 121 where ID = 127; select 1");
    TMain main(*FDM);
    client::TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    page->InitReestrMenuNode(page->FindNode(2)); // "Нежилые помещения"
    ASSERT_NE(page->CDS, nullptr);
    db::TDataSet* owner = page->CDS;
    ASSERT_TRUE(owner->Locate(QStringLiteral("ID"), Variant(int32_t(121))));
    ASSERT_EQ(owner->FieldByName(QStringLiteral("CountActualObj")).AsInteger(), 2);
    auto included = services::GetNewReestrDataSet(2);
    objects::TAppartSpisFrm list;
    ASSERT_TRUE(list.Init(included.get(), services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")), 0, false, true,
        QStringLiteral("M.Obj_ID = 121"), QString(), false, nullptr, false, nullptr, true, owner, false));
    list.show();
    ASSERT_TRUE(list.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(127))));
    Answers = {1};
    list.AddAsBtnClick();
    const std::string left = Sql("select coalesce(Obj_ID, 0) from Appart where ID = 127");
    Sql("update Appart set Obj_ID = null where ID = 127; select 1");
    EXPECT_EQ(left, "0") << (Errors + Warnings).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(owner->FieldByName(QStringLiteral("ID")).AsInteger(), 121);
    EXPECT_EQ(owner->FieldByName(QStringLiteral("CountActualObj")).AsInteger(), 1) << "the part 129 is left";
    if (auto* cds = dynamic_cast<db::TClientDataSet*>(owner)) {
        EXPECT_EQ(cds->ChangeCount(), 0);
    }
}

TEST(BuildChooserCondition, TheStreetAndHouseAreBoundNeverWrittenIntoTheCondition)
{
    const struct {
        int Street;
        const char* Dom;
        const char* Pattern; // the bound house pattern; empty: no condition
    } cases[] = {
        {0, "12", ""},
        {7, "  ", ""},
        {7, "2", "2%"},
        {7, "7'А", "7'А%"},
        {7, "2'; delete from Adr; --", "2'; delete from Adr; --%"},
    };
    for (const auto& c : cases) {
        client::services::TSQLParams bound;
        const QString cond = objects::TAppartSpisFrm::OwnerAddressCondition(c.Street, QString::fromUtf8(c.Dom), bound);
        if (*c.Pattern == 0) {
            EXPECT_TRUE(cond.isEmpty()) << c.Dom;
            EXPECT_TRUE(bound.empty()) << c.Dom;
            continue;
        }
        EXPECT_TRUE(cond.contains(QStringLiteral("AdrM.SpStreet_ID = :OwnerStreetID And AdrM.Dom Like :OwnerDom")))
            << cond.toStdString();
        EXPECT_FALSE(cond.contains(QString::fromUtf8(c.Dom).trimmed())) << cond.toStdString();
        ASSERT_EQ(bound.size(), 2u);
        EXPECT_EQ(bound[0].first, QStringLiteral("OwnerStreetID"));
        EXPECT_EQ(bound[0].second.AsInteger(), c.Street);
        EXPECT_EQ(bound[1].first, QStringLiteral("OwnerDom"));
        EXPECT_EQ(bound[1].second.AsString(), QString::fromUtf8(c.Pattern));
    }
}

// The zone fragment needs the main-address record of a land plot's or property card: on a building's card its button
// is refused with the card's class, and nothing of the building changes.
TEST_F(BuildCardTest, TheZoneFragmentsButtonIsRefusedOnABuildingsCardWithItsClass)
{
    TMain main(*FDM);
    OnBuilding(101, [&](refbooks::TBuildSpisFrm& AList) {
        objects::TBuildCardFrm card;
        ASSERT_TRUE(card.Init(AList.CDS, 2, true));
        details::T_ZonaFragmentFrm zone;
        try {
            zone.Init(card, QStringLiteral("ZonaFragment"));
        } catch (const std::exception& e) {
            FAIL() << e.what();
        }
        QString refusal;
        try {
            zone.ZonaBtnClick();
        } catch (const EOrmelError& e) {
            refusal = QString::fromUtf8(e.what());
        }
        EXPECT_EQ(refusal, QStringLiteral("Не задана поддержка класса карточки \"TBuildCardFrm\""));
        EXPECT_FALSE(card.IsChangeCard());
    });
}
