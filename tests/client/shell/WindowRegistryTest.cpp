// The program's window registry: every window built registers itself with a matching contract, every
// contract the openers use has its window and entry registered by the program, and the first declared card
// opens from the main window's land register over the demo database.
#include "MainWindowFixture.h"
#include "client/forms/WindowRegistration.h"
#include "client/objects/CardForm.h"
#include "client/objects/LandCardForm.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

namespace ormel::test {
namespace {

using namespace ormel::client;

TEST(WindowRegistryTest, TheProgramsWindowsMatchTheirContracts)
{
    EXPECT_NO_THROW(forms::CheckWindowRegistrations());
    const auto& regs = forms::WindowRegistrations();
    EXPECT_TRUE(
        std::any_of(regs.begin(), regs.end(), [](const auto& r) { return r.ClassName == QLatin1String("TLandCardFrm"); }));
}

// Every row of the window table has its window, by class and entry: the start-up check finds none missing, and
// the registry serves each entry itself (a class's registration serves none of its other entries).
TEST(WindowRegistryTest, EveryContractHasItsRegisteredWindowAndEntry)
{
    const QStringList missing = forms::UnregisteredWindowContracts(forms::WindowRegistrations());
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
    QStringList unserved;
    for (const client::services::TWindowContract& c : client::services::WindowContracts())
        if (!client::services::IsServiceWindowRegistered(QString::fromLatin1(c.ClassName), QString::fromLatin1(c.Entry)))
            unserved << c.Title();
    EXPECT_TRUE(unserved.isEmpty()) << unserved.join(QStringLiteral(", ")).toStdString();
    // the card openers' entries of the object-tree card and of the plots' list, by name
    EXPECT_TRUE(client::services::IsServiceWindowRegistered(QStringLiteral("TCardFrm"), QStringLiteral("FirstInit")));
    EXPECT_TRUE(client::services::IsServiceWindowRegistered(QStringLiteral("TLandSpisFrm"), QStringLiteral("ByWorkName")));
    EXPECT_FALSE(client::services::IsServiceWindowRegistered(QStringLiteral("TCardFrm")));
    EXPECT_FALSE(client::services::IsServiceWindowRegistered(QStringLiteral("TLandSpisFrm"), QStringLiteral("NoSuchEntry")));
}

class LandCardTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        if (HasFatalFailure())
            return;
        InstallWindowHooks();
    }
    // Runs AWith on the land plot card of the object-tree card the next action shows modally, then closes it.
    void OnCard(std::function<void(objects::TCardFrm&, objects::TLandCardFrm&)> AWith)
    {
        auto* timer = new QTimer;
        timer->setInterval(20);
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, tries, AWith] {
            auto* tree = dynamic_cast<objects::TCardFrm*>(QApplication::activeModalWidget());
            if (tree || ++*tries > 500) {
                timer->stop();
                timer->deleteLater();
                if (tree && tree->LCardFrm) {
                    AWith(*tree, *tree->LCardFrm);
                    tree->reject();
                } else if (tree) {
                    ADD_FAILURE() << "no land plot card in the object-tree card";
                    tree->reject();
                }
            }
        });
        timer->start();
    }
};

TEST_F(LandCardTest, TheLandRegisterOpensTheDeclaredLandPlotCard)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* land = page->FindNode(5);
    ASSERT_NE(land, nullptr);
    page->InitReestrMenuNode(land);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_GT(page->CDS->RecordCount(), 0);
    page->CDS->First();
    const int id = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    const QString state = QString::fromStdString(PgValue(
        Db().get(), "select s.Name from Land l join SpState s on s.ID = l.SpState_ID where l.ID = " + std::to_string(id)));
    bool seen = false;
    OnCard([&](objects::TCardFrm& ATree, objects::TLandCardFrm& ACard) {
        seen = true;
        EXPECT_EQ(ACard.Mode(), 1);
        EXPECT_EQ(ACard.windowTitle(), QStringLiteral("Карточка Земельного участка"));
        EXPECT_EQ(ACard.KodDBEdit->Field()->AsInteger(), id);
        if (const QByteArray dir = qgetenv("ORMEL_DIALOG_SCREENSHOTS"); !dir.isEmpty())
            ATree.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/CardFrm-land.png"));
        EXPECT_FALSE(ACard.ComponentEditable(QStringLiteral("NKarDBEdit")));
        EXPECT_TRUE(ACard.EditBtn->isEnabled()); // the administrator may edit
        // a look-up shows the name of its key from its reference book, also after the card bound its dataset
        auto* stateList = qobject_cast<QComboBox*>(ACard.StateDBLEdit->InnerWidget());
        ASSERT_NE(stateList, nullptr);
        EXPECT_FALSE(state.isEmpty());
        EXPECT_EQ(stateList->currentText(), state);
        // the register dates are days: a date column of the database is a timestamp, its editor shows no time
        EXPECT_FALSE(ACard.BegDatDBEdit->Field()->IsNull());
        auto* begLine = qobject_cast<QLineEdit*>(ACard.BegDatDBEdit->InnerWidget());
        ASSERT_NE(begLine, nullptr);
        EXPECT_FALSE(begLine->text().isEmpty());
        EXPECT_FALSE(begLine->text().contains(QLatin1Char(':'))) << begLine->text().toStdString();
        // the card is the owning window of the land rules while it is open
        EXPECT_EQ(Svc().Windows().Find(QStringLiteral("Tek_LandCardFrm")), &ACard);
        // the card edits the row of the tree's dataset, the tree card's buttons serve it
        EXPECT_EQ(Svc().Windows().Find(QStringLiteral("Tek_LandCardFrm"))->DataSet(QStringLiteral("CDS")), ATree.TreeCDS);
        EXPECT_EQ(Svc().Windows().Find(QStringLiteral("Tek_CardFrm")), &ATree);
        ATree.EditBtnClick();
        EXPECT_EQ(ATree.Mode(), 2);
        EXPECT_EQ(ACard.Mode(), 2);
        EXPECT_EQ(ACard.windowTitle(), QStringLiteral("Изменение атрибутов Земельного участка"));
        EXPECT_TRUE(ACard.ComponentEditable(QStringLiteral("NKarDBEdit")));
        EXPECT_TRUE(ACard.ComponentEditable(QStringLiteral("StateDBLEdit")));
        EXPECT_FALSE(ACard.ComponentEditable(QStringLiteral("KodDBEdit")));
        EXPECT_TRUE(ATree.SaveBtn->isEnabled());
        EXPECT_FALSE(ATree.EditBtn->isEnabled());
        if (ATree.TreeCDS->State() == db::dsEdit)
            ATree.TreeCDS->Cancel();
    });
    page->ActionCard->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(Svc().Windows().Find(QStringLiteral("Tek_LandCardFrm")), nullptr); // gone with the card
}

// The user's additional tab of the land register, with a detail form docked on it, closed with its close
// button: the card no longer lists the form that went with the tab, and goes on working.
TEST_F(LandCardTest, ADesignTabClosedWithItsButtonLeavesACardThatStillWorks)
{
    TMain main(*FDM);
    TMainReestrPage* page = main.Reestrs;
    ASSERT_NE(page, nullptr);
    QTreeWidgetItem* land = page->FindNode(5);
    ASSERT_NE(land, nullptr);
    page->InitReestrMenuNode(land);
    ASSERT_NE(page->CDS, nullptr);
    ASSERT_GT(page->CDS->RecordCount(), 0);
    page->CDS->First();
    const int id = page->CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    {
        PgConn c = Db();
        PgExec(c.get(),
            "insert into design.PageLayouts (ID, Reestr_ID, PageControlName, PageAlias, PageTitle, PageIndex)"
            " select 9901, SpReestr_ID, 'PageControl', 'Photos', 'Фото', 1 from Land where ID = "
                + std::to_string(id));
    }
    struct TNotes : ui::TOrmelForm, ui::IOrmelDetailForm {
        using ui::TOrmelForm::TOrmelForm;
        void Init(ui::TOrmelCustomCardForm&, const QString&) override { }
    };
    bool seen = false;
    OnCard([&](objects::TCardFrm& ATree, objects::TLandCardFrm& ACard) {
        seen = true;
        // the card's own docking manager, on the card
        ASSERT_NE(ACard.CardDockManager(), nullptr);
        EXPECT_EQ(ACard.CardDockManager()->ParentForm(), &ACard);
        ASSERT_NE(ACard.PageControl, nullptr);
        ASSERT_EQ(ACard.PageControl->DesignPages().size(), 1u); // the stored tab of the register
        ui::TOrmelDesignTabSheet* tab = ACard.PageControl->DesignPages()[0];
        EXPECT_EQ(tab->Alias(), QStringLiteral("Photos"));
        EXPECT_EQ(ACard.PageControl->tabText(ACard.PageControl->indexOf(tab)), QStringLiteral("Фото"));
        const size_t before = ACard.DetailForms().size();
        auto* panel = new ui::TOrmelDockPanel(tab->InnerDockSite());
        panel->SetName(QStringLiteral("Notes_DockPanel"));
        auto* notes = new TNotes;
        panel->DockFormIntoPanel(*notes);
        ACard.AddDetailForm(std::shared_ptr<ui::IOrmelDetailForm>(std::shared_ptr<void>(), notes), QStringLiteral("Notes"));
        ASSERT_EQ(ACard.DetailForms().size(), before + 1);
        ACard.InitDesignPageControls(); // the close buttons of the design
        emit ACard.PageControl->tabCloseRequested(ACard.PageControl->indexOf(tab));
        EXPECT_TRUE(ACard.PageControl->DesignPages().empty() || ACard.PageControl->DesignPages()[0]->NeedCustomization());
        EXPECT_EQ(ACard.DetailForms().size(), before);
        for (const auto& d : ACard.DetailForms())
            EXPECT_NE(d->Alias(), QStringLiteral("Notes"));
        // the card goes on: its record, editing and its detail forms
        EXPECT_EQ(ACard.KodDBEdit->Field()->AsInteger(), id);
        ATree.EditBtnClick(); // editing goes through the object card that holds the land card
        EXPECT_EQ(ACard.Mode(), 2);
        EXPECT_TRUE(ACard.ComponentEditable(QStringLiteral("NKarDBEdit")));
        ACard.InitDetailForms(true); // the card walks its detail forms: none is the deleted one
        if (page->CDS->State() == db::dsEdit)
            page->CDS->Cancel();
    });
    page->ActionCard->trigger();
    PgConn c = Db();
    PgExec(c.get(), "delete from design.PageLayouts where ID = 9901");
    EXPECT_TRUE(seen);
}

TEST(LandCardCaption, ByRegister)
{
    EXPECT_EQ(objects::TLandCardFrm::ObjectName(15), QStringLiteral("Долей ЗУ"));
    EXPECT_EQ(objects::TLandCardFrm::ObjectName(20), QStringLiteral("Земельного участка"));
    EXPECT_EQ(objects::TLandCardFrm::ObjectName(82), QStringLiteral("Земельного участка, доли"));
    EXPECT_EQ(objects::TLandCardFrm::ObjectName(110), QStringLiteral("объекта учета"));
}

} // namespace
} // namespace ormel::test
