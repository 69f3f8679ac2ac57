// The automatic runs through their members: the operation row, the procedure call with that operation
// and the success code in one transaction; the roll-back of a distribution or an import and the
// look-up of an operation.
#include "PaymentModule.h"

using namespace ormel;
using ormel::test::PaymentModuleTest;

namespace {

// Gives the twenty arguments in the order UAutoNachAP takes them: twelve inputs, then eight var
// arguments that start as zeros and an empty text. Only the end of the span varies between tests;
// the start stays period 5 of 2025. The order matters more than the values, since the answer's
// OutArgs are read by position further down.
VariantArray NachAPArgs(int32_t AEndPeriod, int32_t AEndGod)
{
    // Reestr, UNPThreme, Regim, Arenda_ID, Subj_ID, SpPeriod_ID, EndPeriod_ID, God, EndGod, Dat, SpUNPState_ID, Prim,
    // then the eight var arguments
    return {Variant(1), Variant(0), Variant(3), Variant(0), Variant(0), Variant(5), Variant(AEndPeriod), Variant(2025),
        Variant(AEndGod), Variant(TDateTime::EncodeDate(2025, 3, 31)), Variant(2), Variant("Апрельское начисление"), Variant(0),
        Variant(0), Variant(0), Variant(0), Variant(0), Variant(0.0), Variant(0), Variant("")};
}

// Adds two things to the shared payment fixture: a small set of contracts for the runs to work on,
// and one string that tells whether a run wrote anything. The tables t_run_contracts, t_run_ctl
// and t_run_calls steer and record the test procedures: which contracts are charged, how a run
// ends and which arguments it was given.
class PaymentRunsTest : public PaymentModuleTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the insert below needs the database and its t_run_ tables.
        PaymentModuleTest::SetUp();
        // Ordering by ID before the limit makes the choice of contracts the same on every run.
        // There may be fewer than two, which is why a test counts them instead of assuming the
        // number.
        X("insert into t_run_contracts select a.ID from Arenda a order by a.ID limit 2");
    }
    // Joins the number of operations and the number of charge rows into one text such as "3|12",
    // so a single comparison before and after a call covers both tables.
    std::string Counts() { return V("select (select count(*) from UPlatOper) || '|' || (select count(*) from UNachPlat)"); }
};

} // namespace

// Passes 0 for both the end period and the end year. The run has to fill them from the start, so 0
// and 0 become period 5 and year 2025 in the operation row as well as in the procedure's
// arguments.
TEST_F(PaymentRunsTest, ARentRunWritesItsOperationAndTakesTheStartAsTheEnd)
{
    const int contracts = std::stoi(V("select count(*) from t_run_contracts"));
    // Without this the checks below could hold for a run that charged nothing, as 0 rows would
    // equal 0 contracts.
    ASSERT_GT(contracts, 0);
    const rpc::TRpcAnswer a = Call("UAutoNachAP", NachAPArgs(0, 0));
    // An assertion rather than an expectation, because the lines below index OutArgs, which has to
    // be filled by then.
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // OutArgs holds the var arguments alone, so index 0 is the thirteenth of the twenty passed in:
    // the ID of the operation just written.
    const int32_t oper = a.OutArgs[0].AsInteger();
    // The columns are joined into one text, so one comparison checks the whole row. A null in any
    // joined column would turn the whole text null, so the theme, expected to be null for the 0
    // passed in, is tested with "is null", which joins as "true".
    EXPECT_EQ(V("select SpPlatOperType_ID || '|' || SpPeriod_ID || '|' || EndPeriod_ID || '|' || God || '|' || EndGod || "
                "'|' || to_char(Dat, 'YYYY-MM-DD') || '|' || User_ID || '|' || Prim || '|' || (SpUNPThreme_ID is null) "
                "from UPlatOper where ID = "
                  + std::to_string(oper)),
        "103|5|5|2025|2025|2025-03-31|1|Апрельское начисление|true");
    // The procedure receives the end values already filled in, 5 and 2025, not the zeros of the
    // caller.
    EXPECT_EQ(V("select args from t_run_calls"), "5|5|2025|2025|1");
    // One charge row per contract, each tied to the operation by its ID.
    EXPECT_EQ(V("select count(*) from UNachPlat where UPlatOper_ID = " + std::to_string(oper)), std::to_string(contracts));
    EXPECT_EQ(a.OutArgs[1].AsInteger(), contracts); // AllDogovors
    // With two contracts this is 20.02. The comparison allows the tiny rounding that multiplying
    // 10.01 as a double can bring.
    EXPECT_DOUBLE_EQ(a.OutArgs[5].AsFloat(), 10.01 * contracts); // AllSum, from the exact sum
    EXPECT_EQ(a.OutArgs[6].AsInteger(), 7);
    EXPECT_EQ(a.OutArgs[7].AsString(), "Начислено");
}

// Goes through three ways to fail: a code of 0, a code of null and an exception raised by the
// procedure. Each has to return an error and leave both tables as they were, although the
// operation belongs to the same transaction and is needed for the call.
TEST_F(PaymentRunsTest, ARunWithoutSuccessLeavesNothing)
{
    // Taken once for all cases: as no case may leave a row, the same numbers hold to the end.
    const std::string before = Counts();
    const struct {
        const char* Ctl;
        const char* Error; // the start of the message
    } cases[] = {
        {"update t_run_ctl set checkcode = 0", "Ошибка выполнения операции.\r\nАлгоритм не вернул код успешного завершения"},
        {"update t_run_ctl set checkcode = null", "Ошибка выполнения операции.\r\nАлгоритм не вернул код успешного завершения"},
        {"update t_run_ctl set checkcode = 1, fail = 'Договор закрыт'", "Договор закрыт"},
    };
    // The cases run in order on one control row. The last one sets the code to 1 and still fails,
    // which shows that a raised exception outweighs a success code.
    for (const auto& c : cases) {
        X(c.Ctl);
        const rpc::TRpcAnswer a = Call("UAutoNachAP", NachAPArgs(6, 2026));
        EXPECT_FALSE(a.Ok) << c.Ctl;
        // Compared by its start, since the message may go on after the part given in the table.
        EXPECT_TRUE(a.Error.startsWith(QString::fromUtf8(c.Error))) << a.Error.toStdString();
        EXPECT_EQ(Counts(), before) << c.Ctl;
    }
    // Clears the exception text left by the last case, so that the penalty run below ends on its
    // code of 0 and not on "Договор закрыт".
    X("update t_run_ctl set checkcode = 0, fail = null");
    // a limited run is all or nothing as well
    const rpc::TRpcAnswer p = Call("UAutoNachPenja",
        {Variant(1), Variant(5), Variant(0), Variant(1), Variant(TDateTime::EncodeDate(2025, 4, 1)), Variant(2), Variant("Пени"),
            Variant("Y"), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0.0),
            Variant("")});
    EXPECT_FALSE(p.Ok);
    EXPECT_EQ(Counts(), before);
}

// Names contract 5 and tenant 7 and follows them into the operation row, the note and the
// procedure's arguments.
TEST_F(PaymentRunsTest, APenaltyRunNotesTheAnalyticLevelAndGivesItsSumsExactly)
{
    const rpc::TRpcAnswer a = Call("UAutoNachPenja",
        {Variant(1), Variant(5), Variant(7), Variant(2), Variant(TDateTime::EncodeDate(2025, 4, 1)), Variant(2), Variant("Пени"),
            Variant("Y"), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0), Variant(0.0),
            Variant("")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    const std::string oper = std::to_string(a.OutArgs[0].AsInteger());
    // The note is two lines, a generated one and the caller's "Пени". Replacing the line break
    // with "/" lets it be compared as one line.
    EXPECT_EQ(V("select SpPlatOperType_ID || '|' || Arenda_ID || '|' || Subj_ID || '|' || replace(Prim, E'\\r\\n', '/') "
                "from UPlatOper where ID = "
                  + oper),
        "152|5|7|В разрезе аналитического уровня/Пени");
    // The procedure takes the tenant before the contract, so 5 and 7 of the call arrive as 7 and
    // 5. The new operation's ID comes last, which shows that the row was written before the
    // procedure was called.
    EXPECT_EQ(V("select args from t_run_calls"), "7|5|1|" + oper);
    // Compared exactly on purpose: adding 0.1 and 0.2 as doubles gives 0.30000000000000004, which
    // would fail here. The sum has to be made in decimal and turned into a double once.
    EXPECT_EQ(a.OutArgs[6].AsFloat(), 0.3); // 0.1 + 0.2 summed exactly by the database
    EXPECT_EQ(a.OutArgs[7].AsString(), "Пени");
}

// Shows how the selectors decide the operation's type and the generated note: a contract gives
// type 135, and a payer with the proportional mode gives 138.
TEST_F(PaymentRunsTest, ADistributionOntoAContractIsNotedByTheContract)
{
    // Reestr, WithOKATO, WithPropMode, ForPlatOperID, ForppJournalID, ForSubjID, ForArDogID, Prim, then var
    const rpc::TRpcAnswer a = Call("UAutoPlatDog",
        {Variant(1), Variant(0), Variant(0), Variant(0), Variant(77), Variant(0), Variant(5001), Variant("вручную"), Variant(0),
            Variant(4), Variant(0), Variant(0.0), Variant(0), Variant(0), Variant("")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    // The code follows "кодом" directly and the caller's note goes on a line of its own. The call
    // passes no date, yet the row has to carry one, so it is tested for being set and not for a
    // value.
    EXPECT_EQ(V("select SpPlatOperType_ID || '|' || replace(Prim, E'\\r\\n', '/') || '|' || SpUNPState_ID || '|' || "
                "(Dat is not null) from UPlatOper where ID = "
                  + std::to_string(a.OutArgs[0].AsInteger())),
        "135|Распределение ПП на указанный пользователем договор с кодом5001/вручную|2|true");
    // AllWork travels both ways: the 4 passed in reaches the procedure together with document 77
    // and contract 5001.
    EXPECT_EQ(V("select args from t_run_calls"), "77|5001|4"); // the caller's AllWork goes in
    EXPECT_EQ(a.OutArgs[6].AsString(), "Распределено");
    // a payer given with the proportional mode
    const rpc::TRpcAnswer b = Call("UAutoPlatDog",
        {Variant(1), Variant(0), Variant(1), Variant(0), Variant(0), Variant(9), Variant(0), Variant(""), Variant(0), Variant(0),
            Variant(0), Variant(0.0), Variant(0), Variant(0), Variant("")});
    ASSERT_TRUE(b.Ok) << b.Error.toStdString();
    // The caller's note is empty here, so the generated text ends the note with no line break
    // after it.
    EXPECT_EQ(V("select SpPlatOperType_ID || '|' || Subj_ID || '|' || Prim from UPlatOper where ID = "
                  + std::to_string(b.OutArgs[0].AsInteger())),
        "138|9|Распределение ПП на указанного пользователем арендатора с кодом9");
}

// Builds two imports and a penalty run side by side, rolls back the first import and checks that
// its whole chain goes while its neighbours stay. Then it tries the refusals.
TEST_F(PaymentRunsTest, TheRollBackOfAnImportRemovesItsDocumentsAndTheirRows)
{
    // Document 9103 names no operation and belongs to import 9001 only through its predecessor
    // 9101, so the roll-back has to follow that link to find it and its charge row 9202. Import
    // 9003 with 9109 and 9203, and row 9204 of operation 9002, are there to show what must not be
    // touched.
    X(R"(insert into UPlatOper (ID, SpPlatOperType_ID, SpUNPReestr_ID, DatOper, Prim) values
           (9001, 110, 1, now(), 'Импорт выписки'), (9002, 151, 1, now(), 'Пени'), (9003, 110, 1, now(), null);
         insert into UppJournal (ID, UPlatOper_ID, Summa, PlatNum) values (9101, 9001, 100, '1'), (9102, 9001, 50, '2'),
           (9109, 9003, 10, '9');
         insert into UppJournal (ID, PredPPJournal_ID, Summa, PlatNum) values (9103, 9101, -100, '1к');
         insert into UNachPlat (ID, UPPJournal_ID, UPlatOper_ID, SpUNPState_ID, Summa) values
           (9201, 9101, null, 2, 60), (9202, 9103, null, 2, -100), (9203, 9109, null, 2, 10), (9204, null, 9002, 2, 5);)");
    QString why = QStringLiteral("ошибочная выписка");
    const rpc::TRpcAnswer a = Call("OtkatPlat", {Variant(1), Variant(9001), Variant(why), Variant("")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    // Here the result is the ID of the new roll-back operation, unlike a run, which answers 0 and
    // gives its operation in the var arguments.
    const std::string otkat = std::to_string(a.Result.AsInteger());
    // 9101 and 9102 go as documents of the import, 9103 as the follower of 9101. 9109 belongs to
    // the other import.
    EXPECT_EQ(V("select string_agg(ID::text, ',' order by ID) from UppJournal where ID between 9101 and 9109"), "9109");
    EXPECT_EQ(V("select string_agg(ID::text, ',' order by ID) from UNachPlat where ID between 9201 and 9204"), "9203,9204");
    EXPECT_EQ(V("select SpPlatOperType_ID || '|' || SpUNPState_ID || '|' || Prim from UPlatOper where ID = " + otkat),
        "20|2|ошибочная выписка");
    // The rolled back operation keeps its row. It points to the roll-back, and the dated reason is
    // put before its old note on a separate line. The date is asked of the database in the format
    // the note uses.
    EXPECT_EQ(V("select PlatOperOtkat_ID || '|' || Prim from UPlatOper where ID = 9001"),
        otkat + "|" + V("select to_char(current_date, 'DD.MM.YYYY')") + ": ПРИЧИНА отката - ошибочная выписка\r\nИмпорт выписки");

    // rolled back once is enough: refused, naming the roll-back, nothing written
    const std::string ops = V("select count(*) from UPlatOper");
    const rpc::TRpcAnswer again = Call("OtkatPlat", {Variant(1), Variant(9001), Variant(why), Variant("")});
    EXPECT_FALSE(again.Ok);
    // The count in ops was taken after the first roll-back, which added an operation of its own.
    // The refusal must name that operation's ID.
    EXPECT_TRUE(again.Error.contains(QString::fromStdString(otkat))) << again.Error.toStdString();
    // One operation exists but is of a type that has no roll-back, the other ID does not exist.
    // They are refused with different messages.
    const struct {
        int32_t Oper;
        const char* Error;
    } refused[] = {{9002, "Для данной операции откат не предусмотрен!"}, {424242, "не найдена"}};
    for (const auto& c : refused) {
        const rpc::TRpcAnswer r = Call("OtkatPlat", {Variant(1), Variant(c.Oper), Variant(why), Variant("")});
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Error.contains(QString::fromUtf8(c.Error))) << r.Error.toStdString();
    }
    EXPECT_EQ(V("select count(*) from UPlatOper"), ops);
    // The refused operation 9002 keeps its charge row too.
    EXPECT_EQ(V("select count(*) from UNachPlat where ID = 9204"), "1");
}

// Here the charge rows hang directly on the operation, without documents between. A distribution
// is rolled back under type 21, where the import above got 20.
TEST_F(PaymentRunsTest, TheRollBackOfADistributionRemovesItsRows)
{
    X(R"(insert into UPlatOper (ID, SpPlatOperType_ID, SpUNPReestr_ID, DatOper) values (9011, 137, 1, now());
         insert into UNachPlat (ID, UPlatOper_ID, SpUNPState_ID, Summa) values (9211, 9011, 2, 1), (9212, 9011, 2, 2);)");
    const rpc::TRpcAnswer a = Call("OtkatPlat", {Variant(1), Variant(9011), Variant("повтор"), Variant("")});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(V("select count(*) from UNachPlat where UPlatOper_ID = 9011"), "0");
    EXPECT_EQ(V("select SpPlatOperType_ID from UPlatOper where ID = " + std::to_string(a.Result.AsInteger())), "21");
}

// A found operation answers 0 and fills the five var arguments. An unknown one answers 1 and is
// still an Ok call, so a caller has to look at the result and not at Ok alone.
TEST_F(PaymentRunsTest, AnOperationIsLookedUp)
{
    // The file name is stored with its quotation marks, and the look-up must give them back
    // unchanged.
    X("insert into UPlatOper (ID, SpPlatOperType_ID, User_ID, DatOper, FileName, Prim) values "
      "(9021, 110, 1, '2025-02-03 10:15', '\"a.txt\"', 'Импорт')");
    const rpc::TRpcAnswer a = Call("GetPlatOperInfo", {Variant(9021), Variant(), Variant(), Variant(), Variant(), Variant()});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // The user comes back as a name, not as the ID 1 stored in the operation.
    EXPECT_EQ(a.OutArgs[0].AsString().toStdString(), V("select Name from AdmUsers where ID = 1"));
    EXPECT_EQ(a.OutArgs[1].AsInteger(), 110);
    EXPECT_EQ(a.OutArgs[3].AsString(), "\"a.txt\"");
    EXPECT_EQ(a.OutArgs[4].AsString(), "Импорт");
    const rpc::TRpcAnswer none
        = Call("GetPlatOperInfo", {Variant(424242), Variant("x"), Variant(), Variant(), Variant(), Variant()});
    ASSERT_TRUE(none.Ok);
    EXPECT_EQ(none.Result.AsInteger(), 1);
    // The "x" passed in shows that the var arguments are not cleared when nothing is found.
    EXPECT_EQ(none.OutArgs[0].AsString(), "x"); // left as they were
}

// Rolling back the rows must not cost the caller the text of the run: the last var argument
// returns with the error. Both members are tried with a missing success code and with a raised
// exception.
TEST_F(PaymentRunsTest, AFailedDistributionOrReturnGivesBackItsProtocolWithTheError)
{
    // The function reads the same control row as the others: it raises the text of fail if there
    // is one, otherwise it writes its own protocol and returns the code set there.
    X(R"(create or replace function public.UAutoReturnPlat(v_reestr integer, v_forplatoperid integer, v_forppjournalid integer,
  v_forsubjid integer, v_forarendaid integer, v_platoperid integer, v_userid integer, inout v_allwork integer,
  inout v_allsum numeric, inout v_allwarn integer, inout v_allerr integer, inout v_resstr text, inout v_checkcode integer)
  language plpgsql as $$
begin
  if (select fail from t_run_ctl) is not null then raise exception '%', (select fail from t_run_ctl); end if;
  v_resstr := 'Возвращено'; v_checkcode := (select checkcode from t_run_ctl);
end $$)");
    const std::string before = Counts();
    const QString noSuccess = QStringLiteral("Ошибка выполнения операции.\r\nАлгоритм не вернул код успешного завершения\r\n\r\n"
                                             "Обратитесь к администратору");
    // With a code of 0 the procedure's own text survives and the error is added, directly for
    // UAutoPlatDog and after a line break for UAutoReturnPlat. After an exception the procedure's
    // text is lost, so the first protocol begins with the error and the second with the bare line
    // break.
    const struct {
        const char* Ctl;
        const char* Member;
        QString ResStr; // the protocol the caller gets back
    } cases[] = {
        {"update t_run_ctl set checkcode = 0, fail = null", "UAutoPlatDog", QStringLiteral("Распределено") + noSuccess},
        {"update t_run_ctl set checkcode = 1, fail = 'Документ закрыт'", "UAutoPlatDog", QStringLiteral("Документ закрыт")},
        {"update t_run_ctl set checkcode = 0, fail = null", "UAutoReturnPlat", QStringLiteral("Возвращено\r\n") + noSuccess},
        {"update t_run_ctl set checkcode = 1, fail = 'Документ закрыт'", "UAutoReturnPlat",
            QStringLiteral("\r\nДокумент закрыт")},
    };
    // Each case sets both the code and the fail text, so it does not depend on the one before it.
    for (const auto& c : cases) {
        X(c.Ctl);
        // The two members differ in their selectors and var arguments: fifteen values for
        // UAutoPlatDog, twelve for UAutoReturnPlat.
        const bool dog = QLatin1String(c.Member) == QLatin1String("UAutoPlatDog");
        // Reestr, the selectors, Prim, then the var arguments with ResStr last
        const VariantArray args = dog
            ? VariantArray {Variant(1), Variant(0), Variant(0), Variant(0), Variant(77), Variant(0), Variant(0), Variant(""),
                Variant(0), Variant(0), Variant(0), Variant(0.0), Variant(0), Variant(0), Variant("")}
            : VariantArray {Variant(1), Variant(0), Variant(77), Variant(0), Variant(0), Variant(""), Variant(0), Variant(0),
                Variant(0.0), Variant(0), Variant(0), Variant("")};
        const rpc::TRpcAnswer a = Call(c.Member, args);
        EXPECT_FALSE(a.Ok) << c.Member;
        // The check comes first because back() on an empty list is undefined.
        ASSERT_FALSE(a.OutArgs.empty()) << c.Member << ": the var arguments travel with the error";
        // The protocol is the last var argument of both members, so back() finds it at index 6 of
        // one and index 5 of the other.
        EXPECT_TRUE(a.OutArgs.back().AsString().startsWith(c.ResStr))
            << c.Member << " " << c.Ctl << ": " << a.OutArgs.back().AsString().toStdString();
        EXPECT_EQ(Counts(), before);
    }
}
