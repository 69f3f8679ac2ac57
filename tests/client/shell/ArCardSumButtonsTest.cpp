// The planned payment of both contract cards over the real server and the demo database: "Расчет" takes
// what the demo's formulas give on the calculation date into the card, "В документ" moves that sum into a new
// planned-sum row with the card's mark of a sum typed by hand, "Авторасчет сумм за периоды в документ" runs
// only where the constants allow it, and the buttons follow the card's mode.
#include "LeaseCardFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/leases/ArCardForm.h"
#include "client/leases/ArCardStates.h"
#include "client/leases/ArDetailForms.h"
#include "client/leases/LArCardForm.h"
#include "client/services/money/PaymentRegisters.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <deque>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::TMainReestrPage;
using client::leases::ComputeArCardStates;
using client::leases::T_ArSumFrm;
using client::leases::TArCardFrm;
using client::leases::TArCardStateInput;
using client::leases::TLArCardFrm;

namespace {

// Answers every message box with the next lined-up button (1-based; none left: the first) and keeps each
// box's text and its buttons' captions.
struct Answering {
    // One entry goes into each list per box answered, so Texts[i] and Buttons[i] describe the same
    // box, in the order the boxes came up.
    QStringList Texts, Buttons;
    // Taken from the front, one per box. A test may fill it after opening its card, so that a box
    // shown while the card opens does not use up an answer meant for a later click.
    std::deque<int> Answers;
    // A modal box blocks the call that raised it but keeps the event loop running, so this timer
    // still fires and can press a button. That lets a test call click() and carry on once the
    // boxes are gone.
    QTimer Timer;
    Answering()
    {
        Timer.setInterval(20);
        // The lambda holds this, which is sound because the timer is a member: it dies with the
        // struct and takes the connection along. A QTimer cannot be copied, so neither can the
        // struct.
        QObject::connect(&Timer, &QTimer::timeout, [this] {
            // With no modal window the cast of null gives null, and a modal window of another type
            // fails the cast. Both are left alone until the next tick.
            auto* d = dynamic_cast<ui::TOrmelTaskDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // The text and captions are read before the click, because the click closes the box.
            Texts << d->TextLabel->text();
            QStringList captions;
            for (QPushButton* b : d->Buttons)
                captions << b->text();
            Buttons << captions.join(QLatin1Char('|'));
            int answer = 1;
            if (!Answers.empty()) {
                answer = Answers.front();
                Answers.pop_front();
            }
            // Answers count from 1 and are capped at the last button: 3 on a box with two buttons
            // gives min(3, 2) - 1 = 1, the second button.
            d->Buttons[std::min<qsizetype>(answer, d->Buttons.size()) - 1]->click();
        });
        Timer.start();
    }
    // Joined for failure messages, so that an unexpected box shows its wording in the test output.
    std::string All() const { return Texts.join(QStringLiteral(" / ")).toStdString(); }
};

// The texts are compared whole. This one has a single line break before the last sentence where
// kLandUnsaved has two; the lease card's run over all periods also uses the second form.
const QString kLeaseUnsaved = QStringLiteral(
    "Карточка содержит несохраненные изменения, которые не будут учтены в ходе расчета.\r\nДля более корректного расчета "
    "рекомендуем сохранить выполненные изменения. \r\nСохранить изменения?");
const QString kLandUnsaved = QStringLiteral(
    "Карточка содержит несохраненные изменения, которые не будут учтены в ходе расчета.\r\nДля более корректного расчета "
    "рекомендуем сохранить выполненные изменения. \r\n\r\nСохранить изменения?");

QString Text(db::TDataSet* ADataSet, const char* AField)
{
    return ADataSet->FieldByName(QString::fromLatin1(AField)).AsString();
}

// A null date becomes an empty string. The ISO form drops the time of day and matches to_char with
// 'YYYY-MM-DD', so card values and query results can be compared as text.
QString Date(db::TDataSet* ADataSet, const char* AField)
{
    const db::TField& f = ADataSet->FieldByName(QString::fromLatin1(AField));
    return f.IsNull() ? QString() : f.AsDateTime().ToQDate().toString(Qt::ISODate);
}

// Two fixed decimals match the server's 'FM999999990.00' and avoid comparing floating-point
// numbers. Null gives an empty string, which stays distinct from a zero sum, "0.00".
QString Money(db::TDataSet* ADataSet, const char* AField)
{
    const db::TField& f = ADataSet->FieldByName(QString::fromLatin1(AField));
    return f.IsNull() ? QString() : QString::number(f.AsFloat(), 'f', 2);
}

// The card's planned payment as "sum|actual sum|text|second text".
std::string CardSums(db::TDataSet* ACard)
{
    // The planned-sum rows have the same four field names, so this reads a list row as well as the
    // card. Empty parts keep their bars: a card without a second text gives "12345.67|12345.67|148
    // 148,04 руб. в год / 12|".
    return (QStringList {Money(ACard, "ArSum"), Money(ACard, "ArLgotSum"), Text(ACard, "ArTextSum"), Text(ACard, "ArSTextSum")})
        .join(QLatin1Char('|'))
        .toStdString();
}

std::string CardPeriod(db::TDataSet* ACard)
{
    // Two null dates give "|", the same text PeriodOf returns for an open period.
    return (Date(ACard, "ArBegDatSum") + QLatin1Char('|') + Date(ACard, "ArEndDatSum")).toStdString();
}

// Opens either card on a demo contract and asks the server directly for the sum and period it
// would give, so that the tests compare the card with the server's own answer and not with copied
// figures.
class ArCardSumButtonsTest : public LeaseCardTest {
protected:
    void TearDown() override
    {
        // The tests write these constants into ConstIndex themselves. Removing them here keeps a
        // value set by one test from deciding what the cards do in the next; removing a key that
        // was not set does nothing.
        for (const char* c : {"CANCROSSARSUM", "WITHGETPOSSIBLESUMPERIOD"})
            Svc().ConstIndex.remove(QString::fromLatin1(c));
        LeaseCardTest::TearDown();
    }
    // AMode 1 opens the card for viewing and 2 for editing. False means that the list page was not
    // found or the card refused to open, so callers wrap it in ASSERT_TRUE.
    bool OpenLease(TArCardFrm& ACard, TMain& AMain, int AID, int AMode)
    {
        TMainReestrPage* page = LeaseList(AMain, AID);
        if (!page || !Open(ACard, page, AMode))
            return false;
        // Shown because the tests look at isVisible(), which is false for every child of a window
        // that has not been shown.
        ACard.show();
        return true;
    }
    bool OpenLand(TLArCardFrm& ACard, TMain& AMain, int AID, int AMode)
    {
        TMainReestrPage* page = LandList(AMain, AID);
        if (!page)
            return false;
        // The land card is opened through Init directly and not through Open as the lease card is;
        // the page's dataset serves as both of the first two arguments.
        if (!ACard.Init(page->CDS, page->CDS, 157, 11, AMode, true, true, 0, 0, 0, false, false, false, false, false))
            return false;
        ACard.show();
        return true;
    }
    // What the demo's formulas give for the card's contract on a date, as CardSums reads the card.
    std::string Calculated(TArCardFrm& ACard, const QDate& ADate)
    {
        const std::string id = std::to_string(ACard.CDS->FieldByName(QStringLiteral("ID")).AsInteger());
        // concat_ws skips nulls together with their separator, so the texts are coalesced to '' to
        // keep the bars where CardSums puts them.
        return Sql("select concat_ws('|', to_char(v_arsum, 'FM999999990.00'), to_char(v_arlgotsum, 'FM999999990.00'), "
                   "coalesce(v_artextsum, ''), coalesce(v_arstextsum, '')) from UArCalcSum("
            + std::to_string(client::services::GetRowUNPReestr(ACard.CDS)) + ", " + id + ", " + id + ", '"
            + ADate.toString(Qt::ISODate).toStdString() + "', 0, 0, '', '', '', '', 0, 0)");
    }
    // The period in which that sum holds, as CardPeriod reads the card.
    std::string PeriodOf(TArCardFrm& ACard, const QDate& ADate)
    {
        // Both dates are coalesced for the same reason as in Calculated: an open end must still
        // leave its bar.
        return Sql("select concat_ws('|', coalesce(to_char(v_begdat, 'YYYY-MM-DD'), ''), coalesce(to_char(v_enddat, "
                   "'YYYY-MM-DD'), '')) from GetPossibleSumPeriod("
            + std::to_string(ACard.CDS->FieldByName(QStringLiteral("ID")).AsInteger()) + ", '"
            + ADate.toString(Qt::ISODate).toStdString() + "', now()::timestamp, now()::timestamp)");
    }
    // The list of planned sums is built on demand, so this has to run before a test counts its
    // rows or looks at its dataset.
    T_ArSumFrm* Sums(TArCardFrm& ACard)
    {
        ACard.CreateArSumTab(false);
        return ACard.ArSumFrm;
    }
};

} // namespace

// The run over all periods: the land card's everywhere but the listed registers, the pledge and the hand-typed
// sums; the lease card's also only with CanCrossArSum; enabled only when both other buttons are, and "В
// документ" needs the list.
TEST(ArCardStates, TheSumButtonsFollowTheModeTheRegisterAndTheConstants)
{
    // Set changes the common starting input. The four flags are the expected results: the
    // calculation button enabled, the document button enabled, the run over all periods shown, and
    // the same run enabled.
    struct Case {
        const char* Name;
        bool Land;
        std::function<void(TArCardStateInput&)> Set;
        bool Calc, InDoc, AutoShown, Auto;
    };
    // Each case after the first changes one input, so a failure points at one rule. Shown and
    // enabled are separate answers: without CanCrossArSum the lease card's run is hidden yet still
    // enabled. Modes 1 and 7 both stand for viewing.
    const std::vector<Case> cases = {
        {"lease, edit, overlapping sums allowed", false, [](TArCardStateInput&) {}, true, true, true, true},
        {"lease, view", false, [](TArCardStateInput& i) { i.Mode = 1; }, false, false, true, false},
        {"lease, edit without the table right: the mode decides", false, [](TArCardStateInput& i) { i.MainEditRight = false; },
            true, true, true, true},
        {"lease without CanCrossArSum", false, [](TArCardStateInput& i) { i.CanCrossArSum = false; }, true, true, false, true},
        {"lease, a listed register", false, [](TArCardStateInput& i) { i.Reestr = 183; }, true, true, false, true},
        {"lease, sums typed by hand", false, [](TArCardStateInput& i) { i.SumsInForm = true; }, true, true, false, true},
        {"lease pledge", false, [](TArCardStateInput& i) { i.Pledge = true; }, true, true, false, true},
        {"lease without the list", false, [](TArCardStateInput& i) { i.SumListShown = false; }, true, false, true, false},
        {"land, edit, whatever CanCrossArSum", true, [](TArCardStateInput& i) { i.CanCrossArSum = false; }, true, true, true,
            true},
        {"land, view", true, [](TArCardStateInput& i) { i.Mode = 7; }, false, false, true, false},
        {"land, edit without the table right", true, [](TArCardStateInput& i) { i.MainEditRight = false; }, false, false, true,
            false},
        {"land, a listed register", true, [](TArCardStateInput& i) { i.Reestr = 130; }, true, true, false, true},
        {"land pledge", true, [](TArCardStateInput& i) { i.Pledge = true; }, true, true, false, true},
        {"land without the list", true, [](TArCardStateInput& i) { i.SumListShown = false; }, true, false, true, false},
    };
    for (const Case& c : cases) {
        TArCardStateInput in;
        // The starting point is a card in editing with every right granted, on a register that
        // allows the run: 157 for land, 113 for lease.
        in.Mode = 2;
        in.MainEditRight = true;
        in.MayChangeState = true;
        in.MayState = [](int) { return true; };
        in.Right = [](int) { return true; };
        in.LandCard = c.Land;
        in.Reestr = c.Land ? 157 : 113;
        in.CanCrossArSum = true;
        // Applied last, so that the case overrides the starting values and is not overwritten by
        // them.
        c.Set(in);
        const auto s = ComputeArCardStates(in);
        EXPECT_EQ(s.EnabledOf(QStringLiteral("ArCalcSumBtn")), c.Calc) << c.Name;
        EXPECT_EQ(s.EnabledOf(QStringLiteral("ArInDogSumBtn")), c.InDoc) << c.Name;
        EXPECT_EQ(s.VisibleOf(QStringLiteral("AutoSumBtn")), c.AutoShown) << c.Name;
        EXPECT_EQ(s.EnabledOf(QStringLiteral("AutoSumBtn")), c.Auto) << c.Name;
        // Checked for the lease card only, where this button is expected to follow the calculation
        // button.
        if (!c.Land) {
            EXPECT_EQ(s.EnabledOf(QStringLiteral("BMSumCalcBtn")), c.Calc) << c.Name;
        }
    }
}

// The buttons as both cards show them: disabled for viewing, the calculation date editable only in editing;
// the lease card's run over all periods shown only with CanCrossArSum.
TEST_F(ArCardSumButtonsTest, TheButtonsOfBothCardsFollowTheirMode)
{
    TMain main(*FDM);
    MessageLog messages;
    // Two constant values, two modes and two cards make eight combinations. The constant is
    // written before the cards are opened.
    for (const bool cross : {false, true}) {
        Svc().ConstIndex.insert(QStringLiteral("CANCROSSARSUM"), cross ? QStringLiteral("Y") : QStringLiteral("N"));
        for (const int mode : {1, 2}) {
            SCOPED_TRACE(std::string("CanCrossArSum ") + (cross ? "Y" : "N") + ", mode " + std::to_string(mode));
            TArCardFrm lease;
            ASSERT_TRUE(OpenLease(lease, main, 1, mode));
            TLArCardFrm land;
            ASSERT_TRUE(OpenLand(land, main, 700000005, mode));
            // TLArCardFrm derives from TArCardFrm, so both cards go through the same checks by way
            // of the base pointer.
            for (TArCardFrm* card : {static_cast<TArCardFrm*>(&lease), static_cast<TArCardFrm*>(&land)}) {
                const bool isLand = card == &land;
                SCOPED_TRACE(isLand ? "land card" : "lease card");
                // The buttons sit on this page, and a widget on a page that is not current reports
                // isVisible() as false.
                card->ShowPage(QStringLiteral("MainPlatTab"));
                ASSERT_TRUE(card->ArCalcSumBtn->isVisible()) << "on the payments page as the card is built";
                EXPECT_EQ(card->ArCalcSumBtn->isEnabled(), mode == 2);
                EXPECT_EQ(card->ArInDogSumBtn->isEnabled(), mode == 2);
                EXPECT_EQ(card->ArDatSumDBEdit->ReadOnly(), mode == 1);
                EXPECT_TRUE(card->ArSumDBEdit->ReadOnly()) << "the sums are the calculation's";
                // For the lease card the constant decides, while the land card shows the button
                // either way. Mode plays no part here and only governs whether it is enabled.
                EXPECT_EQ(card->AutoSumBtn->isVisible(), isLand || cross);
                EXPECT_EQ(card->AutoSumBtn->isEnabled(), mode == 2);
                EXPECT_EQ(card->ArCalcSumBtn->toolTip(), QStringLiteral("Рассчитать планируемую плату на дату расчета"));
            }
        }
    }
}

// "Расчет" on lease contract 1: the sum of its calculation date and the period it holds in; without the period
// request the period stays; unsaved changes are asked about, "Отмена" stops, "Да" saves first; an empty date is
// today's.
TEST_F(ArCardSumButtonsTest, ACalculationTakesTheSumOfTheCalculationDateIntoTheLeaseCard)
{
    TMain main(*FDM);
    // demoDate is the calculation date stored with contract 1; newDate differs from it, so the
    // database shows whether the card was saved.
    const QDate demoDate(2022, 3, 1), newDate(2024, 6, 1), today = QDate::currentDate();
    struct Case {
        const char* Name;
        std::function<void(TArCardFrm&)> Change; // before the click
        std::deque<int> Answers;
        bool Period; // WithGetPossibleSumPeriod
        QStringList Asked;
        QDate CalcDate; // invalid: nothing calculated
        QString SavedDate; // the contract's ArDatSum in the database afterwards
    };
    // Returns a change to run later, with the date captured by value. An invalid date clears the
    // field. The dataset is left in editing, which is what makes the card count as unsaved.
    auto setDate = [](const QDate& ADate) {
        return [ADate](TArCardFrm& ACard) {
            ACard.CDS->Edit();
            if (ADate.isValid())
                ACard.CDS->FieldByName(QStringLiteral("ArDatSum")).SetAsDateTime(TDateTime::FromQDate(ADate));
            else
                ACard.CDS->FieldByName(QStringLiteral("ArDatSum")).Clear();
        };
    };
    // The first two cases leave Change empty and expect no question. In the others, answer 1
    // presses "Да" and 2 presses "Отмена". The last one saves the cleared date before calculating,
    // so the database ends without a date while the card shows today's.
    const std::vector<Case> cases = {
        {"a saved card", {}, {}, true, {}, demoDate, QStringLiteral("2022-03-01")},
        {"without the period request", {}, {}, false, {}, demoDate, QStringLiteral("2022-03-01")},
        {"an unsaved date, cancelled", setDate(newDate), {2}, true, {kLeaseUnsaved}, QDate(), QStringLiteral("2022-03-01")},
        {"an unsaved date, saved first", setDate(newDate), {1}, true, {kLeaseUnsaved}, newDate, QStringLiteral("2024-06-01")},
        {"no date: today's", setDate(QDate()), {1}, true, {kLeaseUnsaved}, today, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Svc().ConstIndex.insert(QStringLiteral("WITHGETPOSSIBLESUMPERIOD"), c.Period ? QStringLiteral("Y") : QStringLiteral("N"));
        // Declared before the card, so it is destroyed after it and can still answer a box that
        // comes up while the card is being destroyed.
        Answering answers;
        TArCardFrm card;
        ASSERT_TRUE(OpenLease(card, main, 1, 2));
        // Confirms the starting figures in every round, since an earlier case has written to the
        // same contract.
        ASSERT_EQ(CardSums(card.CDS), "12345.67|12345.67|148 148,04 руб. в год / 12|");
        ASSERT_EQ(CardPeriod(card.CDS), "2022-03-01|2023-02-28");
        // An empty std::function throws when called, hence the test.
        if (c.Change)
            c.Change(card);
        // Set by hand so that both outcomes can be told apart: a calculation has to take the mark
        // away, a cancelled one has to leave it.
        card.IsManualFlag = true;
        answers.Answers = c.Answers;
        card.ShowPage(QStringLiteral("MainPlatTab"));
        card.ArCalcSumBtn->click();
        EXPECT_EQ(answers.Texts, c.Asked) << answers.All();
        if (!c.Asked.isEmpty()) {
            EXPECT_EQ(answers.Buttons.front(), QStringLiteral("Да|Отмена"));
        }
        if (c.CalcDate.isValid()) {
            EXPECT_EQ(CardSums(card.CDS), Calculated(card, c.CalcDate));
            EXPECT_EQ(Date(card.CDS, "ArDatSum"), c.CalcDate.toString(Qt::ISODate));
            // When the period is not requested, the period stored with the contract stays, even
            // though the sum is calculated anew.
            EXPECT_EQ(CardPeriod(card.CDS), c.Period ? PeriodOf(card, c.CalcDate) : "2022-03-01|2023-02-28");
            EXPECT_FALSE(card.IsManualFlag);
        } else {
            EXPECT_EQ(CardSums(card.CDS), "12345.67|12345.67|148 148,04 руб. в год / 12|");
            EXPECT_TRUE(card.IsManualFlag);
        }
        // Reads the table and not the card, so it shows what was really saved. A calculation alone
        // saves nothing: only the cases that answer "Да" change this date.
        EXPECT_EQ(QString::fromStdString(Sql("select coalesce(to_char(ArDatSum, 'YYYY-MM-DD'), '') from Arenda where ID = 1")),
            c.SavedDate);
        // A fixed figure beside the comparison with the server, so that a formula that changed on
        // the server would be noticed here.
        if (c.CalcDate == newDate) {
            EXPECT_EQ(Money(card.CDS, "ArLgotSum"), QStringLiteral("315900.00")) << "the demo's rate times the objects' area";
        }
        // Drops the calculated sum and period. Even after the case that saved its new date, the
        // next one therefore starts again from 12345.67 and the period 2022-03-01 to 2023-02-28.
        card.CancelUpdatesCDS();
    }
}

// A calculation the server cannot make leaves the card as it was and says why.
TEST_F(ArCardSumButtonsTest, AFailedCalculationLeavesTheCardAndSaysWhy)
{
    TMain main(*FDM);
    Answering answers;
    TArCardFrm card;
    ASSERT_TRUE(OpenLease(card, main, 1, 2));
    // The formula is removed from the contract's register row only after the card has opened, over
    // a connection of the test's own, so the card opens normally and the failure arises in the
    // calculation itself.
    PgConn c = Db();
    PgExec(c.get(),
        "update SpUNPReestr set ArCalcSum = null where ID = " + std::to_string(client::services::GetRowUNPReestr(card.CDS)));
    card.ArCalcSumBtnClick();
    // One box holds both the card's heading and the server's reason. The reason is looked for
    // inside the text, because the server may put more around it.
    ASSERT_EQ(answers.Texts.size(), 1) << answers.All();
    EXPECT_TRUE(answers.Texts[0].startsWith(QStringLiteral("Ошибка расчета!\r\n"))) << answers.All();
    EXPECT_TRUE(answers.Texts[0].contains(QStringLiteral("Не найден алгоритм автоматического расчета"))) << answers.All();
    // The sums and the date are both compared, so a half-applied result would fail the test.
    EXPECT_EQ(CardSums(card.CDS), "12345.67|12345.67|148 148,04 руб. в год / 12|");
    EXPECT_EQ(Date(card.CDS, "ArDatSum"), QStringLiteral("2022-03-01"));
}

// "В документ" adds a row of the card's document to the planned sums with the card's sum, date and period, shown
// and in editing; it is marked typed by hand exactly when the card's sum was typed, and the card's mark goes.
TEST_F(ArCardSumButtonsTest, TheLeaseCardsSumGoesIntoANewPlannedSumRow)
{
    TMain main(*FDM);
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a sum typed on the card" : "the calculated sum");
        Answering answers;
        TArCardFrm card;
        ASSERT_TRUE(OpenLease(card, main, 1, 2));
        card.ShowPage(QStringLiteral("MainPlatTab"));
        // Calculating first gives both rounds the same sum and no mark of a typed one, so that
        // only the typing below can set the mark.
        card.ArCalcSumBtn->click();
        ASSERT_TRUE(answers.Texts.isEmpty()) << answers.All();
        if (typed) {
            // the card's editor as a user types into it: the actual sum follows an empty one
            card.CDS->FieldByName(QStringLiteral("ArLgotSum")).Clear();
            // The handler is called the way the editor would call it, and the new sum is then put
            // into the field. Afterwards the mark is set, and the actual sum, emptied just before,
            // holds the same 15000.00.
            Variant value(15000.0);
            QString error;
            bool valid = true;
            card.ArSumDBEdit->OnValidate(nullptr, value, error, valid);
            card.CDS->FieldByName(QStringLiteral("ArSum")).SetAsFloat(15000);
            EXPECT_TRUE(card.IsManualFlag);
            EXPECT_EQ(Money(card.CDS, "ArLgotSum"), QStringLiteral("15000.00"));
        }
        T_ArSumFrm* sums = Sums(card);
        ASSERT_NE(sums, nullptr);
        const int before = sums->CDS_->RecordCount();
        card.ArInDogSumBtn->click();
        // The lease card moves even a typed sum without a question and sets the row's mark itself;
        // the land card asks.
        EXPECT_TRUE(answers.Texts.isEmpty()) << answers.All();
        db::TDataSet* rows = sums->CDS_;
        // The new row is still being inserted and is the current one, so the reads below see it.
        // It has to be an ASSERT, because otherwise they would describe some other row.
        ASSERT_EQ(rows->State(), db::dsInsert);
        EXPECT_EQ(card.PageControl->currentWidget(), card.MainArSumTab);
        EXPECT_EQ(card.ArSumPageControl->currentWidget(), card.ArSumTab);
        EXPECT_EQ(CardSums(rows), CardSums(card.CDS));
        EXPECT_EQ(Date(rows, "ArDatSum"), QStringLiteral("2022-03-01"));
        // The row keeps its period in BegDat and EndDat, the card in ArBegDatSum and ArEndDatSum,
        // so the two are joined here in CardPeriod's form.
        EXPECT_EQ(Date(rows, "BegDat") + QLatin1Char('|') + Date(rows, "EndDat"), QString::fromStdString(CardPeriod(card.CDS)));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 1);
        EXPECT_EQ(Text(rows, "DogNum"), Text(card.CDS, "DogNum"));
        EXPECT_EQ(Date(rows, "DogDat"), Date(card.CDS, "DogDat"));
        EXPECT_EQ(Text(rows, "IsManual"), typed ? QStringLiteral("Y") : QStringLiteral("N"));
        EXPECT_FALSE(card.IsManualFlag);
        // Cancelling the unposted row brings the count back to where it was, which shows that the
        // button added one row and posted nothing.
        rows->Cancel();
        EXPECT_EQ(rows->RecordCount(), before);
        card.CancelUpdatesCDS();
    }
}

// The lease card runs over all periods only where CanCrossArSum is "Y": otherwise it says so and leaves the card
// and its sums, changed or not; with it, the unsaved changes are asked about with the choice to go on unsaved.
TEST_F(ArCardSumButtonsTest, TheLeaseCardsRunOverAllPeriodsFollowsCanCrossArSum)
{
    TMain main(*FDM);
    {
        // The constant is left unset here, not set to "N": a missing value has to refuse the run
        // as well.
        Answering answers;
        TArCardFrm card;
        ASSERT_TRUE(OpenLease(card, main, 2, 2));
        T_ArSumFrm* sums = Sums(card);
        ASSERT_NE(sums, nullptr);
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("изменено"));
        card.AutoSumBtnClick();
        // Although the card has an unsaved change, the refusal is the only box: the constant is
        // checked before the question about saving.
        ASSERT_EQ(answers.Texts.size(), 1) << answers.All();
        EXPECT_TRUE(answers.Texts[0].startsWith(QStringLiteral(
            "Технология работы с суммами планируемой платы в Вашей организации не предполагает использование данного "
            "режима.\r\n")));
        EXPECT_TRUE(
            answers.Texts[0].endsWith(QStringLiteral("Настройка производится с использованием константы CanCrossArSum.")));
        EXPECT_EQ(answers.Buttons[0], QStringLiteral("OK"));
        ASSERT_EQ(sums->CDS_->RecordCount(), 1);
        EXPECT_EQ(Money(sums->CDS_, "ArSum"), QStringLiteral("8750.00"));
        EXPECT_EQ(Money(card.CDS, "ArSum"), QStringLiteral("8750.00"));
        EXPECT_EQ(Text(card.CDS, "Prim"), QStringLiteral("изменено"));
        card.CancelUpdatesCDS();
    }
    Svc().ConstIndex.insert(QStringLiteral("CANCROSSARSUM"), QStringLiteral("Y"));
    const QString recalc
        = QStringLiteral("Все суммы по текущему документу будут перерасчитаны\r\nПродолжить выполнение операции?");
    // Remembered before the rounds so that the check after each can show that the edited note
    // never reached the table.
    const std::string prim = Sql("select coalesce(Prim, '') from Arenda where ID = 1");
    for (const int answer : {3, 2}) {
        SCOPED_TRACE(answer == 3 ? "cancelled" : "going on without saving");
        Answering answers;
        // The first answer is for the question about unsaved changes, the second for the
        // confirmation that all sums will be recalculated. After "Отмена" (3) the confirmation
        // never comes and the second answer stays unused.
        answers.Answers = {answer, 1};
        TArCardFrm card;
        // contract 1: contract 2's register is one without the run
        ASSERT_TRUE(OpenLease(card, main, 1, 2));
        card.ShowPage(QStringLiteral("MainPlatTab"));
        ASSERT_TRUE(card.AutoSumBtn->isVisible());
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("изменено"));
        card.AutoSumBtn->click();
        ASSERT_FALSE(answers.Texts.isEmpty());
        EXPECT_EQ(answers.Texts[0], kLandUnsaved);
        EXPECT_EQ(answers.Buttons[0], QStringLiteral("Да|Продолжить без сохранения|Отмена"));
        // The confirmation appears exactly when the user chose to go on, so its presence tells the
        // two rounds apart.
        EXPECT_EQ(answers.Texts.contains(recalc), answer == 2) << answers.All();
        EXPECT_EQ(Sql("select coalesce(Prim, '') from Arenda where ID = 1"), prim) << "nothing saved";
        card.CancelUpdatesCDS();
    }
}

// The land card: its own wording of the question, the sum of the demo's cadastral formula, and its move into the
// document asking whether a hand-corrected actual sum keeps the mark; without the list nothing is moved.
TEST_F(ArCardSumButtonsTest, TheLandCardCalculatesAndMovesItsSumIntoTheDocument)
{
    TMain main(*FDM);
    // The calculation date stored with land contract 700000005. It is not changed below, so the
    // server is asked for the same date.
    const QDate demoDate(2021, 4, 19);
    {
        Answering answers;
        answers.Answers = {2};
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, main, 700000005, 2));
        // Taken before the change, so that the cancelled calculation can be checked against the
        // card's own figures.
        const std::string was = CardSums(card.CDS);
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("изменено"));
        card.ArCalcSumBtn->click();
        EXPECT_EQ(answers.Texts, QStringList {kLandUnsaved});
        EXPECT_EQ(answers.Buttons, QStringList {QStringLiteral("Да|Отмена")});
        EXPECT_EQ(CardSums(card.CDS), was);
        card.CancelUpdatesCDS();
    }
    // Questions is the number of boxes expected when the sum is moved, and IsManual the mark
    // expected on the new row.
    struct Case {
        const char* Name;
        bool TypedActual;
        std::deque<int> Answers;
        int Questions;
        const char* IsManual;
    };
    // The answer decides the row's mark: "Y" for the first button and "N" for the second. An
    // uncorrected sum gets "N" without a question.
    const Case cases[] = {
        {"the calculated sum", false, {}, 0, "N"},
        {"a corrected actual sum, marked", true, {1}, 1, "Y"},
        {"a corrected actual sum, not marked", true, {2}, 1, "N"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Answering answers;
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, main, 700000005, 2));
        card.ShowPage(QStringLiteral("MainPlatTab"));
        card.ArCalcSumBtn->click();
        ASSERT_TRUE(answers.Texts.isEmpty()) << answers.All();
        EXPECT_EQ(CardSums(card.CDS), Calculated(card, demoDate));
        EXPECT_EQ(CardPeriod(card.CDS), PeriodOf(card, demoDate));
        if (c.TypedActual) {
            // Here the actual sum is typed, not the planned one, and it sets IsManualSum, the flag
            // that leads to the question below.
            Variant value(11000.0);
            QString error;
            bool valid = true;
            card.ArLgotSumDBEdit->OnValidate(nullptr, value, error, valid);
            card.CDS->FieldByName(QStringLiteral("ArLgotSum")).SetAsFloat(11000);
            EXPECT_TRUE(card.IsManualSum);
            EXPECT_FALSE(card.IsManualFlag) << "the land card marks its actual sum apart";
        }
        T_ArSumFrm* sums = Sums(card);
        ASSERT_NE(sums, nullptr);
        // Lined up only now, so that the calculation above cannot use up the answer meant for the
        // move.
        answers.Answers = c.Answers;
        card.ArInDogSumBtn->click();
        ASSERT_EQ(answers.Texts.size(), c.Questions) << answers.All();
        if (c.Questions) {
            EXPECT_EQ(
                answers.Texts[0], QStringLiteral("Сумма была откорректирована вручную. \r\nУстановить признак ручного ввода?"));
        }
        db::TDataSet* rows = sums->CDS_;
        ASSERT_EQ(rows->State(), db::dsInsert);
        EXPECT_EQ(CardSums(rows), CardSums(card.CDS));
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Arenda_ID")).AsInteger(), 700000005);
        EXPECT_EQ(Date(rows, "DeliveryDat"), Date(card.CDS, "DeliveryDat"));
        EXPECT_EQ(Text(rows, "IsManual"), QString::fromLatin1(c.IsManual));
        // The card's mark goes whichever way the question was answered; from here on only the row
        // carries it.
        EXPECT_FALSE(card.IsManualSum);
        rows->Cancel();
        card.CancelUpdatesCDS();
    }
    // the list hidden: nothing is asked or added
    Answering answers;
    TLArCardFrm card;
    ASSERT_TRUE(OpenLand(card, main, 700000005, 2));
    T_ArSumFrm* sums = Sums(card);
    ASSERT_NE(sums, nullptr);
    const int before = sums->CDS_->RecordCount();
    // With the mark set, a move would ask its question first. No box at all therefore shows that
    // the handler stops at the hidden list before it gets to the mark.
    card.IsManualSum = true;
    card.ArSumPageControl->setTabVisible(card.ArSumPageControl->indexOf(card.ArSumTab), false);
    // Called directly, so that the result comes from the handler's own check and not from a
    // disabled button ignoring the click.
    card.ArInDogSumBtnClick();
    EXPECT_TRUE(answers.Texts.isEmpty()) << answers.All();
    EXPECT_NE(sums->CDS_->State(), db::dsInsert);
    EXPECT_EQ(sums->CDS_->RecordCount(), before);
}

// The initial-use sum: "Очистить" empties it with its moment and period; "Расчет!" has the server compute it over
// the contract's initial period, a changed card asked about first (its own wording on each card).
TEST_F(ArCardSumButtonsTest, TheInitialUseSumIsClearedAndComputedByTheServer)
{
    // Runs before any card is opened, so that the land card reads a sum and a moment it can clear.
    // The trailing select gives Sql a row to return, since the update yields none.
    Sql("update LArenda set SpLBegMoment_ID = 2, FullBegSum = 5000 where ID = 700000001; select 1");
    TMain main(*FDM);
    {
        // the land card's moment is the land table's own, named from its own book
        Answering answers;
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, main, 700000001, 2));
        card.ShowPage(QStringLiteral("MainArSumTab"));
        card.ArSumPageControl->setCurrentWidget(card.ArFullBegSumTab);
        ASSERT_NE(card.BegMomentDBLEdit, nullptr);
        // The member is the one inherited from the lease card, but on a land card it points to the
        // land card's own editor, as the object name shows.
        EXPECT_EQ(card.BegMomentDBLEdit->objectName(), QStringLiteral("LBegMomentDBLEdit"));
        auto* moment = qobject_cast<QComboBox*>(card.BegMomentDBLEdit->InnerWidget());
        ASSERT_NE(moment, nullptr);
        EXPECT_EQ(moment->currentText(), QStringLiteral("С даты регистрации"));
        card.FullBegSumClearBtn->click();
        for (const char* f : {"FullBegSum", "SpLBegMoment_ID"})
            EXPECT_TRUE(card.CDS->FieldByName(QString::fromLatin1(f)).IsNull()) << f;
        // The editor has to follow the field: a cleared value that still showed its old name would
        // mislead the user.
        EXPECT_TRUE(moment->currentText().isEmpty());
        card.CancelUpdatesCDS();
    }
    {
        Answering answers;
        TArCardFrm card;
        ASSERT_TRUE(OpenLease(card, main, 2, 2));
        ASSERT_EQ(Money(card.CDS, "FullBegSum"), QStringLiteral("96000.00"));
        card.CDS->Edit();
        // Gives the contract a moment, so that the check after clearing does not pass merely
        // because the field was already empty.
        card.CDS->FieldByName(QStringLiteral("SpBegMoment_ID")).SetAsInteger(1);
        card.ShowPage(QStringLiteral("MainArSumTab"));
        card.ArSumPageControl->setCurrentWidget(card.ArFullBegSumTab);
        ASSERT_TRUE(card.FullBegSumClearBtn->isVisible());
        // A disabled button ignores click(), so without this check the failure would only show up
        // as fields that were not cleared.
        ASSERT_TRUE(card.FullBegSumClearBtn->isEnabled());
        card.FullBegSumClearBtn->click();
        for (const char* f : {"FullBegSum", "FullBegTextSum", "SpBegMoment_ID", "FullSumBegDat", "FullSumEndDat"})
            EXPECT_TRUE(card.CDS->FieldByName(QString::fromLatin1(f)).IsNull()) << f;
        // the lease card's question, declined
        answers.Answers = {3};
        // Clearing has left the card changed, so the calculation asks first. Answer 3 is "Отмена",
        // and the sum has to stay empty.
        card.FullBegSumCalcBtn->click();
        EXPECT_EQ(answers.Texts,
            QStringList {QStringLiteral("Карточка содержит несохраненные изменения, которые не будут \r\nучтены в ходе расчета. "
                                        "Для более корректного расчета \r\nрекомендуем сохранить выполненные изменения. "
                                        "\r\n\r\nСохранить изменения?")});
        EXPECT_EQ(answers.Buttons, QStringList {QStringLiteral("Да|Продолжить без сохранения|Отмена")});
        EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("FullBegSum")).IsNull());
        card.CancelUpdatesCDS();
    }
    for (const int answer : {3, 2}) {
        SCOPED_TRACE(answer == 3 ? "cancelled" : "going on unsaved");
        Answering answers;
        answers.Answers = {answer};
        TLArCardFrm card;
        ASSERT_TRUE(OpenLand(card, main, 700000005, 2));
        card.CDS->Edit();
        card.CDS->FieldByName(QStringLiteral("Prim")).SetAsString(QStringLiteral("изменено"));
        // The fixture's Questions is a separate list from answers.Texts. It is emptied here so
        // that the check at the end speaks only of this calculation.
        Questions.clear();
        card.FullBegSumCalcBtnClick();
        EXPECT_EQ(answers.Texts, QStringList {kLandUnsaved});
        // The second button reads "Нет" here, where the lease card has "Продолжить без
        // сохранения", but it likewise goes on without saving.
        EXPECT_EQ(answers.Buttons, QStringList {QStringLiteral("Да|Нет|Отмена")});
        // The text is null before the calculation on this contract, so after "Отмена" it must
        // still be null.
        if (answer == 3) {
            EXPECT_TRUE(card.CDS->FieldByName(QStringLiteral("FullBegTextSum")).IsNull());
        } else {
            // the period the server takes when the card names none; the text as long as the card keeps it
            EXPECT_EQ(QStringList({Money(card.CDS, "FullBegSum"), Text(card.CDS, "FullBegTextSum"),
                                      Date(card.CDS, "FullSumBegDat"), Date(card.CDS, "FullSumEndDat")})
                          .join(QLatin1Char('|'))
                          .toStdString(),
                Sql("select concat_ws('|', to_char(v_ressum, 'FM999999990.00'), left(v_resstr, 2048), to_char(v_begdat, "
                    "'YYYY-MM-DD'), "
                    "to_char(v_enddat, 'YYYY-MM-DD')) from LGetFullNachPerSum(700000005, null, null, 0, '', '', false, 0)"));
            // The period fields were empty when the calculation began, so the server chose the
            // period and the user had nothing to confirm.
            EXPECT_TRUE(Questions.isEmpty()) << "no period of its own to ask about";
        }
        card.CancelUpdatesCDS();
    }
}
