// The lease-sum members against procedures of the database: what a calculation's errors, warnings
// and check code make of its result, what the period members send and take back, and the land rates
// of today with their failure text.
#include "LeaseModule.h"
#include "server/methods/LeaseSums.h"

using namespace ormel;
using namespace ormel::test;

namespace {

// Calculations that tell by their register what to do: 1 leaves the check code, 2 an error and a
// warning, 3 a warning, 4 an error, 5 raises, anything else succeeds quietly. They double the sum,
// add 1 to the benefit sum and mark the texts, so that what was sent shows in what comes back.
constexpr const char* kProcedures = R"(
    drop function if exists UArCalcSum(integer, integer, integer, timestamp, numeric, numeric, varchar, varchar, varchar, varchar, integer, integer);
    create function UArCalcSum(v_reestr integer, v_ardogid integer, v_arenda_id integer, inout v_ardatsum timestamp,
        inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
        inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0,
        inout v_checkcode integer default 0)
      language plpgsql as $$
    begin
      if v_reestr = 5 then raise exception 'расчет прерван'; end if;
      v_arsum := v_arsum * 2;
      v_arlgotsum := v_arlgotsum + 1;
      v_artextsum := 'А= ' || v_artextsum;
      v_arstextsum := v_ardogid || '/' || v_arenda_id || '/' || to_char(v_ardatsum, 'YYYY-MM-DD') || '/' || v_dogobj_id;
      v_errstr := case when v_reestr in (2, 4) then 'E' else v_errstr end;
      v_warnstr := case when v_reestr in (2, 3) then 'W' else v_warnstr end;
      v_checkcode := case when v_reestr = 1 then v_checkcode else core.CalcCheckCodeSuccess() end;
    end $$;
    drop function if exists AllArCalcSum(integer, integer, integer, timestamp, numeric, numeric, varchar, varchar, varchar, varchar, integer, integer, integer);
    drop function if exists LArCalcSumNLG(integer, timestamp, numeric, numeric, varchar, varchar, varchar, varchar);
    drop function if exists GetPossibleSumPeriod(integer, timestamp, timestamp, timestamp);
    drop function if exists GetPossibleSumPeriodNLG(integer, timestamp);
    create function AllArCalcSum(v_reestr integer, v_ardogid integer, v_arenda_id integer, v_ardatsum timestamp,
        inout v_arsum numeric, inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar,
        inout v_errstr varchar, inout v_warnstr varchar, v_dogobj_id integer default 0,
        v_defformula_id integer default null, v_oneobj_id integer default 0)
      language plpgsql as $$
    begin
      v_artextsum := 'obj=' || v_dogobj_id || ' formula=' || coalesce(v_defformula_id::varchar, '-');
    end $$;
    create function LArCalcSumNLG(v_owners_id integer, inout v_ardatsum timestamp, inout v_arsum numeric,
        inout v_arlgotsum numeric, inout v_artextsum varchar, inout v_arstextsum varchar, inout v_errstr varchar,
        inout v_warnstr varchar)
      language plpgsql as $$
    begin
      v_arsum := v_owners_id;
      v_warnstr := 'налог';
    end $$;
    create function GetPossibleSumPeriod(v_arenda_id integer, v_ardatsum timestamp, inout v_begdat timestamp,
        inout v_enddat timestamp)
      language plpgsql as $$
    begin
      case v_arenda_id
        when 1 then v_begdat := null; v_enddat := '1899-06-01';
        when 2 then raise exception 'период не найден';
        when 3 then v_begdat := '2024-01-01'; v_enddat := '2024-12-31';
        else null; -- as sent
      end case;
    end $$;
    create function GetPossibleSumPeriodNLG(v_owners_id integer, v_ardatsum timestamp, out v_begdat timestamp,
        out v_enddat timestamp)
      language sql as $$ select timestamp '2023-02-01', null::timestamp $$;
)";

TDateTime D(int AYear, int AMonth, int ADay)
{
    return TDateTime::EncodeDate(AYear, AMonth, ADay);
}

// The procedures go into the test's own database, so a test may drop one of them without harm to
// the next.
class LeaseSumMembers : public LeaseModule {
protected:
    void SetUp() override
    {
        LeaseModule::SetUp();
        // Runs after the base SetUp because Sql needs its open connection. The script drops each
        // procedure before creating it, since PostgreSQL refuses a plain create when a function of
        // the same name and argument types is there already.
        Sql(kProcedures);
    }
};

} // namespace

// Nine arguments go in and five come back: sum, benefit sum, two texts and the error text, which
// are the last five sent. The date is an inout parameter of the procedure too, but is not among
// the values returned.
TEST_F(LeaseSumMembers, ACalculationsErrorsWarningsAndCheckCodeMakeItsResult)
{
    const QString checkMessage = QStringLiteral(
        "Ошибка выполнения операции.\r\nАлгоритм не вернул код успешного завершения\r\n\r\nОбратитесь к администратору");
    // An error makes the result 1, a warning alone leaves it 0, and with both the texts are joined
    // by a line break, error first. Errors and warnings do not discard the computed values; a
    // missing check code or an exception does. Register 1 shows this: its procedure has doubled
    // 0.1 to 0.2, yet the caller gets back 0.1, because the procedure never set the success code.
    struct Case {
        int Reestr;
        int Value;
        QString Text; // ErrorText, or its start
        bool Computed; // the four values come back computed, else as the caller sent them
    } cases[] = {
        {1, 1, checkMessage, false},
        {2, 1, QStringLiteral("E\r\nW"), true},
        {3, 0, QStringLiteral("W"), true},
        {4, 1, QStringLiteral("E"), true},
        {5, 1, QStringLiteral("расчет прерван"), false},
        {6, 0, QString(), true},
    };
    for (const Case& c : cases) {
        const rpc::TRpcAnswer a = Call("UArCalcSum",
            {Variant(c.Reestr), Variant(77), Variant(78), Variant(D(2024, 3, 1)), Variant(0.1), Variant(2.25),
                Variant(QStringLiteral("T")), Variant(QStringLiteral("S")), Variant(QStringLiteral("ignored"))});
        // The call itself succeeds for each register, even 5, where the procedure raises: the
        // exception is reported through the result 1 and the error text, not through the answer's
        // Error.
        ASSERT_TRUE(a.Ok) << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Value) << c.Reestr;
        ASSERT_EQ(a.OutArgs.size(), 5u);
        // Only the raised message is looked for here, as the database's error may carry more words
        // around it. The other texts must match whole, which also shows that the "ignored" sent as
        // error text does not come back.
        if (c.Reestr == 5)
            EXPECT_TRUE(a.OutArgs[4].AsString().contains(c.Text)) << a.OutArgs[4].AsString().toStdString();
        else
            EXPECT_EQ(a.OutArgs[4].AsString(), c.Text) << c.Reestr;
        if (c.Computed) {
            EXPECT_EQ(a.OutArgs[0].AsFloat(), 0.2) << c.Reestr; // exact decimals both ways
            EXPECT_EQ(a.OutArgs[1].AsFloat(), 3.25);
            EXPECT_EQ(a.OutArgs[2].AsString(), QStringLiteral("А= T"));
            // The procedure builds this text from what reached it: contract 77, lease 78, the
            // date, and 0 for the object, which the caller has no argument for.
            EXPECT_EQ(a.OutArgs[3].AsString(), QStringLiteral("77/78/2024-03-01/0"));
        } else {
            EXPECT_EQ(a.OutArgs[0].AsFloat(), 0.1) << c.Reestr;
            EXPECT_EQ(a.OutArgs[1].AsFloat(), 2.25);
            EXPECT_EQ(a.OutArgs[2].AsString(), QStringLiteral("T"));
            EXPECT_EQ(a.OutArgs[3].AsString(), QStringLiteral("S"));
        }
    }
    // The procedures take their success code from the database function, while the server has a
    // constant of its own. The two must stay equal: if they parted, a calculation that finished
    // properly would look like register 1, which never reported success.
    EXPECT_EQ(V("select core.CalcCheckCodeSuccess()"), std::to_string(server::kCalcCheckCodeSuccess));
}

TEST_F(LeaseSumMembers, TheOtherCalculationsPassWhatTheyAreGiven)
{
    // the object asked for is not passed on, the formula is
    rpc::TRpcAnswer a = Call("AllArCalcSum",
        {Variant(1), Variant(2), Variant(3), Variant(D(2024, 1, 1)), Variant(1.0), Variant(1.0), Variant(QString()),
            Variant(QString()), Variant(QString()), Variant(15), Variant(7)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // The procedure writes the object and formula it received into the text. The call sent 15 and
    // 7, so obj=0 shows the 15 was dropped and formula=7 that the last argument arrived.
    EXPECT_EQ(a.OutArgs[2].AsString(), QStringLiteral("obj=0 formula=7"));

    // This member is answered by the procedure LArCalcSumNLG, which returns its first argument as
    // the sum, so 42 sent must come back as 42.0. Its warning text arrives in the last value while
    // the result stays 0.
    a = Call("UCalcSumNLG",
        {Variant(42), Variant(D(2024, 1, 1)), Variant(0.0), Variant(0.0), Variant(QString()), Variant(QString()),
            Variant(QString())});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    EXPECT_EQ(a.OutArgs[0].AsFloat(), 42.0);
    EXPECT_EQ(a.OutArgs[4].AsString(), QStringLiteral("налог"));

    // a procedure that is not there is a failed calculation, not a failed call
    Sql("drop function LArCalcSumNLG");
    a = Call("UCalcSumNLG",
        {Variant(42), Variant(D(2024, 1, 1)), Variant(0.0), Variant(0.0), Variant(QString()), Variant(QString()),
            Variant(QString())});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 1);
    // The text is the database's own here, so the test asks only that there is one.
    EXPECT_FALSE(a.OutArgs[4].AsString().isEmpty());
}

TEST_F(LeaseSumMembers, PeriodMembersGiveZeroDatesForNoneAndForFailures)
{
    // Arenda picks the branch of the procedure: 1 gives a null begin and an end in 1899, 2 raises,
    // 3 gives a real period, 4 hands back what it was sent. The caller sends 2001 for both dates
    // in each case, so row 4 getting today back shows that the member passes today's date on
    // instead of the caller's.
    struct Case {
        int Arenda;
        int Value;
        TDateTime Beg, End;
    } cases[] = {
        {1, 0, TDateTime(), TDateTime()}, // null and 1899
        {2, 1, TDateTime(), TDateTime()}, // raised: no message
        {3, 0, D(2024, 1, 1), D(2024, 12, 31)}, {4, 0, TDateTime::Today(), TDateTime::Today()}, // today was sent
    };
    for (const Case& c : cases) {
        const rpc::TRpcAnswer a = Call(
            "GetPossibleSumPeriod", {Variant(c.Arenda), Variant(D(2024, 5, 5)), Variant(D(2001, 1, 1)), Variant(D(2001, 1, 1))});
        ASSERT_TRUE(a.Ok) << a.Error.toStdString();
        EXPECT_EQ(a.Result.AsInteger(), c.Value) << c.Arenda;
        // Whole days are compared, so a time of day in the returned value makes no difference. A
        // failure must give zero dates too, not the caller's 2001 ones, so a client has to look at
        // the result to tell it from a period without bounds.
        EXPECT_EQ(a.OutArgs[0].AsDateTime().DayNumber(), c.Beg.DayNumber()) << c.Arenda;
        EXPECT_EQ(a.OutArgs[1].AsDateTime().DayNumber(), c.End.DayNumber()) << c.Arenda;
    }
    const rpc::TRpcAnswer n
        = Call("GetPossibleSumPeriodNLG", {Variant(1), Variant(D(2024, 5, 5)), Variant(D(2001, 1, 1)), Variant(D(2001, 1, 1))});
    ASSERT_TRUE(n.Ok) << n.Error.toStdString();
    EXPECT_EQ(n.Result.AsInteger(), 0);
    EXPECT_EQ(n.OutArgs[0].AsDateTime().DayNumber(), D(2023, 2, 1).DayNumber());
    // The procedure returns null for the end, which arrives as day 0, although the call sent a
    // date of 2001.
    EXPECT_EQ(n.OutArgs[1].AsDateTime().DayNumber(), 0);
}

TEST_F(LeaseSumMembers, TheAccrualPeriodSumAndTheTotals)
{
    // The contract runs from July 2023 to June 2024 at 36500 a year, so its sum has to be split
    // between a common and a leap year. Of the three payment rows, two are of type 901 but belong
    // to different contracts, and the third is of type 902, which refers to 901; the totals below
    // tell them apart by contract, type and date.
    Sql(R"(
        insert into Arenda (ID, Main_ID, IsDopSogl, NachBegDat, EndDat, DeliveryDat) values
          (9201, 9201, 0, '2023-07-01', '2024-06-30', '2023-06-01');
        insert into ArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, BegDat, EndDat) values
          (9001, 9201, 9201, 36500, 36500, '2023-07-01', null);
        insert into SpMainNPType (ID, Name) values (5, 'accrued') on conflict do nothing;
        insert into SpUNPType (ID, Name, SpMainNPType_ID, ForNach_ID) values (901, 'n', 5, null), (902, 'p', 2, 901);
        insert into UNachPlat (ID, Arenda_ID, Subj_ID, Dat, Summa, SpUNPReestr_ID, SpUNPState_ID, SpUNPType_ID) values
          (9001, 9201, 1, '2024-01-10', 100.10, 901, 2, 901), (9002, 9301, 2, '2024-02-10', 0.2, 901, 2, 901),
          (9003, 9201, 1, '2024-01-20', 70.01, 901, 2, 902);
    )");
    // a zero date goes as none: the contract's accrual period comes back
    rpc::TRpcAnswer a = Call("LGetFullNachPerSum",
        {Variant(9201), Variant(1), Variant(TDateTime()), Variant(TDateTime()), Variant(5.0), Variant(QStringLiteral("x")),
            Variant(QStringLiteral("y"))});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.OutArgs[0].AsDateTime().DayNumber(), D(2023, 7, 1).DayNumber());
    EXPECT_EQ(a.OutArgs[1].AsDateTime().DayNumber(), D(2024, 6, 30).DayNumber());
    // Each year is charged by its own length. In 2023, 184 days at 36500/365 make 18400.00; in
    // 2024, 182 days at 36500/366 make 18150.27 after rounding. A single divisor of 365 would give
    // 36600.00 instead.
    EXPECT_EQ(a.OutArgs[2].AsFloat(), 36550.27); // 18400.00 for 2023, 18150.27 for 2024
    // The "y" sent in this place is cleared, just as the 5.0 sent as the sum was replaced.
    EXPECT_EQ(a.OutArgs[4].AsString(), QString());
    // a contract that is not there fails the call
    a = Call("LGetFullNachPerSum",
        {Variant(99999), Variant(0), Variant(TDateTime()), Variant(TDateTime()), Variant(0.0), Variant(QString()),
            Variant(QString())});
    // Unlike the calculations above, which report trouble as result 1, this member lets the error
    // fail the call, and the message names the contract's ID.
    EXPECT_FALSE(a.Ok);
    EXPECT_TRUE(a.Error.contains(QStringLiteral("99999"))) << a.Error.toStdString();

    // contract and subject 0: the whole register
    a = Call("LGetCalcInfoSum",
        {Variant(901), Variant(0), Variant(0), Variant(TDateTime()), Variant(TDateTime()), Variant(1.0), Variant(1.0)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    // 100.10 of contract 9201 and 0.2 of contract 9301 add up here, while the 70.01 of type 902
    // goes to the second total.
    EXPECT_EQ(a.OutArgs[0].AsFloat(), 100.3);
    EXPECT_EQ(a.OutArgs[1].AsFloat(), 70.01);
    a = Call("LGetCalcInfoSum",
        {Variant(901), Variant(9201), Variant(0), Variant(D(2024, 1, 15)), Variant(TDateTime()), Variant(1.0), Variant(1.0)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    // Contract 9201 leaves out the 0.2, and the begin date of 15 January leaves out the 100.10 of
    // 10 January. With no rows left the total is 0, not the 1.0 that was sent. The row of 20
    // January stays in the other total, so a zero end date sets no upper limit.
    EXPECT_EQ(a.OutArgs[0].AsFloat(), 0.0);
    EXPECT_EQ(a.OutArgs[1].AsFloat(), 70.01);
}

TEST_F(LeaseSumMembers, RatesOfTodayAndTheirFailureText)
{
    // The same zone and purpose get two different rates, 5.5 for the pair and 7.25 for the purpose
    // alone, so the answer shows which table was used. The constant is deleted first so that only
    // the row inserted here carries its name.
    Sql(R"(
        insert into SpZona (ID, Name) values (9001, 'z');
        insert into SpLZNazn (ID, Name) values (9001, 'p1'), (9002, 'p2');
        insert into SpZonaNaznK (ID, SpZona_ID, SpLZNazn_ID, Val) values (9001, 9001, 9001, 5.5);
        insert into SpLZNaznK (ID, Sp_ID, Val) values (9001, 9001, 7.25);
        delete from Const where WorkName = 'LZonaNaznK_Priority';
        insert into Const (ID, WorkName, Val) values (32001, 'LZonaNaznK_Priority', 'N');
    )");
    rpc::TRpcAnswer a = Call("GetZonaNaznVal", {Variant(9001), Variant(9001), Variant()});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // With the constant at 'N' the purpose's own rate wins over the pair's.
    EXPECT_EQ(a.OutArgs[0].AsFloat(), 7.25);
    Sql("update Const set Val = 'Y' where ID = 32001");
    a = Call("GetZonaNaznVal", {Variant(9001), Variant(9001), Variant()});
    // The constant was changed by plain SQL on the other connection and the next call already
    // follows it, so the member must not keep an earlier value.
    EXPECT_EQ(a.OutArgs[0].AsFloat(), 5.5);
    // a pair without values
    a = Call("GetZonaNaznVal", {Variant(9001), Variant(9002), Variant(1)});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // Purpose 9002 has no rate in either table. The result is still 0 and the 1 that was sent is
    // emptied, so a caller learns of a missing rate from the value, not from the result.
    EXPECT_TRUE(a.OutArgs[0].IsEmptyOrNull());

    // The argument types must be those the member calls the function with: PostgreSQL replaces a
    // function only when they match, and would otherwise add an overload beside it.
    Sql("create or replace function LGetZonaNazn1Val(v_spzona_id integer, v_splznazn1_id integer, v_dat timestamp)"
        " returns numeric language plpgsql as $$ begin raise exception 'ставки нет'; end $$");
    a = Call("GetZonaNazn1Val", {Variant(9001), Variant(9001), Variant()});
    EXPECT_FALSE(a.Ok);
    EXPECT_TRUE(a.Error.contains(QStringLiteral("ставки нет"))) << a.Error.toStdString();
    // The fixed text follows the database's message after a blank line and is compared letter for
    // letter, so its wording here and in the server must change together.
    EXPECT_TRUE(a.Error.endsWith(QStringLiteral("\r\n\r\nОшибка в ходе обновления информации показателе среднего уровня КС!\r\n"
                                                "Показатель среднего уровня КС может быть отображен некорректно!\r\n"
                                                "Обратитесь к администартору!")))
        << a.Error.toStdString();
}
