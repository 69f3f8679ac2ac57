// The lease card's planned sums over the real server and the demo database: the run over all periods
// (written, refused on a period that does not advance, with every deleted row back), the rows of
// another document read-only, and a sum typed by hand.
#include "LeaseCardFixture.h"
#include "client/forms/ReestrListForm.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/CalcAPForm.h"
#include "client/leases/_ArObjDoljaForm.h"
#include "client/services/openers/ListPainters.h"
#include "db/DataSet.h"
#include "ui/Children.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelGrid.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QHeaderView>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

using namespace ormel;
using namespace ormel::test;
using client::leases::T_ArSumFrm;
using client::leases::TArCardFrm;

namespace {

TDateTime Day(int AYear, int AMonth, int ADay)
{
    return TDateTime::EncodeDate(AYear, AMonth, ADay);
}

// A server that answers each calculation date with the period that begins on it.
struct TPeriods {
    struct TPeriod {
        TDateTime Beg, End; // End 0: open
        double Sum;
    };
    std::vector<TPeriod> List;
    // Collects the dates in the order they were asked, so a test can check both which dates the
    // run tried and where it stopped.
    std::vector<QDate> Asked;
    // Looks for a period whose first day equals ADat exactly. A date inside a period does not
    // count, so any other date ends in false with a reason in ErrorText, which is how the tests
    // stand in for a date the server cannot compute.
    bool operator()(TDateTime ADat, T_ArSumFrm::TCalcResult& R)
    {
        Asked.push_back(ADat.ToQDate());
        for (const TPeriod& p : List)
            if (p.Beg == ADat) {
                R.BegDat = p.Beg;
                R.EndDat = p.End;
                R.ArSum = R.ArLgotSum = Currency::FromDouble(p.Sum);
                R.ArTextSum = QStringLiteral("А= %1").arg(p.Sum);
                return true;
            }
        R.ErrorText = QStringLiteral("нет периода");
        return false;
    }
};

class ArSumFormTest : public LeaseCardTest {
protected:
    // The card of contract AID in mode AMode with its planned-sums page shown.
    T_ArSumFrm* OpenSums(TArCardFrm& ACard, client::TMain& AMain, int AID, int AMode)
    {
        // A contract missing from the list and a card that will not open both end as a null
        // result, so callers have to assert on the pointer before using it.
        client::TMainReestrPage* page = LeaseList(AMain, AID);
        if (!page || !Open(ACard, page, AMode))
            return nullptr;
        ACard.show();
        ACard.ShowPage(QStringLiteral("MainArSumTab"));
        // The cast also gives null when the page has no subform under this name or one of another
        // type.
        return dynamic_cast<T_ArSumFrm*>(ACard.SubForm(QStringLiteral("ArSum")));
    }
    // Folds the sums stored for one document into a single line ordered by start date, for example
    // "9200.00:2024-01-01-:N" for an open period typed by the run. The coalesce matters: joining a
    // null EndDat with || would make the whole row null, and string_agg would silently leave it
    // out.
    std::string Rows(int ADoc)
    {
        return Sql("select string_agg(ArSum || ':' || to_char(BegDat, 'YYYY-MM-DD') || '-' || coalesce(to_char(EndDat, "
                   "'YYYY-MM-DD'), '') || ':' || IsManual, ',' order by BegDat) from ArSum where Arenda_ID = "
            + std::to_string(ADoc));
    }
};

} // namespace

TEST_F(ArSumFormTest, TheRunOverAllPeriodsReplacesTheDocumentsSumsAndIsSavedWithTheCard)
{
    client::TMain main(*FDM);
    MessageLog messages;
    {
        // The card lives in an inner block, so it is already destroyed when the checks after the
        // block read the database. They see only what the save has written.
        TArCardFrm card;
        T_ArSumFrm* sums = OpenSums(card, main, 2, 2);
        ASSERT_NE(sums, nullptr);
        ASSERT_EQ(sums->CDS_->RecordCount(), 1);
        // contract 2 begins on 2023-07-01 and has no end: the run stops at the first open period
        TPeriods periods {{{Day(2023, 7, 1), Day(2023, 12, 31), 8800}, {Day(2024, 1, 1), TDateTime(), 9200}}};
        // Passed by reference so that the asked dates land in this very object and not in a copy
        // held by Calc. The periods must therefore outlive each call of the calculation.
        sums->Calc = std::ref(periods);
        ASSERT_TRUE(sums->AutoSum()) << messages.Texts.join(QLatin1Char('|')).toStdString();
        // The first date is the contract's start. Its period ends on 2023-12-31, so the next date
        // asked is the day after, 2024-01-01. That period is open, so no third date follows.
        EXPECT_EQ(periods.Asked, (std::vector {QDate(2023, 7, 1), QDate(2024, 1, 1)}));
        EXPECT_EQ(messages.Texts,
            QStringList {
                QStringLiteral("Все суммы по текущему документу будут перерасчитаны\r\nПродолжить выполнение операции?")});
        EXPECT_EQ(sums->CDS_->RecordCount(), 2);
        // After the run the card's own fields carry the last period: its sum of 9200 and, because
        // it is open, an empty end date.
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArSum")).AsFloat(), 9200);
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("ArEndDatSum")).IsNull());
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    EXPECT_EQ(Rows(2), "8800.00:2023-07-01-2023-12-31:N,9200.00:2024-01-01-:N");
    EXPECT_EQ(Sql("select count(*) from ArSum where ID = 3"), "0") << "the document's old row is replaced";
}

TEST_F(ArSumFormTest, AFailedRunBringsEveryDeletedRowBackAndSaysWhy)
{
    client::TMain main(*FDM);
    // In the first case the period beginning on 2024-01-01 ends on 2023-12-31, so the day after
    // its end is 2024-01-01 again and the run would ask for that date forever. In the second no
    // period begins on 2024-01-01, so the reason given by TPeriods appears inside the message.
    const struct {
        const char* What;
        TPeriods Periods;
        const char* Said;
    } cases[] = {
        {"a period that does not advance",
            {{{Day(2023, 7, 1), Day(2023, 12, 31), 8800}, {Day(2024, 1, 1), Day(2023, 12, 31), 9200}}},
            "Ошибка выполнения операции\r\nОшибка определения периодов действия сумм планируемой платы. Обнаружено "
            "зацикливание расчета\r\nДата расчета: 01.01.2024\r\nПериод: с 01.01.2024 по 31.12.2023\r\n\r\nОперация не "
            "выполнена"},
        {"a date the server cannot compute", {{{Day(2023, 7, 1), Day(2023, 12, 31), 8800}}},
            "Ошибка выполнения операции\r\nОшибка расчета на дату: 01.01.2024!\r\nнет периода\r\n\r\n\r\nОперация не "
            "выполнена"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        MessageLog messages;
        TArCardFrm card;
        T_ArSumFrm* sums = OpenSums(card, main, 2, 2);
        ASSERT_NE(sums, nullptr);
        // The table is const while answering records the asked dates, so each case works on its
        // own copy.
        TPeriods periods = c.Periods;
        sums->Calc = std::ref(periods);
        EXPECT_FALSE(sums->AutoSum());
        ASSERT_FALSE(messages.Texts.isEmpty());
        // Only the last message is compared, because the question that confirms the run may stand
        // before it in the log.
        EXPECT_EQ(messages.Texts.back(), QString::fromUtf8(c.Said));
        ASSERT_EQ(sums->CDS_->RecordCount(), 1);
        // The old key and not just the old sum is checked: a row brought back keeps ID 3, whereas
        // a row made anew would not be the deleted one.
        EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("ID")).AsInteger(), 3);
        EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("ArSum")).AsFloat(), 8750);
        EXPECT_EQ(card.CDS->FieldByName(QStringLiteral("ArSum")).AsFloat(), 8750);
        // Drops whatever changes are still pending in the card, so that they do not go along into
        // its closing.
        card.CancelUpdatesCDS();
    }
    EXPECT_EQ(Rows(2), "8750.00:2023-07-01-:N");
}

TEST_F(ArSumFormTest, TheRunAsksTheServerThroughTheProgramsCalculation)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    T_ArSumFrm* sums = OpenSums(card, main, 2, 2);
    ASSERT_NE(sums, nullptr);
    T_ArSumFrm::TCalcResult one;
    // Calc is left as the form set it, and its answer is kept as the expected value. The test thus
    // compares the run with a direct question for the same date and needs no fixed sum of its own.
    ASSERT_TRUE(sums->Calc(Day(2023, 7, 1), one)) << one.ErrorText.toStdString();
    const bool ran = sums->AutoSum();
    ASSERT_TRUE(ran) << messages.Texts.join(QLatin1Char('|')).toStdString();
    // The run begins on 2023-07-01, the same date that was asked directly, so the first row is the
    // one to compare.
    sums->CDS_->First();
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("ArSum")).AsFloat(), one.ArSum.ToDouble());
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("ArTextSum")).AsString(), one.ArTextSum);
    card.CancelUpdatesCDS();
}

TEST_F(ArSumFormTest, TheContractEditsOnlyItsOwnSumsAndATypedSumIsMarkedManual)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    T_ArSumFrm* sums = OpenSums(card, main, 1, 2);
    ASSERT_NE(sums, nullptr);
    ASSERT_EQ(sums->Mode(), 2);
    ASSERT_EQ(sums->CDS_->RecordCount(), 2) << "the contract's sums and its agreement's";
    // the agreement's row is shown, not edited from the contract
    ASSERT_TRUE(sums->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(2))));
    // The controls depend on the current row, so they are refreshed after each move before their
    // state is read. The same two controls must then flip between row 2, the agreement's, and row
    // 1, the contract's own.
    sums->RefreshControls();
    EXPECT_FALSE(sums->DelBtn->isEnabled());
    EXPECT_TRUE(sums->ArSumDBEdit->ReadOnly());
    ASSERT_TRUE(sums->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
    sums->RefreshControls();
    EXPECT_TRUE(sums->DelBtn->isEnabled());
    EXPECT_FALSE(sums->ArSumDBEdit->ReadOnly());

    ASSERT_TRUE(sums->AddRow());
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 1);
    // The sum's date stays empty on a fresh row and is filled only once a sum is typed, as the
    // checks below show.
    EXPECT_TRUE(sums->CDS_->FieldByName(QStringLiteral("ArDatSum")).IsNull());
    // Setting this one field sets off the form's rules: the row is marked manual, the empty
    // ArLgotSum takes the same 15000 and the sum's date becomes today.
    sums->CDS_->FieldByName(QStringLiteral("ArSum")).SetAsFloat(15000);
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("IsManual")).AsString(), QStringLiteral("Y"));
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("ArLgotSum")).AsFloat(), 15000);
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("ArDatSum")).AsDateTime(), TDateTime::Today());
    // The copying also has to respect a value already present: with ArSum at 15000, typing 14000
    // into ArLgotSum leaves ArSum alone.
    sums->CDS_->FieldByName(QStringLiteral("ArLgotSum")).SetAsFloat(14000);
    EXPECT_EQ(sums->CDS_->FieldByName(QStringLiteral("ArSum")).AsFloat(), 15000) << "a sum already there stays";
    card.CancelUpdatesCDS();
}

// The rent-sum form's box "Требует администрирование поступлений" follows the mark the card sets on its
// own (a new payment scheme of an actual contract), and a click on it takes the mark off again.
TEST_F(ArSumFormTest, TheReceiptsBoxFollowsTheMarkTheCardSets)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    T_ArSumFrm* sums = OpenSums(card, main, 2, 2);
    ASSERT_NE(sums, nullptr);
    // isHidden tells whether the box itself was hidden, regardless of whether its parents are on
    // screen at the moment.
    ASSERT_FALSE(sums->NeedUNachPlatCB->isHidden()) << "the mark is kept for property leases";
    EXPECT_FALSE(sums->NeedUNachPlatCB->isChecked());
    PickScheme(card, QStringLiteral("Ежегодно"));
    EXPECT_TRUE(sums->NeedUNachPlatCB->isChecked()) << "the scheme's change marked the receipts";
    sums->NeedUNachPlatCB->click();
    EXPECT_FALSE(sums->NeedUNachPlatCB->isChecked());
    // The tick alone could change without its data, so the row behind it is looked up too: after
    // the click no check with SpCheckName_ID 1 may remain.
    db::TDataSet* checks = card.GetChecksCDSForUNachPlatAdmin();
    ASSERT_NE(checks, nullptr);
    EXPECT_FALSE(checks->Locate(QStringLiteral("SpCheckName_ID"), Variant(int32_t(1)))) << "the mark went with the tick";
    card.CancelUpdatesCDS();
}

namespace {

// What the rules said while refusing the post; empty when it went through.
QString PostRefusal(db::TDataSet* ARows)
{
    QStringList said;
    // The message handler is global, so the current one is kept and put back after the post. The
    // temporary one writes into a local list by reference and must not stay installed once this
    // function returns.
    const client::TDSMessageProc shown = client::DSMessageProc;
    client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { said << AText; };
    bool refused = false;
    try {
        ARows->Post();
    } catch (const std::exception&) {
        refused = true;
    }
    client::DSMessageProc = shown;
    // Messages shown during a post that succeeded are dropped, so a non-empty result always means
    // that the post threw.
    return refused ? said.join(QLatin1Char('|')) : QString();
}

// Writes the share as a fraction without posting it: 3 over 2 stands for 150%, 0 over 5 for 0%.
// The caller decides when to post and so when the rules run.
void SetShare(db::TDataSet* ARows, double AUp, double ADown)
{
    ARows->FieldByName(QStringLiteral("Dolja_Up")).SetAsFloat(AUp);
    ARows->FieldByName(QStringLiteral("Dolja_Down")).SetAsFloat(ADown);
}

} // namespace

// The share dialog of a contract's object: a new share has an open period, a share above the whole
// object and an overlapping period are refused, "Выполнить" keeps the shares for the card's save and
// "Отменить" takes them back.
TEST_F(ArSumFormTest, AnObjectsSharesAreCheckedInTheirDialogAndSavedWithTheCard)
{
    client::TMain main(*FDM);
    MessageLog messages;
    {
        TArCardFrm card;
        client::TMainReestrPage* page = LeaseList(main, 1);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Open(card, page, 2));
        card.show();
        card.ShowPage(QStringLiteral("ArObjTab"));
        auto* objects = dynamic_cast<client::leases::T_ArObjFrm*>(card.SubForm(QStringLiteral("ArObj")));
        ASSERT_NE(objects, nullptr);
        ASSERT_TRUE(objects->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(1))));
        QStringList refusals;
        // Takes the place of the dialog's modal run, and the returned code tells the form whether
        // the shares are kept. The checks inside are EXPECT ones because a fatal assertion returns
        // without a value, which does not compile in a lambda that returns int.
        objects->RunDoljaDialog = [&](client::leases::T_ArObjDoljaFrm& ADialog) {
            ADialog.show(); // its rules check the shares while it is in sight
            EXPECT_EQ(ADialog.windowTitle(), QStringLiteral("Доли объекта по договору"));
            EXPECT_TRUE(ADialog.CDS_->IsEmpty());
            EXPECT_TRUE(ADialog.AddRow());
            db::TDataSet* rows = ADialog.CDS_;
            EXPECT_EQ(rows->FieldByName(QStringLiteral("Key_ID")).AsInteger(), 1);
            EXPECT_EQ(rows->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
            EXPECT_TRUE(rows->FieldByName(QStringLiteral("BegDat")).IsNull());
            EXPECT_TRUE(rows->FieldByName(QStringLiteral("EndDat")).IsNull());
            SetShare(rows, 3, 2);
            refusals << PostRefusal(rows);
            // The refused row is still being edited, so the same row is corrected. 0 over 5 gives
            // 0%, the lower edge of the permitted range, and the post goes through with an empty
            // refusal.
            SetShare(rows, 0, 5);
            refusals << PostRefusal(rows);
            EXPECT_TRUE(ADialog.AddRow());
            refusals << PostRefusal(rows); // the same open period again: refused once posted, so taken away
            rows->Cancel();
            // Removes the second, overlapping row, so that only the 0 over 5 share is left when
            // the dialog is accepted.
            ADialog.DelBtnClick();
            ADialog.OkBtnClick();
            return ADialog.result();
        };
        objects->DoljaBtnClick();
        EXPECT_EQ(refusals,
            (QStringList {
                QStringLiteral("Для данного объекта доля составляет 150%.\r\nДоля должна быть в промежутке от 0% до 100%!!!"),
                QString(), QStringLiteral("Обнаружено пересечение периодов действия долей объекта договора!")}));

        // a second visit that is cancelled leaves the first one's share alone
        objects->RunDoljaDialog = [&](client::leases::T_ArObjDoljaFrm& ADialog) {
            EXPECT_EQ(ADialog.CDS_->RecordCount(), 1);
            ADialog.DelBtnClick();
            // The row was deleted in the dialog, yet the rejected result has to bring it back. The
            // database check at the end of the test proves it by finding the share saved.
            return int(QDialog::Rejected);
        };
        objects->DoljaBtnClick();
        EXPECT_TRUE(card.Save(true, true)) << messages.Texts.join(QLatin1Char('|')).toStdString();
    }
    // The cast to one decimal place fixes the number's text form, and an empty start date is shown
    // as "-", so the one remaining row can be compared as "0.0/5.0:-:1".
    EXPECT_EQ(
        Sql("select string_agg(Dolja_Up::numeric(6,1) || '/' || Dolja_Down::numeric(6,1) || ':' || coalesce(to_char(BegDat, "
            "'YYYY-MM-DD'), '-') || ':' || Arenda_ID, ',') from ArObj_Dolja where Key_ID = 1"),
        "0.0/5.0:-:1");
}

// The claims page holds the claims register's list, reached through the docking alias "Isk", with the
// contract's own claims only; another contract shows none of them.
TEST_F(ArSumFormTest, TheClaimsPageListsTheContractsClaims)
{
    client::TMain main(*FDM);
    MessageLog messages;
    // Contract 3 has one claim and contract 2 has none. The second pair shows that the list is
    // narrowed to the contract and that the page is still there when it has nothing to list.
    for (const auto& [contract, claims] : {std::pair {3, 1}, std::pair {2, 0}}) {
        SCOPED_TRACE(contract);
        TArCardFrm card;
        client::TMainReestrPage* page = LeaseList(main, contract);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(Open(card, page, 1));
        card.show();
        ASSERT_TRUE(card.PageVisible(QStringLiteral("IskTab")));
        card.ShowPage(QStringLiteral("IskTab"));
        auto* panel = ui::ChildOf<ui::TOrmelDockPanel>(card, QStringLiteral("Isk_DockPanel"));
        ASSERT_NE(panel, nullptr) << messages.Texts.join(QLatin1Char('|')).toStdString();
        auto* list = dynamic_cast<client::forms::TReestrListForm*>(panel->EmbeddedForm());
        ASSERT_NE(list, nullptr);
        ASSERT_NE(list->CDS, nullptr);
        EXPECT_EQ(list->CDS->RecordCount(), claims);
        if (claims) {
            EXPECT_EQ(list->CDS->FieldByName(QStringLiteral("ID")).AsInteger(), 1);
        }
    }
}

// The calculator of a main contract's planned rent over a period: proposed on the contract's own period,
// a period that is not whole or runs backwards refused, the server's totals shown with the period's
// one-time accruals and payments, and nothing written into the contract; an agreement has no calculator.
TEST_F(ArSumFormTest, TheCalculatorShowsAPeriodsTotalsAndLeavesTheContractAsItWas)
{
    client::TMain main(*FDM);
    MessageLog messages;
    TArCardFrm card;
    T_ArSumFrm* sums = OpenSums(card, main, 2, 1);
    ASSERT_NE(sums, nullptr);
    ASSERT_TRUE(sums->CalcAPItem->isEnabled());
    // A snapshot to compare with after the calculator closes. ArSum may be null, and without the
    // coalesce that would turn the whole joined text into null.
    const std::string before
        = Sql("select BegDat || '|' || PlanEndDat || '|' || coalesce(ArSum::text, '') from Arenda where ID = 2");
    // Set from inside the callback. Without it the test would pass even if the calculator never
    // appeared and none of the checks in the lambda ran.
    bool shown = false;
    const auto work = [&](client::leases::TCalcAPFrm& ACalc) {
        shown = true;
        db::TDataSet& v = ACalc.Values();
        EXPECT_EQ(v.FieldByName(QStringLiteral("BegDat")).AsDateTime().ToQDate(), QDate(2023, 7, 1));
        EXPECT_EQ(v.FieldByName(QStringLiteral("EndDat")).AsDateTime().ToQDate(), QDate(2026, 6, 30))
            << "no end: the planned one";
        const struct {
            QDate Beg, End;
            const char* Said;
        } refused[] = {
            {QDate(), QDate(2024, 12, 31), "Дата начала периода расчета обязательно должна быть заполнена!"},
            {QDate(2024, 1, 1), QDate(), "Дата окончания периода расчета обязательно должна быть заполнена!"},
            {QDate(2024, 12, 31), QDate(2024, 1, 1), "Дата начала должна быть ранее даты окончания!"},
        };
        for (const auto& c : refused) {
            v.Edit();
            // Both dates are written in each case, with an invalid QDate meaning an emptied field,
            // so that nothing is carried over from the case before.
            for (auto [field, date] : {std::pair {"BegDat", c.Beg}, std::pair {"EndDat", c.End}}) {
                if (date.isValid())
                    v.FieldByName(QString::fromLatin1(field)).SetAsDateTime(TDateTime::FromQDate(date));
                else
                    v.FieldByName(QString::fromLatin1(field)).Clear();
            }
            v.Post();
            // Cleared after the post and right before the calculation, so the comparison sees only
            // what Calc itself says.
            messages.Texts.clear();
            EXPECT_FALSE(ACalc.Calc()) << c.Said;
            EXPECT_EQ(messages.Texts, QStringList {QString::fromUtf8(c.Said)});
            EXPECT_TRUE(v.FieldByName(QStringLiteral("Itogo")).IsNull());
        }
        v.Edit();
        v.FieldByName(QStringLiteral("BegDat")).SetAsDateTime(TDateTime::FromQDate(QDate(2024, 1, 1)));
        v.FieldByName(QStringLiteral("EndDat")).SetAsDateTime(TDateTime::FromQDate(QDate(2024, 12, 31)));
        v.Post();
        // A failed assertion here leaves only this lambda. The timer's code still goes on to close
        // the dialog, so the modal loop ends in that case too.
        ASSERT_TRUE(ACalc.Calc());
        const double sum = v.FieldByName(QStringLiteral("Sum")).AsFloat(),
                     nach = v.FieldByName(QStringLiteral("NachSum")).AsFloat(),
                     plat = v.FieldByName(QStringLiteral("PlatSum")).AsFloat();
        EXPECT_GT(sum, 0) << v.FieldByName(QStringLiteral("WarnStr")).AsString().toStdString();
        EXPECT_FALSE(v.FieldByName(QStringLiteral("TextSum")).AsString().isEmpty());
        // Accruals add to the planned rent and payments reduce it: a rent of 1200 with 100 accrued
        // and 300 paid would give 1000.
        EXPECT_DOUBLE_EQ(v.FieldByName(QStringLiteral("Itogo")).AsFloat(), sum + nach - plat);
    };
    // the calculator is modal: it is worked once it shows, then closed
    sums->BeforeCalcAPShown = [&](client::leases::TCalcAPFrm& ACalc) {
        // A zero timer fires only when an event loop runs, which here is the dialog's own, so the
        // work starts after the modal call has begun. The work is captured by reference, which
        // holds because ShowCalcAP does not return before the dialog is closed.
        QTimer::singleShot(0, &ACalc, [&work, calc = &ACalc] {
            work(*calc);
            calc->CancelBtn->click();
        });
    };
    sums->ShowCalcAP();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(client::IsDataSetModified(card.CDS));
    EXPECT_EQ(Sql("select BegDat || '|' || PlanEndDat || '|' || coalesce(ArSum::text, '') from Arenda where ID = 2"), before);
}

TEST(ArSumRows, ARowIsStruckOutOutsideItsPeriodBoldForTheCardsDocumentGreyWithoutItsIssueDate)
{
    // The day is fixed and handed to RowLook, so the outcome does not depend on the date on which
    // the test runs.
    const TDateTime day = Day(2025, 6, 15);
    struct TCase {
        const char* Name;
        TDateTime Beg, End;
        bool Own, DeliveryShown, DeliveryEmpty, Selected;
        bool StrikeOut, Bold, Grey;
    };
    // Both ends of a period belong to it: with 15 June as the day, a row beginning or ending on it
    // is not struck out, while one that ended on the 14th or begins on the 16th is. An empty date
    // sets no limit on its side. Grey needs all three: the issue date column shown, the date empty
    // and the row not selected.
    const TCase cases[] = {
        {"holds the day", Day(2025, 1, 1), Day(2025, 12, 31), true, false, false, false, false, true, false},
        {"begins on the day", day, Day(2025, 12, 31), false, false, false, false, false, false, false},
        {"ends on the day", Day(2025, 1, 1), day, false, false, false, false, false, false, false},
        {"ended the day before", Day(2025, 1, 1), Day(2025, 6, 14), true, false, false, false, true, true, false},
        {"begins the day after", Day(2025, 6, 16), TDateTime(), false, false, false, false, true, false, false},
        {"no dates at all", TDateTime(), TDateTime(), false, false, false, false, false, false, false},
        {"open end", Day(2020, 1, 1), TDateTime(), false, false, false, false, false, false, false},
        {"no issue date, shown", Day(2020, 1, 1), TDateTime(), false, true, true, false, false, false, true},
        {"no issue date, selected", Day(2020, 1, 1), TDateTime(), false, true, true, true, false, false, false},
        {"no issue date, not shown", Day(2020, 1, 1), TDateTime(), false, false, true, false, false, false, false},
        {"issue date there", Day(2020, 1, 1), TDateTime(), false, true, false, false, false, false, false},
    };
    for (const TCase& c : cases) {
        const T_ArSumFrm::TRowLook l
            = T_ArSumFrm::RowLook(c.Beg, c.End, c.Own, c.DeliveryShown, c.DeliveryEmpty, c.Selected, day);
        EXPECT_EQ(l.StrikeOut, c.StrikeOut) << c.Name;
        EXPECT_EQ(l.Bold, c.Bold) << c.Name;
        EXPECT_EQ(l.Grey, c.Grey) << c.Name;
    }
}

// The card's list draws its own document's sums bold and the agreement's plain, a period that ended struck
// out (the contract's own sum ended in 2023, the agreement's is open); "Учет НДС" follows the lease
// constant and not the land one.
TEST_F(ArSumFormTest, TheListDrawsTheCardsOwnSumsBoldAndTheLeaseConstantShowsTheTaxMark)
{
    client::TMain main(*FDM);
    MessageLog messages;
    // the row is told by its sum: the grid shows no key
    auto look = [](T_ArSumFrm& ASums, double ASum) {
        auto* d = dynamic_cast<client::services::TCustomDrawDelegate*>(ASums.Grid->itemDelegate());
        EXPECT_NE(d, nullptr);
        QStyleOptionViewItem o;
        const int c = ASums.Grid->Model().ColumnOfField(QStringLiteral("ArSum"));
        for (int row = 0; d && c >= 0 && row < ASums.Grid->Model().rowCount(); ++row) {
            // Sums are compared as floating-point numbers, hence the small tolerance and not
            // strict equality.
            if (std::abs(ASums.Grid->Model().Value(row, c).AsFloat() - ASum) < 0.001) {
                // Starts from a plain font, so that any bold or strike-out seen afterwards was put
                // there by the delegate.
                o.font = QFont();
                d->OnCustomDrawCell(ASums.Grid->model()->index(row, 0), o);
            }
        }
        return std::make_pair(o.font.bold(), o.font.strikeOut());
    };
    // The two constants are given opposite values in both passes. If the form followed the land
    // constant, the tax mark would be shown in the first pass and hidden in the second, and both
    // would fail.
    for (const auto& [lease, land, shown] : {std::tuple {"N", "Y", false}, std::tuple {"Y", "N", true}}) {
        Svc().ConstIndex.insert(QStringLiteral("SHOWARSUMWITHNDS"), QString::fromLatin1(lease));
        Svc().ConstIndex.insert(QStringLiteral("SHOWLARSUMWITHNDS"), QString::fromLatin1(land));
        TArCardFrm card;
        T_ArSumFrm* sums = OpenSums(card, main, 1, 2);
        ASSERT_NE(sums, nullptr);
        // Visibility is asked relative to the form, so the answer does not depend on whether the
        // windows around it are on screen.
        EXPECT_EQ(sums->WithNDSDBEdit->isVisibleTo(sums), shown) << lease;
        const int column = ui::FindColumnIndexByFieldName(*sums->Grid, QStringLiteral("WithNDS"));
        ASSERT_GE(column, 0);
        EXPECT_EQ(sums->Grid->header()->isSectionHidden(column), !shown) << lease;
        EXPECT_TRUE(
            sums->Grid->header()->isSectionHidden(ui::FindColumnIndexByFieldName(*sums->Grid, QStringLiteral("Arenda_ID"))));
        EXPECT_EQ(look(*sums, 12345.67), std::make_pair(true, true)) << "the contract's own sum, ended";
        EXPECT_EQ(look(*sums, 13580.24), std::make_pair(false, false)) << "the agreement's, open";
        card.CancelUpdatesCDS();
    }
    // Takes the constants out of the index again, so that the values set for this test do not stay
    // there after it.
    Svc().ConstIndex.remove(QStringLiteral("SHOWARSUMWITHNDS"));
    Svc().ConstIndex.remove(QStringLiteral("SHOWLARSUMWITHNDS"));
}
