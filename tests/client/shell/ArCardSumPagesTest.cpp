// The lease card's pages around the planned payment, over the real server and the demo database: the
// base-month sums, the credits with their periods, the individual penalty and %УВ rates and the contract's
// own formulas; each shows the demo rows, refuses a row its rules forbid with their message and saves a
// new one with the card.
#include "LeaseCardFixture.h"
#include "client/details/costs/KoefForm.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/DogAuctionInfoForm.h"
#include "client/leases/_ArBaseMonthSumForm.h"
#include "client/leases/_ArCreditSumForm.h"
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/_AuctionForm.h"
#include "client/refbooks/FormulaForm.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelPageControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::leases::T_ArBaseMonthSumFrm;
using client::leases::T_ArCreditSumFrm;
using client::leases::T_ArFormulaFrm;
using client::leases::TArCardFrm;

namespace {

// Adds to the lease-card fixture the two steps nearly every test here starts with: opening a
// contract's card from the list and bringing one of its pages forward. Both leave the card to the
// test, which owns it and decides when it is destroyed.
class ArCardSumPagesTest : public LeaseCardTest {
protected:
    // The card of contract AID in mode AMode, shown.
    bool OpenShown(TArCardFrm& ACard, client::TMain& AMain, int AID, int AMode)
    {
        // No list page or a failed open gives false before the card is shown, so callers wrap this
        // in ASSERT_TRUE and stop there instead of working on a card without data.
        client::TMainReestrPage* page = LeaseList(AMain, AID);
        if (!page || !Open(ACard, page, AMode))
            return false;
        ACard.show();
        return true;
    }
    // The sub-page of the planned-payment page made current (its form built).
    void ShowSumPage(TArCardFrm& ACard, QWidget* APage)
    {
        // The outer page has to come first, then the tab inside it. A sub-page's form is built
        // only when its tab is shown, so SubForm called before this step returns null.
        ACard.ShowPage(QStringLiteral("MainArSumTab"));
        ACard.ArSumPageControl->setCurrentWidget(APage);
    }
};

// Writes a date through the field, as typing would, so whatever the form derives from that field
// follows at once. The row must be open for editing or inserting.
void SetDate(db::TDataSet* ARows, const char* AField, int AYear, int AMonth, int ADay)
{
    ARows->FieldByName(QString::fromLatin1(AField)).SetAsDateTime(TDateTime::EncodeDate(AYear, AMonth, ADay));
}

} // namespace

// The calendar's month, also in a year divisible by 4 that has no 29th of February.
TEST(ArCardSumPages, TheBaseMonthEndsOnTheLastDayOfItsMonth)
{
    // 2100 is divisible by 100 but not by 400, so its February has 28 days, while February 2024
    // has 29. 30 April is already the last day and must come back unchanged, and 1 December must
    // stay within its own year.
    for (const auto& [day, last] : {std::pair {QDate(2100, 2, 10), QDate(2100, 2, 28)},
             std::pair {QDate(2024, 2, 1), QDate(2024, 2, 29)}, std::pair {QDate(2023, 2, 15), QDate(2023, 2, 28)},
             std::pair {QDate(2024, 4, 30), QDate(2024, 4, 30)}, std::pair {QDate(2024, 12, 1), QDate(2024, 12, 31)}})
        EXPECT_EQ(client::leases::BaseMonthLastDay(day), last) << day.toString().toStdString();
}

TEST_F(ArCardSumPagesTest, ABaseMonthSumTakesTheMonthOfItsDateAndIsSavedWithTheCard)
{
    client::TMain main(*FDM);
    // Collects the texts of messages raised during the test, so that a refused save prints its
    // reason in the assertion below.
    MessageLog messages;
    {
        // The card lives in its own block so that it is gone before the closing query runs. That
        // query then proves what reached the database, not what the card still holds in memory.
        TArCardFrm card;
        // Mode 2 opens the card for changes; the tests that only look at a contract use mode 1.
        ASSERT_TRUE(OpenShown(card, main, 2, 2));
        ASSERT_TRUE(card.PageVisible(QStringLiteral("MainArSumTab")));
        ShowSumPage(card, card.BaseMonthSumTab);
        auto* form = dynamic_cast<T_ArBaseMonthSumFrm*>(card.SubForm(QStringLiteral("ArBaseMS")));
        ASSERT_NE(form, nullptr) << "the base-month page is built when it is shown";
        ASSERT_EQ(form->CDS_->RecordCount(), 1);
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("ArSum")).AsFloat(), 8750);
        EXPECT_EQ(card.SubForm(QStringLiteral("PenjaK")), nullptr) << "the other sub-pages wait until shown";

        ASSERT_TRUE(form->AddRow());
        // The new row already carries the contract's ID and number, although the test has set
        // nothing yet: AddRow fills them in.
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 2);
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("DogNum")).AsString(), QStringLiteral("130/2023-014"));
        // Only the sum's date is entered. The period's start and end must follow from it as the
        // first and last day of that month, here 1 and 28 February 2100.
        SetDate(form->CDS_, "ArDatSum", 2100, 2, 10);
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("BegDat")).AsDateTime().ToQDate(), QDate(2100, 2, 1));
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("EndDat")).AsDateTime().ToQDate(), QDate(2100, 2, 28));
        // A refused post leaves the row open with its values, so the missing sum can be filled in
        // and the same row posted again.
        EXPECT_EQ(
            Refusal([&] { form->CDS_->Post(); }), QStringLiteral("Сумма за Базовый месяц обязательно должна быть указана!"));
        form->CDS_->FieldByName(QStringLiteral("ArSum")).SetAsFloat(9100);
        form->CDS_->Post();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    // The demo row's end date is read from the database instead of being written out here, so the
    // check holds whether that date is set or null. The new row must come second with 9100.00 and
    // 2100-02-28.
    EXPECT_EQ(Sql("select string_agg(ArSum || ':' || coalesce(to_char(EndDat, 'YYYY-MM-DD'), '-'), ',' order by ID)"
                  " from BaseMonthSum where Key_ID = 2"),
        "8750.00:" + Sql("select coalesce(to_char(EndDat, 'YYYY-MM-DD'), '-') from BaseMonthSum where ID = 1")
            + ",9100.00:2100-02-28");
}

TEST_F(ArCardSumPagesTest, ACreditNeedsItsSumAndItsPeriodsMayNotOverlap)
{
    client::TMain main(*FDM);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 3, 2));
        ShowSumPage(card, card.ArCreditSumTab);
        auto* form = dynamic_cast<T_ArCreditSumFrm*>(card.SubForm(QStringLiteral("ArCreditSum")));
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->CDS_->RecordCount(), 1);
        // _CDS holds the periods of the credit that is current in CDS_, so the row added below
        // belongs to the demo credit.
        ASSERT_NE(form->_CDS, nullptr);
        EXPECT_EQ(form->_CDS->RecordCount(), 1) << "the demo credit's period";
        EXPECT_TRUE(form->AddPeriodBtn->isEnabled());

        // a second period of the same credit that overlaps the first is refused after posting
        ASSERT_TRUE(form->AddPeriod());
        form->_CDS->FieldByName(QStringLiteral("PercentVal")).SetAsFloat(5);
        // The demo period starts on 2024-01-01 and still covers 1 December 2024, so this start is
        // refused. 1 January 2025 is accepted, which places the end of the demo period in December
        // 2024.
        SetDate(form->_CDS, "BegDat", 2024, 12, 1);
        EXPECT_EQ(Refusal([&] { form->_CDS->Post(); }), QStringLiteral("Обнаружено пересечение периодов!"));
        // The refused period is still being inserted, so correcting its start is enough; no second
        // AddPeriod is needed.
        SetDate(form->_CDS, "BegDat", 2025, 1, 1);
        form->_CDS->Post();

        // a new credit without its sum is refused; with it and a basis document it goes
        form->AddBtn->click();
        ASSERT_EQ(form->CDS_->State(), db::dsInsert);
        // Passes if the button is off or if the new credit shows no periods. What it rules out is
        // an enabled button beside the periods of the credit that was current before.
        EXPECT_FALSE(form->AddPeriodBtn->isEnabled() && form->_CDS->RecordCount() > 0);
        // The rules are checked in a fixed order: the sum first, then the basis document. Each
        // refusal names one missing value and leaves the row open for the next attempt.
        EXPECT_EQ(Refusal([&] { form->CDS_->Post(); }), QStringLiteral("Сумма зачета должна быть указана!"));
        form->CDS_->FieldByName(QStringLiteral("Summa")).SetAsFloat(1200);
        EXPECT_EQ(Refusal([&] { form->CDS_->Post(); }), QStringLiteral("Документ-основание обязательно должен быть указан!"));
        // Which document it is does not matter to the rule, so the lowest ID in the table is
        // taken.
        form->CDS_->FieldByName(QStringLiteral("Docs_ID")).SetAsInteger(std::stoi(Sql("select min(ID) from Docs")));
        form->CDS_->Post();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Sql("select string_agg(Summa::text, ',' order by ID) from ArCreditSum where Key_ID = 3"), "63001.50,1200.00");
    // Reads the periods of credit 1 only, which shows that the added period was stored under the
    // credit that was current when AddPeriod was called.
    EXPECT_EQ(Sql("select string_agg(to_char(BegDat, 'YYYY-MM-DD'), ',' order by BegDat) from ArCreditPeriod"
                  " where ArCreditSum_ID = 1"),
        "2024-01-01,2025-01-01");
}

TEST_F(ArCardSumPagesTest, TheCreditCalculationAsksTheServerForTheDocumentsSum)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(OpenShown(card, main, 3, 2));
    ShowSumPage(card, card.ArCreditSumTab);
    auto* form = dynamic_cast<T_ArCreditSumFrm*>(card.SubForm(QStringLiteral("ArCreditSum")));
    ASSERT_NE(form, nullptr);
    // The calculation takes its date from the card's own row and writes its result there, so that
    // row has to be in edit state before its fields are touched.
    card.CDS->Edit();
    card.CDS->FieldByName(QStringLiteral("ArCreditSumDat")).Clear();
    // Without a date the calculation stops with a message, so the log is checked here and not the
    // sum.
    form->CalcBtnClick();
    EXPECT_TRUE(messages.Texts.contains(QStringLiteral("Необходимо указать дату расчета!")));
    SetDate(card.CDS, "ArCreditSumDat", 2024, 6, 1);
    // A value the calculation is not expected to return. If the second click did nothing, -1 would
    // remain and the comparison below would fail, whereas an old sum might match by chance.
    card.CDS->FieldByName(QStringLiteral("ArCreditSum")).SetAsFloat(-1);
    form->CalcBtnClick();
    // what the database's own calculation gives for the document on that date
    const std::string expected = Sql("select v_ResSum from GetPossibleCreditSum(3, '2024-06-01', 0, 0, '', '', '')");
    EXPECT_DOUBLE_EQ(card.CDS->FieldByName(QStringLiteral("ArCreditSum")).AsFloat(), std::stod(expected))
        << messages.Texts.join(QLatin1Char('|')).toStdString();
    // Nothing is meant to be stored here, so the edits to the card's row are dropped before the
    // card is destroyed.
    card.CancelUpdatesCDS();
}

TEST_F(ArCardSumPagesTest, TheIndividualRatesShowTheirGroupAndANewRateIsSavedInIt)
{
    client::TMain main(*FDM);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 9, 2));
        ShowSumPage(card, card.PenjaKTab);
        // The penalty page and the %УВ page use the same form class and the same table of rates.
        // What separates them is sysSpGroup_ID, 1 here and 2 on the other page, so each must show
        // only its own row of contract 9: rate 95 or rate 96.
        auto* penalty = dynamic_cast<client::details::T_KFrm*>(card.SubForm(QStringLiteral("PenjaK")));
        ASSERT_NE(penalty, nullptr);
        EXPECT_EQ(penalty->Uroven, 10);
        EXPECT_EQ(penalty->sysSpGroup_ID, 1);
        ASSERT_EQ(penalty->CDS_->RecordCount(), 1) << "only the penalty rate, not the %УВ one";
        EXPECT_EQ(penalty->CDS_->FieldByName(QStringLiteral("SpKoef_ID")).AsInteger(), 95);
        ShowSumPage(card, card.UVKTab);
        auto* uv = dynamic_cast<client::details::T_KFrm*>(card.SubForm(QStringLiteral("UVK")));
        ASSERT_NE(uv, nullptr);
        ASSERT_EQ(uv->CDS_->RecordCount(), 1);
        EXPECT_EQ(uv->CDS_->FieldByName(QStringLiteral("SpKoef_ID")).AsInteger(), 96);

        uv->AddBtnClick();
        ASSERT_EQ(uv->CDS_->State(), db::dsInsert);
        uv->CDS_->FieldByName(QStringLiteral("SpKoef_ID")).SetAsInteger(96);
        uv->CDS_->FieldByName(QStringLiteral("Val")).SetAsFloat(9);
        SetDate(uv->CDS_, "BegDat", 2026, 1, 1);
        // The group and the contract's ID were not set by the test. The form supplies them, and
        // without the right group the new rate would not belong to this page.
        EXPECT_EQ(uv->CDS_->FieldByName(QStringLiteral("sysSpGroup_ID")).AsInteger(), 2);
        EXPECT_EQ(uv->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 9);
        uv->CDS_->Post();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    // The cast to float8 drops trailing zeros, so the values compare as 0.05, 7.5 and 9. The
    // condition on the group leaves out the contract's coefficients with no group, since a null
    // never satisfies it.
    EXPECT_EQ(Sql("select string_agg(sysSpGroup_ID || ':' || Val::float8, ',' order by ID) from Koef where Key_ID = 9 and "
                  "sysSpGroup_ID > 0"),
        "1:0.05,2:7.5,2:9");
}

TEST_F(ArCardSumPagesTest, ARatesFlagsExcludeEachOtherAndARateChargedInsteadKeepsItsValue)
{
    client::TMain main(*FDM);
    MessageLog messages;
    // The editor wraps the real control, and the cast gives null when that control is not a check
    // box. This is why the result is asserted once before its text is read.
    auto box = [](ui::TOrmelDataEditor* AEditor) { return qobject_cast<QCheckBox*>(AEditor->InnerWidget()); };
    // A click alone changes only the check box. FinishEditing passes the value on to the field,
    // and processEvents lets queued reactions run, so the other flags and the read-only states are
    // settled before they are checked.
    auto tick = [&](ui::TOrmelDataEditor* AEditor) {
        box(AEditor)->click();
        AEditor->FinishEditing();
        QApplication::processEvents();
    };
    {
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 9, 2));
        ShowSumPage(card, card.PenjaKTab);
        auto* penalty = dynamic_cast<client::details::T_KFrm*>(card.SubForm(QStringLiteral("PenjaK")));
        ASSERT_NE(penalty, nullptr);
        // isHidden reports the panel's own state and not that of its parents, so the answer does
        // not depend on which tab is in front.
        EXPECT_TRUE(penalty->RatePanel->isHidden()) << "the day-count flags are the %УВ rate's";
        EXPECT_FALSE(penalty->UVvicePEPanel->isHidden());
        ASSERT_NE(box(penalty->UVvicePEEdit), nullptr);
        EXPECT_EQ(box(penalty->UVvicePEEdit)->text(), QStringLiteral("УВ вместо пени"));
        EXPECT_EQ(penalty->ValLabel->text(), QStringLiteral("Ставка"));
        EXPECT_FALSE(penalty->DocEdit->isVisibleTo(penalty)) << "a rate keeps no basis document";

        ShowSumPage(card, card.UVKTab);
        auto* uv = dynamic_cast<client::details::T_KFrm*>(card.SubForm(QStringLiteral("UVK")));
        ASSERT_NE(uv, nullptr);
        // The ticks below act on the current row, so the cursor is put on rate 954002, the same
        // row the closing query reads.
        ASSERT_TRUE(uv->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(954002))));
        EXPECT_FALSE(uv->RatePanel->isHidden());
        EXPECT_EQ(box(uv->UVvicePEEdit)->text(), QStringLiteral("Пеня вместо УВ"));
        db::TDataSet* rows = uv->CDS_;
        // Reads the flags stored as the letters Y and N. Equal_Parts is a boolean field and is
        // read with AsBoolean instead.
        auto text = [rows](const char* AField) { return rows->FieldByName(QString::fromLatin1(AField)).AsString(); };

        // equal periods exclude the fixed rate and the days of the year, and either of those equal periods
        tick(uv->FixStavkaOnRDatEdit);
        // The fixed rate and the days of the year may be on together: the first flag is still Y
        // after the second is ticked.
        tick(uv->BasedOfDaysYearEdit);
        EXPECT_EQ(text("FixStavkaOnRDat"), QStringLiteral("Y"));
        EXPECT_TRUE(uv->SDBEdit->ReadOnly()) << "a share worked out from the days of the year is not typed";
        // One tick clears both other flags, and with the days of the year off the share can be
        // typed again.
        tick(uv->EqualPartsEdit);
        EXPECT_TRUE(rows->FieldByName(QStringLiteral("Equal_Parts")).AsBoolean());
        EXPECT_EQ(text("FixStavkaOnRDat"), QStringLiteral("N"));
        EXPECT_EQ(text("BasedOfDaysYear"), QStringLiteral("N"));
        EXPECT_FALSE(uv->SDBEdit->ReadOnly());
        // The exclusion also works the other way, but only the flag that was ticked returns; the
        // days of the year stay at N, as the closing query confirms.
        tick(uv->FixStavkaOnRDatEdit);
        EXPECT_FALSE(rows->FieldByName(QStringLiteral("Equal_Parts")).AsBoolean());
        EXPECT_EQ(text("FixStavkaOnRDat"), QStringLiteral("Y"));

        // a penalty charged instead of the %УВ locks the rate's value, not its period
        EXPECT_FALSE(uv->ValDBEdit->ReadOnly());
        tick(uv->UVvicePEEdit);
        EXPECT_EQ(text("UVvicePE"), QStringLiteral("Y"));
        EXPECT_TRUE(uv->ValDBEdit->ReadOnly());
        EXPECT_TRUE(uv->KoefDBLEdit->ReadOnly());
        EXPECT_FALSE(uv->BegDatDBEdit->ReadOnly());
        // The flag itself must stay editable, otherwise the choice could not be taken back once it
        // had locked the value.
        EXPECT_FALSE(uv->UVvicePEEdit->ReadOnly());
        rows->Post();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    // The four flags are joined in order: the fixed rate Y, the days of the year N, equal periods
    // false, since a boolean cast to text is spelled out, and the substituted charge Y.
    EXPECT_EQ(Sql("select FixStavkaOnRDat || BasedOfDaysYear || Equal_Parts::text || UVvicePE from Koef where ID = 954002"),
        "YNfalseY");
}

TEST_F(ArCardSumPagesTest, TheContractsFormulasMayFollowEachOtherButNotOverlap)
{
    client::TMain main(*FDM);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 6, 2));
        // The formulas sit on a page of the card itself, not on a tab inside the planned payment,
        // so ShowPage alone is enough to have their form built.
        card.ShowPage(QStringLiteral("KoefTab"));
        auto* form = dynamic_cast<T_ArFormulaFrm*>(card.SubForm(QStringLiteral("ArFormula")));
        ASSERT_NE(form, nullptr) << "the formulas sit under the coefficients";
        EXPECT_TRUE(form->CDS_->IsEmpty());
        // With no row there is nothing to put a formula into, so the button stays off until AddRow
        // has been called.
        EXPECT_FALSE(form->ChooseBtn->isEnabled());

        ASSERT_TRUE(form->AddRow());
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 6);
        form->CDS_->FieldByName(QStringLiteral("Formula_ID")).SetAsInteger(1);
        SetDate(form->CDS_, "BegDat", 2024, 1, 1);
        SetDate(form->CDS_, "EndDat", 2024, 12, 31);
        form->CDS_->Post();
        // the day after the first one ends is free; a day inside it is not
        ASSERT_TRUE(form->AddRow());
        form->CDS_->FieldByName(QStringLiteral("Formula_ID")).SetAsInteger(2);
        // The end date belongs to the period. A second formula starting on 2024-12-31, the day the
        // first one ends, shares that day with it and is refused, while 2025-01-01 is the first
        // free day.
        SetDate(form->CDS_, "BegDat", 2024, 12, 31);
        EXPECT_EQ(Refusal([&] { form->CDS_->Post(); }), QStringLiteral("Обнаружено пересечение периодов действия Формул!"));
        SetDate(form->CDS_, "BegDat", 2025, 1, 1);
        form->CDS_->Post();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Sql("select string_agg(Formula_ID || ':' || to_char(BegDat, 'YYYY-MM-DD'), ',' order by BegDat)"
                  " from ArObj_Formula where Key_ID = 6"),
        "1:2024-01-01,2:2025-01-01");
}

// The formula of a contract's row is chosen in the formulas' constructor, opened by the row's button
// over the demo's formulas; the chosen one comes back into the row and is saved with the card.
TEST_F(ArCardSumPagesTest, AContractsFormulaIsChosenInTheConstructor)
{
    client::TMain main(*FDM);
    MessageLog messages;
    std::vector<int> formulas;
    int coefficients = -1;
    {
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 6, 2));
        card.ShowPage(QStringLiteral("KoefTab"));
        auto* form = dynamic_cast<T_ArFormulaFrm*>(card.SubForm(QStringLiteral("ArFormula")));
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(form->AddRow());
        SetDate(form->CDS_, "BegDat", 2026, 1, 1);
        ASSERT_TRUE(form->ChooseBtn->isEnabled());
        // The step is registered before the button is pressed because ChooseBtnClick runs a modal
        // window and returns only once it has closed. The lambda works inside that window and
        // hands its findings back through the captured variables.
        StepInModal<client::refbooks::TFormulaFrm>([&](client::refbooks::TFormulaFrm& w) {
            for (w.FormulaCDS->First(); !w.FormulaCDS->Eof(); w.FormulaCDS->Next())
                formulas.push_back(w.FormulaCDS->FieldByName(QStringLiteral("ID")).AsInteger());
            // The loop above leaves the cursor past the last row, so the wanted formula has to be
            // located again. The coefficients counted next are those of the current formula.
            w.FormulaCDS->Locate(QStringLiteral("ID"), Variant(int32_t(2)));
            coefficients = w._FKoefCDS->RecordCount();
            EXPECT_TRUE(w.ChooseBtn->isVisible());
            w.Choose();
        });
        form->ChooseBtnClick();
        EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("Formula_ID")).AsInteger(), 2);
        // The row may still be open after the choice or may have been posted already, so it is
        // posted only when it is being edited or inserted.
        if (form->CDS_->State() == db::dsEdit || form->CDS_->State() == db::dsInsert)
            form->CDS_->Post();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    // The IDs are compared in the order the window lists them, which is not numeric: 8500 comes
    // before 2.
    EXPECT_EQ(formulas, (std::vector<int> {1, 8500, 2})) << "the book's formulas by name";
    EXPECT_EQ(coefficients, 2) << "the land formula's rate and area";
    EXPECT_EQ(Sql("select string_agg(Formula_ID::text, ',') from ArObj_Formula where Key_ID = 6"), "2");
}

// The main object changed to one with a held auction: what the contract has already (its tenant, a
// planned sum) is not offered again; the deposit becomes an accrual on the end of the applications.
TEST_F(ArCardSumPagesTest, ANewMainObjectOffersWhatItsAuctionBringsThatTheContractLacks)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(OpenShown(card, main, 6, 2));
    card.ShowPage(QStringLiteral("ArObjTab"));
    auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
    ASSERT_NE(objects, nullptr);
    ASSERT_TRUE(objects->AddObject(2));

    // Each flag starts at the opposite of its expected value, so a dialog that never appears
    // cannot pass for one that gave the right answers.
    bool shown = false, winner = true, sum = true, advance = false;
    QString number;
    // SetMainObject does not return while its dialog is open, so the dialog has to be answered
    // from inside its event loop. The timer looks for it every 20 ms.
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        // The cast gives null both when no modal window is open and when it is a different one;
        // the timer then simply tries again on its next tick.
        auto* dlg = dynamic_cast<client::leases::T_DogAuctionInfoFrm*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        // Stopped before OK is clicked, so that no further tick can handle the same dialog again.
        timer->stop();
        shown = true;
        winner = dlg->WinnerCB->isEnabled();
        sum = dlg->FinalSumCB->isEnabled();
        // The deposit must be both available and ticked beforehand, because the test accepts the
        // dialog without changing anything in it.
        advance = dlg->AdvanceSumCB->isEnabled() && dlg->AdvanceSumCB->isChecked();
        number = dlg->AuctionNumEdit->text();
        dlg->OKBtn->click();
    });
    timer->start();
    objects->SetMainObject();
    // Needed when no dialog came up and the timer is still running. It has no parent, so it is
    // deleted by hand, and before the assertion below can leave the test.
    timer->stop();
    delete timer;
    ASSERT_TRUE(shown) << "the auction of the object is offered";
    EXPECT_EQ(number.toStdString(), Sql("select AuctionNum from Auction where ID = 1"));
    EXPECT_FALSE(winner) << "the contract has its tenant";
    EXPECT_FALSE(sum) << "the contract has a planned sum";
    ASSERT_TRUE(advance);
    db::TDataSet* accruals = card.DetailDataSet(QStringLiteral("UNachPlat"));
    ASSERT_NE(accruals, nullptr);
    // The accrual is filled in but not posted: its row is left open for the user to check, and the
    // card's changes are cancelled at the end of the test.
    ASSERT_EQ(accruals->State(), db::dsInsert);
    EXPECT_EQ(accruals->FieldByName(QStringLiteral("SpUNPType_ID")).AsInteger(), 9);
    EXPECT_DOUBLE_EQ(accruals->FieldByName(QStringLiteral("Summa")).AsFloat(), 19200);
    EXPECT_EQ(accruals->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDate(), QDate(2023, 5, 25));
    card.CancelUpdatesCDS();
}

// An exchange contract lists what it gives apart from what it takes; only the latter names its main object.
TEST_F(ArCardSumPagesTest, AnExchangeContractKeepsTheObjectsItGivesInTheirOwnList)
{
    client::TMain main(*FDM);
    MessageLog messages;
    {
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 4, 2));
        ASSERT_TRUE(card.IsWithFrom);
        card.ShowPage(QStringLiteral("ArObjTab"));
        EXPECT_EQ(card.PageControl->tabText(card.PageControl->indexOf(card.ArObjTab)), QStringLiteral("Объекты"));
        auto* taken = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        auto* given = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObjFrom")));
        ASSERT_NE(taken, nullptr);
        ASSERT_NE(given, nullptr) << "the list of what the contract gives is built with the page";
        EXPECT_EQ(taken->CDS_->RecordCount(), 1);
        EXPECT_TRUE(given->CDS_->IsEmpty());
        ASSERT_TRUE(given->AddObject(2));
        // Although it is the only row in its list, the object given away is not marked as the main
        // one.
        EXPECT_EQ(given->CDS_->FieldByName(QStringLiteral("IsOsn")).AsString(), QStringLiteral("N"));
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("Obj_ID")).AsInteger(), 129) << "the main object stays the one taken";
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    // A null FromTo counts as an object taken. The result reads object 129, taken and main, then
    // object 2, given and not main.
    EXPECT_EQ(Sql("select string_agg(Obj_ID || ':' || coalesce(FromTo, false) || ':' || IsOsn, ',' order by ID)"
                  " from ArObj where Key_ID = 4"),
        "129:false:Y,2:true:N");
    // a contract of another kind has the one list
    TArCardFrm card;
    ASSERT_TRUE(OpenShown(card, main, 6, 1));
    EXPECT_FALSE(card.IsWithFrom);
    card.ShowPage(QStringLiteral("ArObjTab"));
    EXPECT_EQ(card.SubForm(QStringLiteral("ArObjFrom")), nullptr);
}

// The auction current on the card's own page: of two bidders marked as winners the later one counts; its
// envoy comes in as a representative with the power of attorney as the contract's document, saved with the card.
// The auctions page of contract 130/2023-014 lists its own auction; another contract's auction stays off it
// though that contract lets an object numbered as this contract.
TEST_F(ArCardSumPagesTest, TheAuctionsPageListsTheContractsOwnAuctionsOnly)
{
    // Contract 990591 lets object 2, and the contract opened below has ID 2. Matching objects
    // against the contract's number would therefore bring in auction А-990591, so its absence
    // shows that the link goes by contract. The closing select gives the batch a result to return.
    Sql("insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn) values (990591, 990591, 990591, 2, 'Y');"
        "insert into Auction (ID, Key_ID, Dat, LotNum, AuctionNum) values (990591, 990591, '2024-02-01', 1, 'А-990591');"
        "select 1");
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(OpenShown(card, main, 2, 1));
    card.ShowPage(QStringLiteral("AuctionTab"));
    auto* auctions = dynamic_cast<client::leases::T_AuctionFrm*>(card.SubForm(QStringLiteral("Auction")));
    ASSERT_NE(auctions, nullptr);
    ASSERT_NE(auctions->CDS_, nullptr);
    QStringList shown;
    // Each auction is noted as its number, a slash and its Linked value, so the expected list
    // checks both at once, including that nothing else is shown.
    for (auctions->CDS_->First(); !auctions->CDS_->Eof(); auctions->CDS_->Next())
        shown << auctions->CDS_->FieldByName(QStringLiteral("AuctionNum")).AsString() + QLatin1Char('/')
                + auctions->CDS_->FieldByName(QStringLiteral("Linked")).AsString();
    EXPECT_EQ(shown, QStringList {QStringLiteral("А-2023/05/0")});
}

TEST_F(ArCardSumPagesTest, TheCardsAuctionGivesItsLastWinnerAndTheEnvoyWithTheDocumentSavedWithTheCard)
{
    // Makes bidder 2 a second winner and gives it envoy 303 with a power of attorney. That
    // document is stored under key 1 and not under contract 2, so the card has to make its own
    // copy.
    Sql("insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, Name) values "
        "(990571, 1, 'Д-990571', '2023-05-15', 3, 'Доверенность представителя');"
        "update AuctionBidder set IsWinner = 'Y', Envoy_ID = 303, EnvoyDocs_ID = 990571 where ID = 2; select 1");
    client::TMain main(*FDM);
    MessageLog messages;
    bool shown = false, winner = true, sum = true, envoy = false, advance = false;
    int winnerID = 0;
    double finalSum = 0;
    {
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 2, 2));
        QAction* item = card.OperationPopupMenu->findChild<QAction*>(QStringLiteral("Operation_AuctionInfo"));
        ASSERT_NE(item, nullptr);
        // The menu is never opened here, so its signal is sent by hand; the state of its items is
        // brought up to date in response to it.
        emit card.OperationPopupMenu->aboutToShow();
        ASSERT_TRUE(item->isEnabled());
        StepInModal<client::leases::TCopyDogAuctionInfoFrm>([&](client::leases::TCopyDogAuctionInfoFrm& dlg) {
            shown = true;
            winnerID = dlg.CDS->FieldByName(QStringLiteral("WinnerID")).AsInteger();
            finalSum = dlg.CDS->FieldByName(QStringLiteral("FinalSum")).AsFloat();
            winner = dlg.WinnerCB->isEnabled();
            sum = dlg.FinalSumCB->isEnabled();
            envoy = dlg.EnvoyCB->isEnabled() && dlg.EnvoyCB->isChecked();
            advance = dlg.AdvanceSumCB->isEnabled();
            // The state of the box is read first, because this click clears it. With the deposit
            // cleared, OK must still be enabled, since the envoy remains chosen.
            dlg.AdvanceSumCB->click(); // the deposit stays out
            EXPECT_TRUE(dlg.OKBtn->isEnabled());
            dlg.OKBtn->click();
        });
        item->trigger();
        ASSERT_TRUE(shown);
        EXPECT_EQ(winnerID, 307) << "the later of the two winners";
        EXPECT_DOUBLE_EQ(finalSum, 100800);
        EXPECT_FALSE(winner) << "the contract has its tenant";
        EXPECT_FALSE(sum) << "the contract has a planned sum";
        EXPECT_TRUE(envoy);
        EXPECT_TRUE(advance);
        db::TDataSet* subjects = card.DetailDataSet(QStringLiteral("ArSubj"));
        db::TDataSet* docs = card.DetailDataSet(QStringLiteral("Docs"));
        ASSERT_NE(subjects, nullptr);
        ASSERT_NE(docs, nullptr);
        EXPECT_EQ(subjects->FieldByName(QStringLiteral("SpSubjType_ID")).AsInteger(), 3);
        EXPECT_EQ(subjects->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 303);
        // The representative has to point to the document just added to this card. Its ID differs
        // from 990571, while the query after saving shows the same number, kind and date.
        EXPECT_EQ(
            subjects->FieldByName(QStringLiteral("Docs_ID")).AsInteger(), docs->FieldByName(QStringLiteral("ID")).AsInteger());
        EXPECT_NE(docs->FieldByName(QStringLiteral("ID")).AsInteger(), 990571) << "a document of the contract's own";
        db::TDataSet* accruals = card.DetailDataSet(QStringLiteral("UNachPlat"));
        // No accrual may have been made, which can show as no dataset, one that was never opened
        // or an empty one. The order of the tests keeps a null or closed dataset from being read.
        EXPECT_TRUE(!accruals || !accruals->Active() || accruals->IsEmpty());
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(
        Sql("select s.Subj_ID || ':' || d.NDoc || ':' || d.SpDocNapr_ID || ':' || to_char(d.DDoc, 'YYYY-MM-DD') from ArSubj s "
            "join Docs d on d.ID = s.Docs_ID where s.Key_ID = 2 and s.SpSubjType_ID = 3"),
        "303:Д-990571:3:2023-05-15");
    {
        // viewing, the dialog only shows
        TArCardFrm card;
        ASSERT_TRUE(OpenShown(card, main, 2, 1));
        emit card.OperationPopupMenu->aboutToShow();
        EXPECT_FALSE(card.OperationPopupMenu->findChild<QAction*>(QStringLiteral("Operation_AuctionInfo"))->isEnabled());
    }
    // The documents go first because their IDs are found through the ArSubj rows; once those were
    // deleted, the copied document could no longer be identified. The bidder is then reset so that
    // the other tests find a single winner.
    Sql("delete from Docs where ID in (select Docs_ID from ArSubj where Key_ID = 2 and SpSubjType_ID = 3) or ID = 990571;"
        "delete from ArSubj where Key_ID = 2 and SpSubjType_ID = 3;"
        "update AuctionBidder set IsWinner = 'N', Envoy_ID = null, EnvoyDocs_ID = null where ID = 2; select 1");
}

// "Кол-во об-ов" on a contract's auctions page counts the contract's objects: 121 and, by its agreement, 122.
TEST_F(ArCardSumPagesTest, TheAuctionsPageCountsTheContractsObjects)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    ASSERT_TRUE(OpenShown(card, main, 1, 1));
    card.ShowPage(QStringLiteral("AuctionTab"));
    auto* auctions = dynamic_cast<client::leases::T_AuctionFrm*>(card.SubForm(QStringLiteral("Auction")));
    ASSERT_NE(auctions, nullptr);
    // The number is worked out by the form and only displayed, so the field must also refuse
    // typing.
    EXPECT_EQ(auctions->ObjCountEdit->text(), QStringLiteral("2"));
    EXPECT_TRUE(auctions->ObjCountEdit->isReadOnly());
}
