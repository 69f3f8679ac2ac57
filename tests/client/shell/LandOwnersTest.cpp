// A right holder's own record over a real ormhost on the demo database, reached as a clerk reaches it: the
// land register, the plot's card, its right holders' page and "Собственник". The plot 203 is owned in halves;
// the first owner keeps its own coefficient, land-use purpose, planned payment and encumbrance.
#include "MainWindowFixture.h"
#include "client/details/attributes/AttributeForms.h"
#include "client/details/attributes/LNaznForm.h"
#include "client/details/costs/KoefForm.h"
#include "client/details/owners/OwnerDetailForm.h"
#include "client/details/owners/OwnerKaznaForm.h"
#include "client/details/records/RecordDialogs.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/_AuctionForm.h"
#include "client/objects/LandCardForm.h"
#include "client/refbooks/SprForm.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/SystemConsts.h"
#include "client/services/data/ObjectRecords.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::details::T_OwnerDetailFrm;
using client::details::T_OwnerKaznaFrm;
using client::details::TCreateFrm;
using client::objects::TLandCardFrm;

// Opens a plot's card through the register and holds what the tests change outside the database,
// the message hook and the treasury's code, so that both can be put back.
class LandOwnersTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // An ASSERT failing in the base SetUp does not stop this body, and the main window must
        // not be built on a fixture that did not finish.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        // The previous hook is kept because the new one captures this fixture and must not outlive
        // it; TearDown puts the old one back.
        FShown = client::DSMessageProc;
        client::DSMessageProc = [this](client::TDSMessageKind, const QString& AText) { Rules << AText; };
        FMain = std::make_unique<TMain>(*FDM);
        FTreasury = client::services::SystemConsts().Kazna_ID;
    }
    void TearDown() override
    {
        client::services::SystemConsts().Kazna_ID = FTreasury;
        // The card goes before the main window because it was initialised with the rows of that
        // window's register page.
        FCard.reset();
        FMain.reset();
        // Restored after the card and the main window are gone, so a text raised while they close
        // still lands in Rules.
        client::DSMessageProc = FShown;
        MainWindowBaseTest::TearDown();
    }
    // The plot's card from the land register, on its right holders' page.
    T_OwnerKaznaFrm* OwnersOfPlot(int AID, int AMode)
    {
        // Destroying the earlier card also invalidates the owners form returned for it, which is
        // why the tests assign the pointer anew after each reopening.
        FCard.reset();
        TMainReestrPage* page = FMain->Reestrs;
        QTreeWidgetItem* land = page ? page->FindNode(5) : nullptr;
        if (!land)
            return nullptr;
        page->InitReestrMenuNode(land);
        // The card is handed the register's rows and no plot ID, so the cursor has to stand on the
        // plot before Init.
        if (!page->CDS || !page->CDS->Locate(QStringLiteral("ID"), Variant(int32_t(AID))))
            return nullptr;
        FCard = std::make_unique<TLandCardFrm>();
        // AMode is 2 where the tests edit and 1 where they only view. A failed Init ends in null
        // like the other early returns, so callers assert the result before using it.
        if (!FCard->Init(page->CDS, nullptr, 0, false, 0, 0, 0, true, true, 5, 20, AMode))
            return nullptr;
        FCard->show();
        QApplication::processEvents();
        auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(*FCard, QStringLiteral("Owners_DockPanel"));
        if (!panel)
            return nullptr;
        // Climbs from the panel to the nearest tab widget and brings forward the tab that is the
        // panel or contains it. The search stops at that first tab widget, so outer ones keep
        // their current page.
        for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel))
                        tabs->setCurrentIndex(i);
                break;
            }
        // Lets the events caused by the tab change run before the embedded form is asked for.
        QApplication::processEvents();
        // The cast gives null both when nothing is embedded and when the form is of another type.
        return dynamic_cast<T_OwnerKaznaFrm*>(panel->EmbeddedForm());
    }
    // The code is kept twice, in the client's constants in memory and in the Const table that the
    // server reads; changing one alone would leave the two sides with different treasuries. The
    // closing "select 1" gives Sql a row to return.
    void TreasuryIs(int ASubject)
    {
        client::services::SystemConsts().Kazna_ID = ASubject;
        Sql("update Const set Val = '" + std::to_string(ASubject) + "' where WorkName = 'Kazna_ID'; select 1");
    }
    // Missing rows count as not found, so a test stops at its ASSERT instead of dereferencing
    // null. Moving the cursor is followed by CanEdit in the tests, which brings the buttons in
    // line with the new row.
    static bool Locate(db::TDataSet* ARows, int AID)
    {
        return ARows && ARows->Locate(QStringLiteral("ID"), Variant(int32_t(AID)));
    }
    // Texts passed to the DSMessageProc hook; the tests join them with the message boxes' texts,
    // since a refusal may come by either way.
    QStringList Rules;
    client::TDSMessageProc FShown;
    std::unique_ptr<TMain> FMain;
    std::unique_ptr<TLandCardFrm> FCard;
    int FTreasury = -1;
};

// The owner's record shows its own tax data on its tabs; the note and the planned sum changed there are saved
// with the card and found again; "  Отменить" takes back what the window changed.
TEST_F(LandOwnersTest, AnOwnersRecordShowsItsOwnDataAndWhatItChangesIsSavedWithThePlot)
{
    MessageLog messages;
    T_OwnerKaznaFrm* owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr) << "the plot's card shows its right holders";
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    // The buttons depend on the current row: the same call enables OwnerBtn on owner 8400 and
    // disables it on land user 26 below.
    owners->CanEdit(false);
    EXPECT_TRUE(owners->OwnerBtn->isEnabled()) << "an owner's row";
    EXPECT_TRUE(owners->AddOwnerBtn->isEnabled());
    ASSERT_TRUE(Locate(owners->CDS_, 26));
    owners->CanEdit(false);
    EXPECT_FALSE(owners->OwnerBtn->isEnabled()) << "a land user is no owner";

    // cancelled: the note typed goes back
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    owners->CanEdit(false);
    // The step is set up before the click because the click opens a modal window and does not
    // return until that window closes.
    StepInModal<T_OwnerDetailFrm>([](T_OwnerDetailFrm& AWindow) {
        AWindow.CDS_->Edit();
        AWindow.CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("не сохранять"));
        // The note is still in an unposted edit when the window is left, so leaving must discard a
        // pending edit as well.
        AWindow.ExitBtn->click();
    });
    owners->OwnerBtn->click();
    EXPECT_EQ(owners->CDS_->FieldByName(QStringLiteral("Prim")).AsString(), QStringLiteral("Выписка ЕГРН от 15.04.2019"));

    // Values are copied out of the window because it is available just inside the step, while the
    // comparisons come after the click. The -1 defaults keep a step that did not run from looking
    // like empty data.
    struct {
        QString Caption, Holder;
        int Koef = -1, Uses = -1, Sums = -1, Servitudes = -1;
        bool Saved = false;
    } seen;
    StepInModal<T_OwnerDetailFrm>([&](T_OwnerDetailFrm& AWindow) {
        seen.Caption = AWindow.windowTitle();
        seen.Holder = AWindow.CDS_->FieldByName(QStringLiteral("OwnerName")).AsString();
        // The four detail sets are counted before anything is changed; one row in each is what the
        // demo gives owner 8400.
        seen.Koef = AWindow._KCDS->RecordCount();
        seen.Uses = AWindow._LNaznCDS->RecordCount();
        seen.Sums = AWindow._ArSumCDS->RecordCount();
        seen.Servitudes = AWindow._ServitudeCDS->RecordCount();
        EXPECT_TRUE(AWindow.PageControl->isTabVisible(AWindow.PageControl->indexOf(AWindow.KoefTab)));
        EXPECT_FALSE(AWindow.PageControl->isTabVisible(AWindow.PageControl->indexOf(AWindow.DocTab)));
        EXPECT_FALSE(AWindow.OwnerIDDBEdit->ReadOnly());
        EXPECT_TRUE(AWindow.SaveExitBtn->isEnabled());
        AWindow.CDS_->Edit();
        AWindow.CDS_->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Сверено с выпиской 2025"));
        AWindow.PageControl->setCurrentWidget(AWindow.ArSumTab);
        // Neither this edit nor the note's is posted by the test, so confirming the window has to
        // take in pending edits from both row sets.
        AWindow._ArSumCDS->Edit();
        AWindow._ArSumCDS->FieldByName(QStringLiteral("ArSum")).SetAsFloat(1560);
        AWindow._ArSumCDS->FieldByName(QStringLiteral("ArLgotSum")).SetAsFloat(1560);
        AWindow.SaveExitBtn->click();
        // Read while the window still exists; Accepted shows that the confirmation passed its
        // checks and did not merely close the window.
        seen.Saved = AWindow.result() == QDialog::Accepted;
    });
    owners->OwnerBtn->click();
    EXPECT_EQ(seen.Caption, QStringLiteral("Собственник"));
    EXPECT_EQ(seen.Holder, QStringLiteral("Брагин Кирилл Львович"));
    EXPECT_EQ(seen.Koef, 1);
    EXPECT_EQ(seen.Uses, 1);
    EXPECT_EQ(seen.Sums, 1);
    EXPECT_EQ(seen.Servitudes, 1);
    ASSERT_TRUE(seen.Saved) << Rules.join(" / ").toStdString() << messages.Texts.join(" / ").toStdString();
    // Confirming the owner's window hands the changes to the card; this press writes them to the
    // database. The card closing afterwards is the sign that the save went through.
    FCard->Press(FCard->SaveBtn);
    EXPECT_FALSE(FCard->isVisible()) << messages.Texts.join(" / ").toStdString() << Rules.join(" / ").toStdString();
    EXPECT_EQ(Sql("select o.Prim || '|' || s.ArSum from Owners o join LArSum s on s.Owners_ID = o.ID where o.ID = 8400"),
        "Сверено с выпиской 2025|1560.00");

    // The plot is opened afresh in viewing mode, so what is read next comes from the saved data
    // and not from the earlier card's rows.
    owners = OwnersOfPlot(203, 1);
    ASSERT_NE(owners, nullptr);
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    owners->CanEdit(false);
    // viewing, the record opens from its button while nothing may be added or taken away
    EXPECT_TRUE(owners->OwnerBtn->isVisibleTo(FCard.get()));
    EXPECT_TRUE(owners->OwnerBtn->isEnabled());
    EXPECT_FALSE(owners->AddBtn->isEnabled());
    EXPECT_FALSE(owners->AddOwnerBtn->isEnabled());
    EXPECT_FALSE(owners->DelBtn->isEnabled());
    StepInModal<T_OwnerDetailFrm>([&](T_OwnerDetailFrm& AWindow) {
        // Holder is reused here to carry the note, not the holder's name.
        seen.Holder = AWindow.CDS_->FieldByName(QStringLiteral("Prim")).AsString();
        // viewed: nothing to change, nothing to confirm
        EXPECT_FALSE(AWindow.SaveExitBtn->isEnabled());
        // The list in braces needs one element type, so VidSobDBLEdit, which is declared with a
        // different class, is cast to the common editor type.
        for (ui::TOrmelDataEditor* e : {AWindow.OwnerIDDBEdit, AWindow.BegDatDBEdit, AWindow.EndDatDBEdit, AWindow.PrimDBEdit,
                 AWindow.DoljaUPDbEdit, AWindow.DoljaDownDBEdit, static_cast<ui::TOrmelDataEditor*>(AWindow.VidSobDBLEdit)})
            EXPECT_TRUE(e->ReadOnly()) << e->objectName().toStdString();
        EXPECT_TRUE(AWindow.DocInEdit->ReadOnly());
        AWindow.ExitBtn->click();
    });
    owners->OwnerBtn->click();
    EXPECT_EQ(seen.Holder, QStringLiteral("Сверено с выпиской 2025"));
}

// A share the shares of the other owners leave no room for is refused when the window is confirmed: the window
// stays open, and cancelled it leaves the rows and the database as they were.
TEST_F(LandOwnersTest, AShareOverTheWholeIsRefusedAndTheDatabaseKeepsTheRows)
{
    MessageLog messages;
    T_OwnerKaznaFrm* owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr);
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    owners->CanEdit(false);
    bool stayed = false;
    StepInModal<T_OwnerDetailFrm>([&](T_OwnerDetailFrm& AWindow) {
        AWindow.CDS_->Edit();
        // 3/4 for this owner beside the other owner's 1/2 makes 5/4 of the plot, which is over the
        // whole.
        AWindow.CDS_->FieldByName(QStringLiteral("Dolja_Up")).SetAsFloat(3);
        AWindow.CDS_->FieldByName(QStringLiteral("Dolja_Down")).SetAsFloat(4);
        // The handler is called directly, not through a click, so an exception used to refuse the
        // share arrives here instead of passing through Qt's signal code. A refusal without an
        // exception is accepted too; the checks that follow decide.
        try {
            AWindow.SaveExitBtnClick();
        } catch (const std::exception&) {
        }
        // Both halves are needed: the window must still be open and must not have been accepted.
        stayed = AWindow.isVisible() && AWindow.result() != QDialog::Accepted;
        // The refused window is still modal, so it has to be closed here for the outer click to
        // return.
        AWindow.ExitBtn->click();
    });
    owners->OwnerBtn->click();
    EXPECT_TRUE(stayed);
    const QString all = (Rules + messages.Texts).join(QStringLiteral(" / "));
    EXPECT_TRUE(all.contains(QStringLiteral("Суммарная доля собственников превышает 100%!"))) << all.toStdString();
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    EXPECT_EQ(owners->CDS_->FieldByName(QStringLiteral("Dolja_Down")).AsInteger(), 2) << "back as it was";
    // Saving after the cancelled window shows that no trace of 3/4 remained in the card's pending
    // changes: both owners are read back as 1/2, written with the columns' four decimals.
    FCard->Press(FCard->SaveBtn);
    EXPECT_EQ(Sql("select string_agg(Dolja_Up || '/' || Dolja_Down, ',' order by ID) from Owners where ID in (8400, 8401)"),
        "1.0000/2.0000,1.0000/2.0000");
}

// "Добавить собственника" adds an owner's row of the whole; its subject typed in the record is saved with it. The
// treasury's code is refused there and the field keeps its subject; on the treasury row only the note is free.
TEST_F(LandOwnersTest, ANewOwnerIsAddedThroughItsRecordAndTheTreasuryStaysWithItsMaster)
{
    MessageLog messages;
    // The rows that refer to the owners by Owners_ID go first, the owners last. Both halves have
    // to go because the new owner takes 1/1, which would exceed the whole beside them.
    Sql("delete from Servitude where Owners_ID in (8400, 8401); delete from LArSum where Owners_ID in (8400, 8401);"
        " delete from LNazn where Owners_ID in (8400, 8401); delete from LKoef where Owners_ID in (8400, 8401);"
        " delete from Owners where ID in (8400, 8401); select 1");
    // the demo's municipal holder stands for the treasury, for the client and the server alike
    const int treasury = 304;
    // Set before the card opens, so that the card and the owner's window meet the treasury's code
    // from the start.
    TreasuryIs(treasury);
    T_OwnerKaznaFrm* owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr);
    struct {
        QString Type, Share, KeptCode, Refusal;
    } seen;
    StepInModal<T_OwnerDetailFrm>([&](T_OwnerDetailFrm& AWindow) {
        db::TDataSet* r = AWindow.CDS_;
        seen.Type = r->FieldByName(QStringLiteral("SpOwnerType_ID")).AsString();
        seen.Share = r->FieldByName(QStringLiteral("Dolja_Up")).AsString() + QLatin1Char('/')
            + r->FieldByName(QStringLiteral("Dolja_Down")).AsString();
        // Stands for typing the code into the field: 311 is taken and becomes the subject that the
        // refused treasury code must leave in place.
        AWindow.OwnerIDDBEditPropertiesValidate(QStringLiteral("311"));
        // Cleared so that the first text found afterwards belongs to the treasury's refusal.
        messages.Texts.clear();
        AWindow.OwnerIDDBEditPropertiesValidate(QString::number(treasury));
        // value(0) gives an empty string when there was no message, so a missing refusal shows up
        // as a failed comparison and not as an index out of range.
        seen.Refusal = messages.Texts.value(0);
        seen.KeptCode = r->FieldByName(QStringLiteral("SpOwner_ID")).AsString();
        r->FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::EncodeDate(2024, 3, 1));
        AWindow.SaveExitBtn->click();
    });
    owners->AddOwnerBtn->click();
    EXPECT_EQ(seen.Type, QStringLiteral("3"));
    EXPECT_EQ(seen.Share, QStringLiteral("1/1"));
    EXPECT_EQ(seen.KeptCode, QStringLiteral("311")) << "the refused code leaves the subject";
    EXPECT_EQ(seen.Refusal,
        QStringLiteral("Движение  объектов в казне производится с помощью соответствующего мастера (см. кнопку \"КАЗНА\") в "
                       "нижней части экранной формы"));
    FCard->Press(FCard->SaveBtn);
    EXPECT_FALSE(FCard->isVisible()) << messages.Texts.join(" / ").toStdString() << Rules.join(" / ").toStdString();
    // The filter on type 3 leaves the plot's other holders, such as the land user, out of the
    // result; with the two old owners deleted, the new row is what remains.
    EXPECT_EQ(Sql("select string_agg(SpOwner_ID || '|' || SpOwnerType_ID || '|' || BegDat::date, ',') from Owners"
                  " where Key_ID = 203 and SpOwnerType_ID = 3"),
        "311|3|2024-03-01");

    // the treasury's row: the note only
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9975, 203, " + std::to_string(treasury)
        + ", 1, '2024-01-01'); select 1");
    // The treasury's row was inserted straight into the database, so the card is opened again to
    // load it.
    owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr);
    ASSERT_TRUE(Locate(owners->CDS_, 9975));
    // The window is initialised but not run, which is enough to check what it locks. It works on
    // the row sets of the owners form, so the card must stay open while it lives; as a local it
    // goes before TearDown resets the card.
    T_OwnerDetailFrm window;
    ASSERT_TRUE(window.Init(
        owners->CDS, owners->CDS_, owners->DocsCDS, owners->OwnersDocsLinkCDS, owners->OwnersDocsOutLinkCDS, 2, false))
        << messages.Texts.join(" / ").toStdString();
    EXPECT_TRUE(window.OwnerIDDBEdit->ReadOnly());
    EXPECT_TRUE(window.BegDatDBEdit->ReadOnly());
    EXPECT_TRUE(window.DoljaUPDbEdit->ReadOnly());
    EXPECT_FALSE(window.actSprOwner->isEnabled());
    EXPECT_FALSE(window.PrimDBEdit->ReadOnly());
    // Confirming stays possible because the note can still be changed.
    EXPECT_TRUE(window.SaveExitBtn->isEnabled());
}

// "Проводки" of the treasury period: a card with unsaved changes asks first; "Отмена" opens nothing,
// "Продолжить без сохранения" opens the entries of the object and the period without saving, "Да" saves the plot
// before they open.
TEST_F(LandOwnersTest, ThePostingsOfATreasuryPeriodAskToSaveTheCardFirst)
{
    MessageLog messages;
    CardCalls calls;
    // A recording window stands in for the real entries window, so the test can see whether it was
    // opened and with what arguments. The factory holds a reference to calls, a local of this
    // test.
    client::services::RegisterServiceWindow(QStringLiteral("T_buhTransFrm"),
        [&calls] { return std::make_unique<StandInCard>(calls, QStringLiteral("T_buhTransFrm")); });
    const int treasury = 304;
    TreasuryIs(treasury);
    Sql("insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat) values (9976, 203, " + std::to_string(treasury)
        + ", 1, '2024-01-01'); select 1");
    T_OwnerKaznaFrm* owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr);
    ASSERT_TRUE(Locate(owners->CDS_, 9976));
    owners->CanEdit(false);
    // Called as opening the menu would, before the actions are looked through, so they match the
    // treasury row just selected.
    owners->OperationPopupMenuPopup();
    QAction* postings = nullptr;
    // The action is found by its object name, which leaves the caption to be checked separately.
    for (QAction* a : owners->OperationActions)
        if (a->objectName() == QLatin1String("NKaznaBuhTrans"))
            postings = a;
    ASSERT_NE(postings, nullptr);
    EXPECT_EQ(postings->text(), QStringLiteral("Проводки"));

    // Left unposted on purpose: this is the unsaved change that the question is about.
    FCard->CDS->Edit();
    FCard->CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("Включен в казну"));
    const QString question = QStringLiteral(
        "В карточке обнаружены несохраненные изменения. \r\nПроводки по несохраненным изменениям отображены не будут.\r\n"
        "Для корректного отображения журнала рекомендуем сохранить изменения в карточке.\r\n\r\nСохранить изменения?");
    // The number picks the reply: 3 is "Отмена", 2 is "Продолжить без сохранения", 1 is "Да". The
    // order matters, since the first two leave the change pending for the next try, while "Да"
    // saves it.
    Answers = {3};
    owners->BuhTransExecute();
    EXPECT_EQ(Questions, QStringList {question});
    EXPECT_TRUE(calls.Calls.empty()) << "\"Отмена\" opens nothing";
    Answers = {2};
    owners->BuhTransExecute();
    // One call after two tries: the cancelled one added nothing, the second opened the entries.
    ASSERT_EQ(calls.Calls.size(), 1u);
    ASSERT_GE(calls.Calls[0].Args.size(), 2u);
    EXPECT_EQ(calls.Calls[0].Args.at(0).AsInteger(), 9976) << "the treasury period";
    EXPECT_EQ(calls.Calls[0].Args.at(1).AsInteger(), 203) << "the object";
    // Compares for inequality, because the demo's own note does not matter here; coalesce covers a
    // plot with no note at all.
    EXPECT_EQ(Sql("select coalesce(Prim, '-') from Land where ID = 203") == "Включен в казну", false) << "not saved";
    Answers = {1};
    owners->BuhTransExecute();
    EXPECT_EQ(Sql("select Prim from Land where ID = 203"), "Включен в казну") << "saved first";
    // Removes the factory while calls still exists; left registered, it would refer to a destroyed
    // local.
    client::services::UnregisterServiceWindows();
}

// "Обременения" of the operations menu is an owner's: a land user's row has none; what the window changes goes back
// unless it is confirmed.
TEST_F(LandOwnersTest, AnOwnersEncumbrancesGoBackUnlessConfirmed)
{
    MessageLog messages;
    T_OwnerKaznaFrm* owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr);
    // Row 26 is checked first to show that the action follows the row: disabled for the land user,
    // enabled for owner 8400 on the same form.
    ASSERT_TRUE(Locate(owners->CDS_, 26));
    owners->CanEdit(false);
    EXPECT_FALSE(owners->actServitude->isEnabled()) << "a land user";
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    owners->CanEdit(false);
    ASSERT_TRUE(owners->actServitude->isEnabled());
    int shown = -1;
    StepInModal<client::details::T_ServitudeFrm>([&](client::details::T_ServitudeFrm& AWindow) {
        shown = AWindow.CDS_->RecordCount();
        AWindow.CDS_->Edit();
        AWindow.CDS_->FieldByName(QStringLiteral("S")).SetAsFloat(50);
        // The change is posted before leaving, so cancelling has to bring back rows already
        // posted, which dropping an open edit would not do.
        AWindow.CDS_->Post();
        AWindow.ExitBtnClick();
    });
    owners->actServitude->trigger();
    EXPECT_EQ(shown, 1);
    ASSERT_NE(owners->_ServitudeCDS, nullptr);
    // 35 is the area from before the window; the 50 posted inside it must be gone from the owners
    // form's own rows.
    EXPECT_EQ(owners->_ServitudeCDS->FieldByName(QStringLiteral("S")).AsFloat(), 35.0) << "cancelled";
    StepInModal<client::details::T_ServitudeFrm>([&](client::details::T_ServitudeFrm& AWindow) {
        // This time the edit is left open, so confirming has to post it.
        AWindow.CDS_->Edit();
        AWindow.CDS_->FieldByName(QStringLiteral("S")).SetAsFloat(50);
        AWindow.SaveExitBtnClick();
    });
    owners->actServitude->trigger();
    // The confirmed 50 is still just in the card's rows; the card's save takes it to the Servitude
    // table, checked below.
    FCard->Press(FCard->SaveBtn);
    EXPECT_FALSE(FCard->isVisible()) << messages.Texts.join(" / ").toStdString() << Rules.join(" / ").toStdString();
    EXPECT_EQ(Sql("select S from Servitude where ID = 8400"), "50.0000");
}

// With the automated inclusion on, a plot's "Сведения о включении" offers the owner holding the plot on its
// inclusion date, as an object's does; the plot's card once gave the dialog no owners and it showed the
// programmer's box instead.
TEST_F(LandOwnersTest, APlotsInclusionOffersTheOwnerHoldingItOnItsDate)
{
    // The date is moved to a day on which the first owner holds the plot: his period starts on
    // 15.04.2019, while the date put back at the end, 20.05.2011, lies before it.
    Sql("update Land set BegDat = '2020-01-01' where ID = 203; select 1");
    auto& flags = client::services::SystemConsts().Flags;
    // Switched on before the card opens and removed again after the click, since the constants are
    // shared beyond this test.
    flags.insert(QStringLiteral("AUTOMATIONINCLUSION"), true);
    MessageLog messages;
    ASSERT_NE(OwnersOfPlot(203, 2), nullptr);
    bool seen = false;
    StepInModal<TCreateFrm>([&](TCreateFrm& d) {
        seen = true;
        EXPECT_FALSE(d.OwnerPanel->isHidden());
        EXPECT_TRUE(d.OwnerPanel->isEnabled());
        EXPECT_EQ(d.OwnerID(), 309) << "the first owner's row on 01.01.2020";
        // The dialog is inspected and rejected, so no inclusion is carried out on the plot.
        d.reject();
    });
    FCard->CreateBtn->click();
    flags.remove(QStringLiteral("AUTOMATIONINCLUSION"));
    Sql("update Land set BegDat = '2011-05-20' where ID = 203; select 1");
    // If another box appears in place of the expected dialog, the step does not run and seen stays
    // false; the text check below then tells which box it was.
    EXPECT_TRUE(seen);
    const QString all = (Rules + messages.Texts + Errors).join(QStringLiteral(" / "));
    EXPECT_FALSE(all.contains(QStringLiteral("Сообщение для программиста"))) << all.toStdString();
}

// The plot's auctions page, placed by the register's layout after the maps: the plot's own auction
// editable, then the auction of its lease only shown.
TEST_F(LandOwnersTest, APlotsAuctionsPageEditsItsOwnAuctionAndOnlyShowsItsLeasesOne)
{
    MessageLog messages;
    // Called for opening the card; the owners form it returns is checked for null and not used
    // further.
    ASSERT_NE(OwnersOfPlot(201, 2), nullptr);
    auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(*FCard, QStringLiteral("Auction_DockPanel"));
    ASSERT_NE(panel, nullptr) << "the plot's layout has the auctions page";
    // The helper left the right holders' page in front, so the same climb to the nearest tab
    // widget is made for the auctions panel.
    for (QWidget* w = panel->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i) == panel || tabs->widget(i)->isAncestorOf(panel))
                    tabs->setCurrentIndex(i);
            break;
        }
    QApplication::processEvents();
    auto* form = dynamic_cast<client::leases::T_AuctionFrm*>(panel->EmbeddedForm());
    ASSERT_NE(form, nullptr);
    db::TDataSet* rows = form->CDS_;
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->RecordCount(), 2);
    rows->First();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ID")).AsInteger(), 13101);
    // Whether the editors are locked follows the current row: free on the plot's own auction,
    // read-only after Next() moves to the lease's.
    EXPECT_FALSE(form->StartSumDBEdit->ReadOnly());
    rows->Next();
    EXPECT_EQ(rows->FieldByName(QStringLiteral("ID")).AsInteger(), 2) << "the auction of 157/2023-044";
    // Linked is 1 on the row that comes from the lease.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Linked")).AsInteger(), 1);
    EXPECT_TRUE(form->StartSumDBEdit->ReadOnly());
    EXPECT_FALSE(form->DelBtn->isEnabled());
}

// On the owner's planned payment tab "Расчет!" puts the server's land-tax calculation for the row's date into
// the row, and "Авторасчет" replaces the rows by the owner's periods as the server gives them; saved with the
// plot. Viewing, neither button is usable.
TEST_F(LandOwnersTest, TheOwnersPlannedPaymentIsComputedByTheServerForOneDateAndOverItsPeriods)
{
    // a land-tax formula and the owner's use for the tax: the server's calculation has what it needs
    Sql("insert into Formula (ID, Name, ForNalog) values (9749, 'Земельный налог', 'Y'); "
        "insert into SpLZNaznNlg (ID, Name) values (9840, 'Прочие'); "
        "insert into SpLZNaznNlgK (ID, Sp_ID, Val, BegDat) values (9841, 9840, 1.5, '2019-01-01'); "
        "update LNazn set SpLZNaznNlg_ID = 9840 where ID = 8400; select 1");
    // The expected figures come from the server's own function, so the test does not repeat the
    // tax arithmetic. The result is one line: sum|text|error|warnings.
    auto tax = [this](const char* ADat) {
        return QString::fromStdString(Sql(std::string("select concat_ws('|', v_arsum, v_artextsum, v_errstr, v_warnstr) from "
                                                      "LArCalcSumNLG(8400, '")
            + ADat + "', 0, 0, '', '', '', '')"));
    };
    // Two dates are needed: 10.01.2024 for the single calculation and 15.04.2019, the owner's
    // start, for the automatic one. Both are asked before the window changes anything.
    const QString expected = tax("2024-01-10"), first = tax("2019-04-15");
    // Section 2 is the error text; without a clean calculation the comparisons below would have
    // nothing to compare.
    ASSERT_TRUE(expected.section(QLatin1Char('|'), 2, 2).isEmpty()) << expected.toStdString();
    // the period of a date as a row keeps it: no date for none, nor for the open end
    auto period = [this](const char* ADat) {
        // Dates at or beyond 1900-01-01 and 2079-01-01 stand for an open side and become empty
        // text. A period from 15.04.2019 with no end reads "2019-04-15|".
        return QString::fromStdString(Sql(std::string("select case when v_begdat <= '1900-01-01' then '' else "
                                                      "coalesce(to_char(v_begdat, 'YYYY-MM-DD'), '') end || '|' || "
                                                      "case when v_enddat >= '2079-01-01' then '' else "
                                                      "coalesce(to_char(v_enddat, 'YYYY-MM-DD'), '') end "
                                                      "from GetPossibleSumPeriodNLG(8400, '")
            + ADat + "')"));
    };
    MessageLog messages;
    T_OwnerKaznaFrm* owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr);
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    owners->CanEdit(false);
    // A null date becomes an empty string, the same form that period gives to an open side, so the
    // two texts can be compared directly.
    auto date = [](db::TDataSet* ARows, const char* AField) {
        const db::TField& f = ARows->FieldByName(QString::fromLatin1(AField));
        return f.IsNull() ? QString() : f.AsDateTime().ToQDate().toString(Qt::ISODate);
    };
    struct {
        QString One, Auto;
        QStringList Asked;
        bool Saved = false;
    } seen;
    StepInModal<T_OwnerDetailFrm>([&](T_OwnerDetailFrm& AWindow) {
        AWindow.PageControl->setCurrentWidget(AWindow.ArSumTab);
        QApplication::processEvents();
        client::details::T_OwnerArSumFrm* sums = AWindow._ArSumFrm;
        ASSERT_NE(sums, nullptr);
        db::TDataSet* rows = sums->CDS_;
        ASSERT_EQ(rows->RecordCount(), 1);
        ASSERT_TRUE(sums->CalcBtn->isEnabled());
        ASSERT_TRUE(sums->AutoCalcBtn->isEnabled());
        // Messages from opening the window are dropped, so that Asked holds just what the two
        // buttons bring up.
        messages.Texts.clear();
        sums->CalcBtn->click();
        // The row is flattened to sum|text#begin|end#manual, the layout in which the expected text
        // is put together after the click.
        seen.One = QString::number(rows->FieldByName(QStringLiteral("ArSum")).AsFloat(), 'f', 2) + QLatin1Char('|')
            + rows->FieldByName(QStringLiteral("ArTextSum")).AsString() + QLatin1Char('#') + date(rows, "BegDat")
            + QLatin1Char('|') + date(rows, "EndDat") + QLatin1Char('#')
            + rows->FieldByName(QStringLiteral("IsManual")).AsString();
        // Taken before the list is cleared for the second button; the two parts are joined so that
        // the order of the questions is checked too.
        seen.Asked = messages.Texts;
        messages.Texts.clear();
        sums->AutoCalcBtn->click();
        seen.Asked += messages.Texts;
        QStringList all;
        // Walks the whole set because the automatic calculation replaces the rows: a leftover of
        // the old row would appear as an extra entry after the comma.
        for (rows->First(); !rows->Eof(); rows->Next())
            all << QString::number(rows->FieldByName(QStringLiteral("ArSum")).AsFloat(), 'f', 2) + QLatin1Char('|')
                    + date(rows, "ArDatSum") + QLatin1Char('|') + date(rows, "BegDat") + QLatin1Char('|') + date(rows, "EndDat")
                    + QLatin1Char('|') + rows->FieldByName(QStringLiteral("IsManual")).AsString();
        seen.Auto = all.join(QLatin1Char(','));
        AWindow.SaveExitBtn->click();
        seen.Saved = AWindow.result() == QDialog::Accepted;
    });
    owners->OwnerBtn->click();
    // Brings the server's sum to two decimals, as the rows are printed: "1560.0000" and "1560"
    // both become "1560.00".
    auto money
        = [](const QString& AResult) { return QString::number(AResult.section(QLatin1Char('|'), 0, 0).toDouble(), 'f', 2); };
    EXPECT_EQ(seen.One.toStdString(),
        (money(expected) + QLatin1Char('|') + expected.section(QLatin1Char('|'), 1, 1) + QLatin1Char('#') + period("2024-01-10")
            + QStringLiteral("#N"))
            .toStdString());
    // the card had nothing unsaved; the server's warnings are asked about; the computed row is no hand-typed one
    QStringList asked;
    // The question is expected only if the server gave warnings for this date. section with 3 and
    // no end takes everything from there on, so a warning containing "|" stays whole.
    if (!expected.section(QLatin1Char('|'), 3).isEmpty())
        asked << QStringLiteral("В процессе расчета сгенерированы следующие предупреждения:\r\r")
                + expected.section(QLatin1Char('|'), 3) + QStringLiteral("\r\rПродолжить?");
    // the row computed is a change of the card not yet saved: the run goes on without saving it
    asked << QStringLiteral("Карточка содержит несохраненные изменения, которые не будут учтены в ходе расчета.\r\n"
                            "Для более корректного расчета рекомендуем сохранить карточку и повторить расчет. "
                            "\r\rПродолжить без сохранения?")
          << QStringLiteral("Все суммы по текущему документу будут перерасчитаны\r\nПродолжить выполнение операции?");
    // The automatic run puts its warnings in a text of its own, headed by the date calculated,
    // here the start of the owner's period.
    if (!first.section(QLatin1Char('|'), 3).isEmpty())
        asked << QStringLiteral("В ходе операции сформированы следующие предупреждения:\r\nПредупреждения при расчете на дату: "
                                "15.04.2019\r\n")
                + first.section(QLatin1Char('|'), 3) + QStringLiteral("\r\n\r\nПродолжить выполнение операции?");
    EXPECT_EQ(seen.Asked.join(QLatin1Char('/')).toStdString(), asked.join(QLatin1Char('/')).toStdString());
    // One row: the sum for the start date, that date as ArDatSum, the period as the server gives
    // it, and N because the sum was not typed by hand.
    const QString autoRow = money(first) + QStringLiteral("|2019-04-15|") + period("2019-04-15") + QStringLiteral("|N");
    EXPECT_EQ(seen.Auto.toStdString(), autoRow.toStdString()) << "one period from the owner's start, open";
    ASSERT_TRUE(seen.Saved) << Rules.join(" / ").toStdString() << messages.Texts.join(" / ").toStdString();
    FCard->Press(FCard->SaveBtn);
    // Builds the same text from the table, with nulls turned into empty strings, so one expected
    // value serves both the window's rows and the saved ones.
    EXPECT_EQ(Sql("select string_agg(ArSum || '|' || to_char(ArDatSum, 'YYYY-MM-DD') || '|' || coalesce(to_char(BegDat, "
                  "'YYYY-MM-DD'), '') || '|' || coalesce(to_char(EndDat, 'YYYY-MM-DD'), '') || '|' || IsManual, ',') from LArSum "
                  "where Owners_ID = 8400"),
        autoRow.toStdString());

    owners = OwnersOfPlot(203, 1);
    ASSERT_NE(owners, nullptr);
    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    owners->CanEdit(false);
    bool locked = false;
    StepInModal<T_OwnerDetailFrm>([&](T_OwnerDetailFrm& AWindow) {
        AWindow.PageControl->setCurrentWidget(AWindow.ArSumTab);
        QApplication::processEvents();
        // The form is tested for null first: if the tab had no payment form, locked would stay
        // false and the test would fail instead of crashing.
        locked = AWindow._ArSumFrm && !AWindow._ArSumFrm->CalcBtn->isEnabled() && !AWindow._ArSumFrm->AutoCalcBtn->isEnabled();
        AWindow.ExitBtn->click();
    });
    owners->OwnerBtn->click();
    EXPECT_TRUE(locked);
}

// A plot's right holders: the treasury button "КАЗНА" (the plot keeps a treasury mark) and the operations with the
// owners from the building's premises; a balance holder chosen from the book for a plot asks first, and "Отмена"
// keeps the row's type.
TEST_F(LandOwnersTest, APlotsHoldersOfferTheTreasuryAndTheOwnersOfItsPremisesAndABalanceHolderAsksFirst)
{
    MessageLog messages;
    bool proceed = false;
    // Compared character for character with the box's text, so it has to repeat the program's
    // wording exactly.
    const QString asked = QStringLiteral("Для земельных участко понятие \"Балансодержатель\" применимо только в случае "
                                         "включения объекта в казну (балансодержатель - казна)");
    // Chooses the button by the text: 1 declines the balance holder question while proceed is
    // false, 0 is pressed otherwise. proceed is captured by reference, so the loop below changes
    // the answer without installing a new callback.
    messages.Button = [&](const QString& AText) { return AText == asked && !proceed ? 1 : 0; };
    T_OwnerKaznaFrm* owners = OwnersOfPlot(203, 2);
    ASSERT_NE(owners, nullptr);
    EXPECT_TRUE(owners->KaznaBtn->isVisibleTo(owners));
    EXPECT_EQ(owners->KaznaBtn->text(), QStringLiteral("КАЗНА"));
    EXPECT_EQ(owners->KaznaBtn->toolTip(), QStringLiteral("Казна/забаланс"));
    EXPECT_TRUE(owners->AutoBtn->isVisibleTo(owners));
    EXPECT_TRUE(owners->NGetOwnersFromAppart->isVisible());

    ASSERT_TRUE(Locate(owners->CDS_, 8400));
    owners->CanEdit(false);
    const int type = owners->CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger();
    // If the row were already of type 1, the declined and the accepted choice would end alike and
    // the loop would prove nothing.
    ASSERT_NE(type, 1);
    ASSERT_TRUE(owners->SprOwnerTypeBtn->isEnabled());
    // Declining comes first because accepting changes the row to type 1, after which a kept type
    // could no longer be told from a changed one.
    for (const bool go : {false, true}) {
        proceed = go;
        messages.Texts.clear();
        // The step is set anew on each pass, since each click opens the book again; it picks the
        // entry with ID 1, the balance holder.
        StepInModal<client::refbooks::TSprFrm>([](client::refbooks::TSprFrm& ABook) {
            ASSERT_TRUE(ABook.CDS->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
            ABook.SelectRecord();
        });
        owners->SprOwnerTypeBtn->click();
        EXPECT_EQ(messages.Texts, QStringList {asked});
        // Exactly one question is asked in both passes; the reply alone decides whether the type
        // becomes 1 or stays as read before the loop.
        EXPECT_EQ(owners->CDS_->FieldByName(QStringLiteral("SpOwnerType_ID")).AsInteger(), go ? 1 : type);
    }
    // The second pass left the new type unsaved in the card, so the pending changes are dropped
    // before TearDown destroys it.
    FCard->CancelUpdatesCDS();
}
