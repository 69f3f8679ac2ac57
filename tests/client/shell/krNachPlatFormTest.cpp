// The capital-repair contributions on the object card's "Кап. ремонт" page, over a real ormhost on the
// demo database: a flat's operations and balances, a building's card showing its flats' operations
// read-only, a blocked row, an accrual added with the operator's period and saved with the card and
// found again, a save the posting checks refuse, a deletion saved with the card, a quarterly operator's
// accrual, two quick refreshes of the totals and a run of two operators.
#include "client/payments/krNachPlatForm.h"
#include "MainWindowFixture.h"
#include "client/foundation/DSUnit.h"
#include "client/objects/AppartCardForm.h"
#include "client/objects/CardForm.h"
#include "client/payments/krAutoNachForm.h"
#include "client/services/core/Constants.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/rights/ReestrFilter.h"
#include "client/services/rights/Registers.h"
#include "client/shell/Main.h"
#include "client/shell/MainReestrPage.h"
#include "client/shell/MainWindows.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "ui/DataEditor.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"
#include "ui/OrmelPageControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace ormel;
using namespace ormel::test;
using client::TMain;
using client::objects::TAppartCardFrm;
using client::payments::T_krNachPlatFrm;

namespace {

// Walks the whole set, so the cursor is left past the last row and a test must Locate again before
// reading fields. Keys come back sorted, so a comparison doesn't depend on the set's own order; a
// repeated row would still show as a repeated key.
std::vector<int> IDs(db::TDataSet& ADataSet)
{
    std::vector<int> r;
    for (ADataSet.First(); !ADataSet.Eof(); ADataSet.Next())
        r.push_back(ADataSet.FieldByName(QStringLiteral("ID")).AsInteger());
    std::sort(r.begin(), r.end());
    return r;
}

// Holds what a card needs around it: the window hooks, one TMain over the base fixture's data
// module, and the one-object lists the cards are opened on.
class krNachPlatFormTest : public MainWindowBaseTest {
protected:
    void SetUp() override
    {
        MainWindowBaseTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the code below would go on to dereference FDM.
        if (HasFatalFailure())
            return;
        client::InstallWindowHooks();
        FMain = std::make_unique<TMain>(*FDM);
    }
    void TearDown() override
    {
        // Released in reverse order of creation: the lists, then the main window built over *FDM,
        // and last the base fixture.
        FLists.clear();
        FMain.reset();
        MainWindowBaseTest::TearDown();
    }
    // Opens register 2 narrowed to one object. The fixture keeps ownership, so the returned
    // pointer stays valid until TearDown and callers must not delete it. The check is an EXPECT
    // because gtest's ASSERT macros can't be used in a function that returns a value.
    db::TDataSet* List(int AID)
    {
        FLists.push_back(client::services::GetNewReestrDataSet(2));
        QString text;
        client::services::TReestrFilterOptions options;
        options.WhereSQL = QStringLiteral("M.ID = %1").arg(AID);
        EXPECT_TRUE(client::services::ApplyReestrMenuFilter(Item(), FLists.back().get(), text, options));
        return FLists.back().get();
    }
    const client::services::TReestrMenuItem* Item()
    {
        return client::services::GetReestrItemByWorkName(QStringLiteral("sAppartTable"));
    }
    // The card of the object in the mode, on its contributions page.
    T_krNachPlatFrm* Open(TAppartCardFrm& ACard, int AID, int AReestr, int AMode)
    {
        // AMode is 1 for viewing and 2 for editing. AReestr is 1 where the tests open a flat and
        // 61 where they open a building. The list behind the card always comes from the same menu
        // item.
        if (!ACard.Init(List(AID), nullptr, AMode, AReestr, Item()->ID, true, true, 0, 0, 0, false, nullptr, nullptr))
            return nullptr;
        ACard.show();
        const int index = ACard.PageControl->indexOf(ACard.krTab);
        // A page that is absent or hidden counts as a failure to open, the same as a refused Init,
        // so one null check in the test covers each of these cases.
        if (index < 0 || !ACard.PageControl->isTabVisible(index))
            return nullptr;
        ACard.PageControl->setCurrentIndex(index);
        // The cast also yields null when the subform is missing or is of another class.
        return dynamic_cast<T_krNachPlatFrm*>(ACard.SubForm(QStringLiteral("krNachPlat")));
    }
    // The totals are worked out on a thread and shown through the event loop, so the wait has to
    // pump events; a plain sleep would never see ItogReady turn true. It gives up after 20
    // seconds, and the property is read once more so that a timeout returns false.
    static bool WaitItog(T_krNachPlatFrm& AForm)
    {
        QElapsedTimer t;
        t.start();
        while (!AForm.property("ItogReady").toBool() && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        return AForm.property("ItogReady").toBool();
    }
    std::unique_ptr<TMain> FMain;
    // Pointers rather than the sets themselves, so a list already handed to a card keeps its
    // address when another is added.
    std::vector<std::unique_ptr<db::TDataSet>> FLists;
};

} // namespace

// Needs neither a window nor a database: both functions are checked on plain arguments. In
// krNachPlatRowLook these are the row's kind, type and state, then the row's register and the
// register being shown.
TEST(krNachPlatRules, RowLookAndTheTotalsTexts)
{
    using client::payments::krNachPlatRowLook;
    EXPECT_EQ(krNachPlatRowLook(1, 11, 2, 101, 101).Font, QColor(Qt::red));
    EXPECT_EQ(krNachPlatRowLook(2, 2, 2, 101, 101).Font, QColor(0, 0, 128));
    EXPECT_EQ(krNachPlatRowLook(20, 20, 2, 101, 101).Font, QColor(0, 128, 0));
    // Kind 1 alone gives red, as in the first case; type 10 has to win over it.
    EXPECT_EQ(krNachPlatRowLook(1, 10, 2, 101, 101).Font, QColor(128, 0, 128)) << "type 10 over its kind";
    EXPECT_TRUE(krNachPlatRowLook(1, 11, 3, 101, 101).StrikeOut);
    EXPECT_EQ(krNachPlatRowLook(1, 11, 2, 102, 101).Background, QColor(255, 213, 213)) << "a row of another register";
    // the filter's subject goes where the balance function takes a subject
    EXPECT_EQ(client::payments::krDolgSQL(101, 112, 0, 306, QStringLiteral("'20240630'::timestamp")),
        QStringLiteral("select -1 * krGetDolgOnDatEx(101, 112, 0, 306, '20240630'::timestamp, 11, 0)"));
    // A zero subject must reach SQL as null, not as 0. The factor -1 in both texts turns a debt
    // into a negative balance.
    EXPECT_EQ(client::payments::krDolgSQL(101, 112, 0, 0, QStringLiteral("now()")),
        QStringLiteral("select -1 * krGetDolgOnDatEx(101, 112, 0, null, now(), 11, 0)"));
}

TEST_F(krNachPlatFormTest, AFlatShowsItsOperationsAndBalancesAndABuildingItsFlatsReadOnly)
{
    MessageLog messages;
    {
        // The block destroys the flat's card before the building's card is opened.
        TAppartCardFrm card;
        T_krNachPlatFrm* form = Open(card, 112, 1, 1);
        ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(form->CDS_ && form->CDS_->Active());
        EXPECT_EQ(form->krReestr, 101);
        EXPECT_EQ(IDs(*form->CDS_), (std::vector<int> {101, 102, 103, 104, 105, 106, 200, 210}))
            << "six months, the opening balance and the payment of flat 1";
        EXPECT_FALSE(form->AddBtn->isEnabled()) << "a card in view mode";
        EXPECT_TRUE(form->SummaDBEdit->ReadOnly());
        // Opening the page starts the balances in the background, so Itog1 and Itog2 mean nothing
        // until this wait succeeds.
        ASSERT_TRUE(WaitItog(*form));
        // 1 210,50 owed at the start of 2024, 6 × 296,40 accrued, 889,20 paid: a debt shown negative
        EXPECT_EQ(form->Itog1, Currency::FromDouble(-2099.70));
        // The expected text is built with QLocale because the Russian format uses a decimal comma
        // and a group separator that is not an ordinary space, which is easy to get wrong in a
        // literal.
        EXPECT_EQ(form->ItogSum1Edit->text(), QLocale(QLocale::Russian).toString(-2099.70, 'f', 2));
        // the penalty a run would accrue today on the late contributions
        const std::string penja = Sql("select V_AllSum from krAutoNachPenjaHrono(101, 0, 0, 112, current_date, null, 1, 0, null,"
                                      " null, null, null, null, null, null, null, null, null, 2)");
        // Checked apart from the next line, where two zeros would compare equal and prove nothing.
        // The expected penalty is read from the server function since it grows with current_date
        // and can't be a constant.
        EXPECT_NE(form->Itog2, Currency());
        EXPECT_EQ(form->Itog2, Currency::FromDouble(std::stod(penja))) << penja;
    }
    TAppartCardFrm card;
    // The building is opened for editing (mode 2) on purpose: the form itself has to lower its
    // EditMode to 1.
    T_krNachPlatFrm* form = Open(card, 110, 61, 2);
    ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(form->EditMode, 1) << "a building's card edits none of its premises' operations";
    // 1 + 36 + 2 + 3 + 2 = 44 rows, where 6 * 6 stands for six months of accruals in six flats.
    EXPECT_EQ(form->CDS_->RecordCount(), 1 + 6 * 6 + 2 + 3 + 2) << "the building's own row and its six flats'";
    EXPECT_FALSE(form->AddBtn->isEnabled());
    EXPECT_FALSE(form->DelBtn->isEnabled());
}

// Follows one new row through its life: defaults on adding, a refused Post, a corrected Post, the
// card's Save, and a second card that reads it back.
TEST_F(krNachPlatFormTest, AnAccrualAddedIsSavedWithTheCardAndARefusedOneLeavesTheDatabase)
{
    MessageLog messages;
    // Taken before the card opens and compared after the refused Post, to show that nothing
    // reached the table.
    const std::string before = Sql("select count(*) from krNachPlat");
    const QDate today = QDate::currentDate();
    {
        TAppartCardFrm card;
        T_krNachPlatFrm* form = Open(card, 113, 1, 2);
        ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        ASSERT_EQ(form->EditMode, 2);
        db::TDataSet* rows = form->CDS_;
        // the January row went out with the export: blocked
        ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(111))));
        // The controls describe the current row, so CanEdit follows each Locate. Row 111 must lock
        // the sum and the deletion; row 113 in the same card must unlock the sums again.
        form->CanEdit();
        EXPECT_TRUE(form->SummaDBEdit->ReadOnly());
        EXPECT_FALSE(form->DelBtn->isEnabled());
        ASSERT_TRUE(rows->Locate(QStringLiteral("ID"), Variant(int32_t(113))));
        form->CanEdit();
        EXPECT_FALSE(form->SummaDBEdit->ReadOnly());
        EXPECT_FALSE(form->AddSummaDBEdit->ReadOnly());
        EXPECT_TRUE(form->krNPTypeDBLEdit->ReadOnly()) << "the type of a saved row stays";
        ASSERT_TRUE(form->AddBtn->isEnabled());

        // Leaves the new row current and not yet posted, with its defaults filled in; the reads
        // below are of that row.
        ASSERT_TRUE(form->AddOperation());
        // Only a lower bound is checked, so the test doesn't depend on how many keys the generator
        // has already given out.
        EXPECT_GT(rows->FieldByName(QStringLiteral("ID")).AsInteger(), 214) << "a new key from the generator";
        EXPECT_EQ(rows->FieldByName(QStringLiteral("krSpNPType_ID")).AsInteger(), 11) << "the first accrual type above 10";
        EXPECT_EQ(rows->FieldByName(QStringLiteral("krSpSubj_ID")).AsInteger(), 1) << "the building's operator";
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Subj_ID")).AsInteger(), 306);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("krSpReestr_ID")).AsInteger(), 101);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("IsManual")).AsString(), QStringLiteral("Y"));
        // a monthly operator: this month, this year, its last day
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpPeriod_ID")).AsInteger(), today.month());
        EXPECT_EQ(rows->FieldByName(QStringLiteral("God")).AsInteger(), today.year());
        // The date is derived from the period: for an accrual in April it would be the 30th.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDate(),
            QDate(today.year(), today.month(), today.daysInMonth()));
        EXPECT_FALSE(form->krNPTypeDBLEdit->ReadOnly()) << "a new row chooses its type";
        // the period of an accrual sets its date: February of a leap year ends on the 29th
        rows->FieldByName(QStringLiteral("God")).SetAsInteger(2024);
        // Changing the period must move Dat with no further call. Year 2024 with period 2 gives
        // 2024-02-29, where a fixed 28-day February would give the 28th.
        rows->FieldByName(QStringLiteral("SpPeriod_ID")).SetAsInteger(2);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDate(), QDate(2024, 2, 29));

        messages.Texts.clear();
        // The message procedure is global, so it is kept here and put back after the attempt; in
        // between, messages are only collected and no question is answered.
        const client::TDSMessageProc shown = client::DSMessageProc;
        client::DSMessageProc = [&](client::TDSMessageKind, const QString& AText) { messages.Texts << AText; };
        try {
            // The refusal shows its message and then raises EAbort, which is why the catch below
            // is empty. Returning normally is the failure.
            rows->Post();
            ADD_FAILURE() << "posted without a sum";
        } catch (const EAbort&) {
        }
        client::DSMessageProc = shown;
        // Comparing the whole list also proves that the checks stop at the first message and don't
        // add others.
        EXPECT_EQ(messages.Texts, QStringList {QStringLiteral("Сумма обязательно должна быть указана!")});
        EXPECT_EQ(Sql("select count(*) from krNachPlat"), before);

        // The refused row is still being edited, so the sum can be filled in and Post repeated
        // without adding the row again.
        rows->FieldByName(QStringLiteral("Summa")).SetAsCurrency(Currency::FromDouble(422.75));
        rows->FieldByName(QStringLiteral("AddSumma")).SetAsCurrency(Currency::FromDouble(-42.28));
        rows->FieldByName(QStringLiteral("SummaPrim")).SetAsString(QStringLiteral("44,5 кв.м * 9,50 руб., введено вручную"));
        rows->Post();
        // The test never sets FullSumma; it follows from the two sums: 422.75 - 42.28 = 380.47.
        EXPECT_EQ(rows->FieldByName(QStringLiteral("FullSumma")).AsCurrency(), Currency::FromDouble(380.47));
        messages.Texts.clear();
        // Post only puts the row into the form's set. Saving the card is what writes it to
        // krNachPlat, as the query below confirms.
        ASSERT_TRUE(card.Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    // The row is found by its note, which no other row is expected to share. Ten fields are joined
    // into one string, so a single comparison covers them; in PostgreSQL one null among them would
    // make the whole result null and fail the test.
    EXPECT_EQ(Sql("select Summa || '|' || AddSumma || '|' || krSpNPType_ID || '|' || krSpSubj_ID || '|' || Subj_ID || '|' || "
                  "SpPeriod_ID || '|' || God || '|' || Dat::date || '|' || IsManual || '|' || SpUnpState_id from krNachPlat "
                  "where Obj_ID = 113 and SummaPrim = '44,5 кв.м * 9,50 руб., введено вручную'"),
        "422.75|-42.28|11|1|306|2|2024|2024-02-29|Y|2");

    // A fresh card in view mode must load the row from the database, since the card that created
    // it has been destroyed.
    TAppartCardFrm card;
    T_krNachPlatFrm* form = Open(card, 113, 1, 1);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(
        form->CDS_->Locate(QStringLiteral("SummaPrim"), Variant(QStringLiteral("44,5 кв.м * 9,50 руб., введено вручную"))));
    EXPECT_EQ(form->CDS_->FieldByName(QStringLiteral("FullSumma")).AsCurrency(), Currency::FromDouble(380.47));
}

TEST_F(krNachPlatFormTest, AnOperationDeletedGoesWithTheCardsSave)
{
    MessageLog messages; // "Да" to the question
    {
        TAppartCardFrm card;
        T_krNachPlatFrm* form = Open(card, 114, 1, 2);
        ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(126))));
        form->CanEdit();
        ASSERT_TRUE(form->DelBtn->isEnabled());
        // Asks its question through the message log, which answers yes, and then takes the row out
        // of the form's set only. The count of 1 below and the count of 0 after Save mark the two
        // stages.
        form->DeleteOperations();
        EXPECT_TRUE(
            messages.Texts.contains(QStringLiteral("Операция будет удалена безвозвратно.\r\nПродолжить удаление операции?")));
        EXPECT_FALSE(form->CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(126))));
        EXPECT_EQ(Sql("select count(*) from krNachPlat where ID = 126"), "1") << "nothing goes before the card is saved";
        ASSERT_TRUE(card.Save()) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    }
    EXPECT_EQ(Sql("select count(*) from krNachPlat where ID = 126"), "0");
}

TEST(krAutoNachRules, SeveralOperatorsGiveOneProtocolAndOneJournalFilter)
{
    // The counters agree with each other: 1 error, 2 warnings and 6 normal make the 9 objects. The
    // sums add up to 1778.40 + 2536.50 = 4314.90, which the protocol prints with a comma and no
    // group separator.
    client::services::TRunCounters s;
    s.AllObj = 9;
    s.AllErr = 1;
    s.AllWarn = 2;
    s.AllOk = 6;
    s.AllSum = Currency::FromDouble(1778.40) + Currency::FromDouble(2536.50);
    s.AllObjSum = 6;
    EXPECT_EQ(client::payments::krAutoNachProtocol(s),
        QStringLiteral(
            "Протокол расчета:\r\nОбщее количество обработанных объектов: 9\r\n  ОШИБОК:              1\r\n"
            "  Предупреждений: 2\r\n  Нормально:           6\r\nВсего начислено в ходе выполнения операции: 4314,90 руб.\r\n"
            "Всего объектов, по которым произведено начисление: 6"));
    EXPECT_EQ(client::payments::krOperFilter({12, 15}), QStringLiteral("M.[ID] in (12,15)"));
}

TEST_F(krNachPlatFormTest, TheAccrualDialogProposesTheOperatorsPeriodChecksItsValuesAndRecordsTheRun)
{
    MessageLog messages;
    const QDate today = QDate::currentDate();
    // the run's date is asked only where the schemes are not kept by period
    Sql("update Const set Val = 'N' where WorkName = 'UsePeriodsInThreme' returning ID");
    // Constants are cached, so after the table is changed directly the old value would still be
    // used until the cache is cleared.
    client::services::ClearConstCache();
    // Puts the constant back from a destructor, so it also happens when an ASSERT leaves the test
    // early. Being declared before the dialog, it is destroyed after it.
    struct TBack {
        std::function<void()> Undo;
        ~TBack()
        {
            // The table is restored before the cache is cleared; in the other order a read in
            // between could cache 'N' again.
            Undo();
            client::services::ClearConstCache();
        }
    } back {[this] { Sql("update Const set Val = 'Y' where WorkName = 'UsePeriodsInThreme' returning ID"); }};
    client::payments::TkrAutoNachFrm dialog;
    // Register 101 and operator 1 are given and no object, so the operator arrives ticked and the
    // calculation is not individual.
    ASSERT_TRUE(dialog.Init(QString(), 101, 1, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
    EXPECT_EQ(dialog.TickedOperators(), std::vector<int> {1});
    EXPECT_TRUE(dialog.AutoFixCB->isChecked()) << "the operator's own fixing flag";
    EXPECT_EQ(dialog.PeriodCB->currentData().toInt(), today.month()) << "a monthly operator: this month";
    EXPECT_EQ(dialog.GodEdit->value(), today.year());
    EXPECT_EQ(dialog.EndPeriodCB->currentData().toInt(), today.month());
    EXPECT_EQ(dialog.DatEdit->date(), QDate(today.year(), today.month(), today.daysInMonth()));
    // isHidden is used because the dialog is never shown: isVisible would be false for every
    // control in it, while isHidden is true only for one that was hidden itself.
    EXPECT_FALSE(dialog.DatEdit->isHidden());
    EXPECT_FALSE(dialog.IndividualCB->isChecked());

    struct TCase {
        int Year;
        bool Ticked, Individual;
        const char* Error;
    };
    // Both year limits are tested from each side: 1990 and 2079 are refused, 1991 and 2078
    // accepted. The other two refusals use the valid year 2024, so only the missing operator or
    // the missing object can cause them.
    const TCase cases[]
        = {{2024, false, false, "Не указан оператор!"}, {1990, true, false, "Год начала периода расчета указан неверно!"},
            {2079, true, false, "Год начала периода расчета указан неверно!"}, {1991, true, false, ""}, {2078, true, false, ""},
            {2024, true, true, "Не указан объект для индивидуального расчета!"}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Year);
        dialog.SetTicked(1, c.Ticked);
        dialog.GodEdit->setValue(c.Year);
        dialog.IndividualCB->setChecked(c.Individual);
        // An empty text means the run may start.
        EXPECT_EQ(dialog.StartError(), QString::fromUtf8(c.Error));
    }
    // The last case left the individual calculation ticked, which would refuse the run, so the
    // state is set again before the click.
    dialog.SetTicked(1, true);
    dialog.IndividualCB->setChecked(false);
    dialog.GodEdit->setValue(2024);
    // The month is picked by its stored key, 7, and not by its place in the list.
    dialog.PeriodCB->setCurrentIndex(dialog.PeriodCB->findData(7));
    const std::string before = Sql("select count(*) from krPlatOper");
    messages.Texts.clear();
    // The click returns only when the run is over, so StartFlag, OperIDs and the messages can be
    // read straight away.
    dialog.OkBtn->click(); // the fixing question, then the protocol: the first button
    EXPECT_TRUE(dialog.StartFlag) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    ASSERT_EQ(dialog.OperIDs.size(), 1u);
    EXPECT_EQ(Sql("select count(*) from krPlatOper"), std::to_string(std::stoi(before) + 1));
    EXPECT_EQ(Sql("select krSpReestr_ID || '|' || krSpSubj_ID || '|' || SpPeriod_ID || '|' || God from krPlatOper where ID = "
                  + std::to_string(dialog.OperIDs.front())),
        "101|1|7|2024");
    // Guards front and back below and requires two separate messages: the question before the run
    // and the protocol after it.
    ASSERT_GE(messages.Texts.size(), 2);
    EXPECT_TRUE(messages.Texts.front().startsWith(QStringLiteral("Перед начислением взносов региональному оператору")));
    EXPECT_TRUE(
        messages.Texts.back().startsWith(QStringLiteral("Протокол расчета:\r\nОбщее количество обработанных объектов: ")));
    // The same flag, read by name through the dialog's general window interface.
    EXPECT_EQ(dialog.WindowValue(QStringLiteral("StartFlag")).AsBoolean(), true);
}

TEST_F(krNachPlatFormTest, ThePenaltyDialogOfAPremisesIsLockedOnIt)
{
    MessageLog messages;
    client::payments::TkrAutoNachPenjaFrm dialog;
    // The fourth argument names the premises, 112. This is what ticks the individual calculation
    // and disables its box, so the user can't widen the run to other objects.
    ASSERT_TRUE(dialog.Init(QString(), 101, 1, 112, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
    EXPECT_EQ(dialog.DatEdit->date(), QDate::currentDate());
    EXPECT_EQ(dialog.StateCB->currentData().toInt(), 2);
    EXPECT_TRUE(dialog.IndividualCB->isChecked());
    EXPECT_FALSE(dialog.IndividualCB->isEnabled());
    // No object has to be chosen by hand: the one given to Init satisfies the check that refuses
    // an individual run without an object.
    EXPECT_EQ(dialog.StartError(), QString());
    const std::string before = Sql("select count(*) from krPlatOper");
    dialog.OkBtn->click();
    EXPECT_TRUE(dialog.StartFlag) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(Sql("select count(*) from krPlatOper"), std::to_string(std::stoi(before) + 1));
}

TEST_F(krNachPlatFormTest, AQuarterlyOperatorsAccrualTakesTheQuarterDueNext)
{
    MessageLog messages;
    // Period type 2 makes operator 1 quarterly; type 1, set at the end, is monthly.
    Sql("update krSpSubj set SpPeriodType_ID = 2 where ID = 1 returning ID");
    const QDate today = QDate::currentDate();
    // Integer division groups the months by three: August gives (8 - 1) / 3 + 1 = 3, so the due
    // month is 3 * 3 = 9 and the expected date is 30 September.
    const int quarter = (today.month() - 1) / 3 + 1;
    const QDate due(today.year(), 3 * quarter, 1);
    {
        TAppartCardFrm card;
        T_krNachPlatFrm* form = Open(card, 113, 1, 2);
        ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
        ASSERT_TRUE(form->AddOperation());
        db::TDataSet* rows = form->CDS_;
        // the quarter's accrual falls on the last day of its last month: today's quarter is the next one due
        EXPECT_EQ(rows->FieldByName(QStringLiteral("SpPeriod_ID")).AsInteger(), 12 + quarter);
        EXPECT_EQ(rows->FieldByName(QStringLiteral("God")).AsInteger(), today.year());
        EXPECT_EQ(
            rows->FieldByName(QStringLiteral("Dat")).AsDateTime().ToQDate(), QDate(due.year(), due.month(), due.daysInMonth()));
        // Drops the unposted row, so the card closes with nothing pending.
        rows->Cancel();
    }
    Sql("update krSpSubj set SpPeriodType_ID = 1 where ID = 1 returning ID");
}

TEST_F(krNachPlatFormTest, OfTwoQuickRefreshesOnlyTheSecondIsShown)
{
    MessageLog messages;
    TAppartCardFrm card;
    T_krNachPlatFrm* form = Open(card, 112, 1, 1);
    ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // The balances started by opening the card must finish before the text is watched, or their
    // result would be recorded too.
    ASSERT_TRUE(WaitItog(*form));
    QStringList shown;
    QObject::connect(form->ItogSum1Edit, &QLineEdit::textChanged, [&](const QString& AText) { shown << AText; });
    // the first refresh has read the old balance and waits to be shown when the second starts
    form->RefreshItog();
    // Blocks without pumping events: the first refresh finishes reading, but its result can't be
    // shown yet. That makes the overlap certain instead of a matter of timing.
    form->ThreadList.back()->wait();
    // Added between the two reads, so the results differ: the first run saw -2099.70, and the
    // second must give -2099.70 - 1000 = -3099.70.
    const std::string row = Sql("insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, Dat, "
                                "Summa, AddSumma, SpUnpState_id) values (9901, 112, 306, 101, 1, 11, current_date - 1, 1000, "
                                "0, 2) returning ID");
    form->RefreshItog();
    ASSERT_TRUE(WaitItog(*form));
    // Gives a leftover result of the first run one more chance to arrive, so that showing it late
    // would be caught below.
    QApplication::processEvents();
    EXPECT_EQ(form->Itog1, Currency::FromDouble(-3099.70));
    // One entry means the field changed once, straight to the new balance.
    EXPECT_EQ(shown, QStringList {QLocale(QLocale::Russian).toString(-3099.70, 'f', 2)});
    Sql("delete from krNachPlat where ID = " + row + " returning ID");
}

TEST_F(krNachPlatFormTest, TwoOperatorsTickedGiveOneProtocolAndTheJournalOfBothRuns)
{
    MessageLog messages;
    // A second monthly operator in the same register, so that both can be ticked in one dialog.
    Sql("insert into krSpSubj (ID, Name, Subj_ID, krSpReestr_ID, SpPeriodType_ID) values (2, 'Фонд капремонта', 306, 101, 1) "
        "returning ID");
    client::services::TJournalRequest journal;
    // Stands in for the journal window. The request is copied because it is only a reference
    // during the call.
    client::services::MoneyWindows().JournalWindow = [&](const client::services::TJournalRequest& ARequest) {
        journal = ARequest;
        return false;
    };
    client::payments::TkrAutoNachFrm dialog;
    // The operator argument is 0 here, and the ticks are set by hand below.
    ASSERT_TRUE(dialog.Init(QString(), 101, 0, 0, 0, 0, 0, false, QString(), QString(), QString(), nullptr));
    dialog.SetTicked(1, true);
    dialog.SetTicked(2, true);
    ASSERT_EQ(dialog.TickedOperators().size(), 2u);
    dialog.ShowProtocolCB->setChecked(true);
    messages.Texts.clear();
    dialog.OkBtn->click();
    ASSERT_EQ(dialog.OperIDs.size(), 2u) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    // one protocol of both runs, and the journal of both operations
    EXPECT_EQ(messages.Texts.value(messages.Texts.size() - 1), client::payments::krAutoNachProtocol(dialog.Sum));
    EXPECT_EQ(journal.WhereSQL, client::payments::krOperFilter(dialog.OperIDs));
    // Ordered by operation key, so "1,2" also shows that the operators were run in the order of
    // their keys.
    EXPECT_EQ(Sql("select string_agg(krSpSubj_ID::text, ',' order by ID) from krPlatOper where ID in ("
                  + std::to_string(dialog.OperIDs[0]) + ", " + std::to_string(dialog.OperIDs[1]) + ")"),
        "1,2");
}

// Closing the card, or starting the balances again, while they run stops their statement on the server:
// the test holds the accruals table locked so the balances wait on it for as long as it is held, and the
// connection comes back to the pool idle and usable.
TEST_F(krNachPlatFormTest, ClosingOrRestartingTheBalancesCancelsTheirStatementAndReturnsTheConnection)
{
    MessageLog messages;
    const std::shared_ptr<client::services::TServerReaderPool> pool = client::services::ServerReaderPool();
    // Kept on the heap so that the card can be destroyed, and timed, in the middle of the test.
    auto card = std::make_unique<TAppartCardFrm>();
    T_krNachPlatFrm* form = Open(*card, 112, 1, 1);
    ASSERT_NE(form, nullptr) << messages.Texts.join(QStringLiteral(" / ")).toStdString();
    ASSERT_TRUE(WaitItog(*form));
    // Pumps events while it waits, as the form's results need them, and evaluates the condition
    // once more at the end, so a timeout is reported as false.
    auto waitFor = [](const std::function<bool()>& ADone) {
        QElapsedTimer t;
        t.start();
        while (!ADone() && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return ADone();
    };
    // The connection used on opening must be back in the pool before the count is taken; later any
    // rise in Opened would mean that a cancelled run had lost its connection.
    ASSERT_TRUE(waitFor([&] { return pool->Idle() >= 1; }));
    const int opened = pool->Opened();

    // A session of its own, apart from the pool, so the lock blocks the form's statements and not
    // the session holding it.
    PgConn lock = Db();
    // the server ends this session by itself should the form hang, so the run cannot block for good
    PgExec(lock.get(), "begin");
    PgExec(lock.get(), "set local idle_in_transaction_session_timeout = '60s'");
    // Access exclusive is the one mode that also blocks a plain select, which is what the balances
    // run.
    PgExec(lock.get(), "lock table krNachPlat in access exclusive mode");
    const std::string lockPid = PgValue(lock.get(), "select pg_backend_pid()");
    // Counts the sessions of this database that wait on a lock held by exactly this session, so
    // waits elsewhere don't disturb the result. The query doesn't touch krNachPlat and so isn't
    // blocked itself.
    auto waiting = [this, &lockPid] {
        return std::stoi(Sql("select count(*) from pg_stat_activity where datname = current_database() and "
                             "wait_event_type = 'Lock' and "
            + lockPid + " = any(pg_blocking_pids(pid))"));
    };
    form->RefreshItog();
    ASSERT_TRUE(waitFor([&] { return waiting() == 1; })) << "the balance's statement waits on the table";
    QElapsedTimer t;
    t.start();
    form->RefreshItog();
    // The lock is still held, so waiting for the first statement to end by itself would take far
    // longer than 5 seconds.
    EXPECT_LT(t.elapsed(), 5000) << "the first run's statement was cancelled, not waited for";
    ASSERT_TRUE(waitFor([&] { return waiting() == 1; })) << "the new run reads on the connection given back";
    EXPECT_EQ(pool->Opened(), opened) << "the cancelled run's connection went back to the pool";
    t.restart();
    // Destroys the form as well; the form pointer must not be used after this.
    card.reset();
    EXPECT_LT(t.elapsed(), 5000) << "closing the card cancelled the running balances";
    // Checked at once, without waitFor: the statement must already be gone from the server when
    // the card's destructor returns.
    EXPECT_EQ(waiting(), 0);
    EXPECT_EQ(pool->Opened(), opened);
    // Releases the table before the count below, which would otherwise wait on the lock.
    PgExec(lock.get(), "rollback");

    // An unchanged Opened shows that the lease reused an idle connection, and the read proves that
    // the connection still works after its statement was cancelled.
    client::services::TServerReaderPool::TLease c = pool->Acquire();
    EXPECT_EQ(pool->Opened(), opened);
    EXPECT_EQ(c->ReadRow(QStringLiteral("select count(*) from krNachPlat")).size(), 1u);
}
