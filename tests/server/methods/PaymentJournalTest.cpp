// The payment-document journal through its members: a document distributed by hand is checked against
// its sum in exact cents under a lock of the document, its rows and their audit written with one
// operation row; a payment row re-split; bad sums refused with nothing written.
#include "PaymentModule.h"
#include "core/FormatSettings.h"

#include <QRegularExpression>
#include <chrono>
#include <cmath>
#include <latch>
#include <limits>
#include <thread>

using namespace ormel;
using ormel::test::PaymentModuleTest;

namespace {

// Rows the tests count on. Only payments in state 2 use up a document: 9901 holds 600.00 in that
// state and 50.00 in state 1, so 400.00 of its 1000.00 is still free. 9902 is negative, 9903 has
// no code, 9904 starts without payments, and 9905 is fully taken by two rows of 500.00. The aField
// insert registers eleven fields of UNachPlat, which the audit count of the distribution test
// relies on.
constexpr const char* kJournal = R"(
insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9701, 9701, 'ООО Плательщик', 'ООО Плательщик', 2);
insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, BegDat, SpUNPReestr_ID, SpKBK_ID) values
  (9801, 9801, 9801, 0, 21, 'А-1', '2024-01-01', 200, 1);
insert into SpUNPReestr (ID, Name, KBKLabel) values (9250, 'Без подписи кода', null);
insert into UppJournal (ID, Summa, KBK, Dat, PlatNum, Name, PlatNazn, SpPlatDocType_ID) values
  (9901, 1000.00, '90211105074040000120', '2025-03-10', '17', 'ООО Плательщик', 'Аренда за март', 1),
  (9902, -500.00, '90211105074040000120', '2025-03-11', '18', null, null, 1),
  (9903, 100.00, null, '2025-03-12', '19', null, null, 1),
  (9904, 1000.00, '90211105074040000120', '2025-03-13', '20', null, null, 1),
  (9905, 1000.00, '90211105074040000120', '2025-03-14', '21', null, null, 1);
insert into UNachPlat (ID, UPPJournal_ID, SpUNPState_ID, Summa, Subj_ID, Arenda_ID, SpUNPType_ID, SpKBK_ID, Prim) values
  (9951, 9901, 2, 600.00, 9701, 9801, 2, 1, null), (9952, 9901, 1, 50.00, 9701, 9801, 2, 1, null),
  (9961, 9905, 2, 500.00, 9701, 9801, 2, 1, 'сплит'), (9962, 9905, 2, 500.00, 9701, 9801, 2, 1, null);
insert into aTable (ID, Name) values (9001, 'UNachPlat');
insert into aField (ID, Table_ID, Name)
select 9100 + n, 9001, f from unnest(array['ID', 'SpUNPReestr_ID', 'SpUNPType_ID', 'Subj_ID', 'Arenda_ID',
  'SpUNPState_ID', 'Summa', 'SpPeriod_ID', 'God', 'SpKBK_ID', 'UppJournal_ID']) with ordinality as t(f, n);
)";

// GoogleTest builds a new fixture object for each test, and the database copy is its member, so
// the fixed IDs of kJournal never collide and no test has to undo its rows.
class PaymentJournalTest : public PaymentModuleTest {
protected:
    void SetUp() override
    {
        // The base goes first because it opens the raw connection that X needs.
        PaymentModuleTest::SetUp();
        X(kJournal);
    }
    // UNPReestr, ppID, Auto, SubjID, Arenda_ID, SpKBK_ID, then the two splits and the accrual
    static VariantArray Args(int32_t AReestr, int32_t APP, int32_t AArenda, int32_t AKBK, Variant ASumma, int32_t AGod,
        double ASumma1, double ANach = 0)
    {
        // The first split is kind 2 with ASumma, period 5 and year AGod; the second is kind 2 with
        // ASumma1 and zeros for period and year; the accrual is kind 1 with ANach. ASumma is a
        // Variant, not a double, so that a test can also send text in its place. The order is
        // positional, so a value moved here silently changes its meaning.
        return {Variant(AReestr), Variant(APP), Variant(0), Variant(9701), Variant(AArenda), Variant(AKBK), Variant(2), ASumma,
            Variant(5), Variant(AGod), Variant(2), Variant(ASumma1), Variant(0), Variant(0), Variant(1), Variant(ANach),
            Variant(""), Variant("")};
    }
    std::string Written()
    {
        // Joins the three row counts into one string, so a single comparison before and after a
        // call shows whether a row was added to the payments, the audit or the operations. It
        // reads through the raw connection and so sees only what the module has committed.
        return V("select (select count(*) from UNachPlat) || '|' || (select count(*) from AUDIT) || '|' || "
                 "(select count(*) from UserOper)");
    }
    static QString Money(const char* AText)
    {
        // Replaces a dot only between two digits, so with a comma as separator "1000.00 руб."
        // becomes "1000,00 руб." and the dot of the abbreviation stays.
        static const QRegularExpression point(QStringLiteral("(\\d)\\.(\\d)"));
        return QString::fromUtf8(AText).replace(
            point, QStringLiteral("\\1") + FormatSettings::Current().DecimalSeparator + QStringLiteral("\\2"));
    }
};

} // namespace

TEST_F(PaymentJournalTest, ADistributionBeyondTheDocumentIsRefusedWithNothingWritten)
{
    // Taken once for all the cases: since each must write nothing, the same counts hold to the end
    // of the test.
    const std::string before = Written();
    // Ordered comparisons with NaN are false, so a plain limit check cannot be relied on to catch
    // it; both values need a refusal of their own.
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // In the first case 600.00 is already distributed, and 300.00 and 100.01 bring it to 1000.01,
    // one cent over; the 50.00 in state 1 is not in the sum. For the negative document the limit
    // is mirrored: -600.00 goes below -500.00. The case without a code needs all its zeros:
    // document 9903 has none, no contract is given, the caller passes 0, and register 9250 has a
    // null KBKLabel.
    const struct {
        const char* What;
        VariantArray Args;
        QString Error;
    } cases[] = {
        {"one cent too many", Args(200, 9901, 9801, 0, Variant(300.0), 2025, 100.01),
            Money("Сумма по платежному документу (1000.00 руб.) меньше распределенной суммы "
                  "(600.00+300.00+100.01=1000.01 руб.)")},
        {"below a negative document", Args(200, 9902, 9801, 0, Variant(-600.0), 2025, 0),
            Money("ОТРИЦАТЕЛЬНАЯ Сумма по платежному документу (-500.00 руб.) больше распределенной суммы "
                  "(0.00+-600.00+0.00=-600.00 руб.)")},
        {"a year out of range", Args(200, 9901, 9801, 0, Variant(100.0), 1994, 0),
            QStringLiteral("Год периода оплаты (1994) лежит вне предела допустимого диапазона")},
        {"no code in a register without caption", Args(9250, 9903, 0, 0, Variant(10.0), 2025, 0),
            QStringLiteral("КБК не указан или не найден в классификаторе!")},
        {"an unknown document", Args(200, 424242, 9801, 0, Variant(10.0), 2025, 0),
            QStringLiteral("Платежный документ с кодом 424242 не найден")},
        {"no sum", Args(200, 9901, 9801, 0, Variant(nan), 2025, 0), QStringLiteral("Недопустимое значение суммы Summa: nan")},
        {"an endless sum", Args(200, 9901, 9801, 0, Variant(-inf), 2025, 0),
            QStringLiteral("Недопустимое значение суммы Summa: -inf")},
    };
    for (const auto& c : cases) {
        const rpc::TRpcAnswer a = Call("UppSetSum", c.Args);
        EXPECT_FALSE(a.Ok) << c.What;
        // The whole text is compared, so the amounts, their order and the separator all count.
        EXPECT_EQ(a.Error.toStdString(), c.Error.toStdString()) << c.What;
        EXPECT_EQ(Written(), before) << c.What;
    }
    // a text where the sum belongs does not reach the database either
    EXPECT_FALSE(Call("UppSetSum", Args(200, 9901, 9801, 0, Variant("триста"), 2025, 0)).Ok);
    EXPECT_EQ(Written(), before);
}

TEST_F(PaymentJournalTest, ADistributionWritesItsRowsTheirAuditAndOneOperation)
{
    // Both tables may hold rows before the call, so the checks below compare differences, not
    // totals.
    const int audit = std::stoi(V("select count(*) from AUDIT")), opers = std::stoi(V("select count(*) from UserOper"));
    // 600.00 + 300.00 + 100.00 is exactly the 1000.00 of the document: the limit itself is still
    // accepted.
    const rpc::TRpcAnswer a = Call("UppSetSum", Args(200, 9901, 9801, 0, Variant(300.0), 2025, 100.0));
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    EXPECT_EQ(a.Result.AsInteger(), 0);
    // concat_ws leaves out nulls, which is why the second row shows no period and no year: the
    // zeros passed for them are stored as null. The code is 1 although the caller passed 0.
    // Ordering by ID puts the row of the first split first.
    EXPECT_EQ(V("select string_agg(concat_ws('|', Summa, SpUNPState_ID, SpUNPReestr_ID, SpKBK_ID, SpPeriod_ID, God, PlatNum, "
                "to_char(Dat, 'YYYY-MM-DD'), replace(Prim, E'\\r\\n', '/')), ';' order by ID) from UNachPlat where "
                "UPPJournal_ID = 9901 and ID not in (9951, 9952)"),
        "300.00|2|200|1|5|2025|17|2025-03-10|Аренда за март/Плательщик: ООО Плательщик;"
        "100.00|2|200|1|17|2025-03-10|Аренда за март/Плательщик: ООО Плательщик");
    EXPECT_EQ(std::stoi(V("select count(*) from AUDIT")), audit + 22); // eleven fields of each new row
    // The newest audit entry for God belongs to the second row, whose year is null, and the audit
    // writes that as the word Null.
    EXPECT_EQ(V("select NewVal from AUDIT a join aField f on f.ID = a.Field_ID where f.Name = 'God' order by a.ID desc limit 1"),
        "Null");
    EXPECT_EQ(std::stoi(V("select count(*) from UserOper")), opers + 1);
    // The key is the contract, 21 is that contract's state from kJournal, and user 1 is the one
    // NewSession logs in.
    EXPECT_EQ(V("select Key_ID || '|' || SpState_ID || '|' || User_ID || '|' || Tables from UserOper order by ID desc limit 1"),
        "9801|21|1|Платежи(ручное занесение платежей из журнала)");

    // the negative document takes a smaller refund
    const rpc::TRpcAnswer refund = Call("UppSetSum", Args(200, 9902, 9801, 0, Variant(-200.0), 0, 0));
    // -200.00 stays within -500.00. A year of 0 passes as no year at all, while 1994 above is
    // refused.
    ASSERT_TRUE(refund.Ok) << refund.Error.toStdString();
    // register 245 keeps the caller's code even for a contract with its own
    const rpc::TRpcAnswer own = Call("UppSetSum", Args(245, 9904, 9801, 2, Variant(10.0), 0, 0));
    ASSERT_TRUE(own.Ok) << own.Error.toStdString();
    // Code 2 of the caller wins over code 1 of the contract, and the row is filed under register
    // 200 although 245 was passed. The period is null even though Args sends 5, because the year
    // is 0.
    EXPECT_EQ(V("select SpKBK_ID || '|' || SpUNPReestr_ID || '|' || (SpPeriod_ID is null) from UNachPlat where "
                "UPPJournal_ID = 9904"),
        "2|200|true");
}

TEST_F(PaymentJournalTest, TheDocumentIsLockedWhileItsSumIsChecked)
{
    // another session has passed its check for 600 of 9904 and not committed yet
    test::PgConn other = FDb.Connect();
    // The row lock and the uncommitted 600 both last until the commit, and until then no other
    // session can see that payment.
    test::PgExec(other.get(),
        "begin; select 1 from UppJournal where ID = 9904 for update; "
        "insert into UNachPlat (ID, UPPJournal_ID, SpUNPState_ID, Summa) values (9970, 9904, 2, 600);");
    // The pause gives the call below time to reach the locked document. Until the join only this
    // thread may use the connection, since libpq does not allow two threads on one connection at
    // once.
    std::thread commit([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        test::PgExec(other.get(), "commit");
    });
    // Without waiting for the lock this call would find no payments on 9904, accept its own 600,
    // and leave 1200 on a document of 1000.
    const rpc::TRpcAnswer a = Call("UppSetSum", Args(200, 9904, 9801, 0, Variant(600.0), 0, 0));
    commit.join();
    EXPECT_FALSE(a.Ok); // it waited for the other session and saw its 600
    EXPECT_TRUE(a.Error.contains(Money("(600.00+600.00+0.00=1200.00 руб.)"))) << a.Error.toStdString();
    // The 600.00 left is the row of the other session; the refused call added nothing.
    EXPECT_EQ(V("select sum(Summa) from UNachPlat where UPPJournal_ID = 9904 and SpUNPState_ID = 2"), "600.00");
}

TEST_F(PaymentJournalTest, TwoSessionsDistributingOneDocumentAtOnceCannotBothHaveIt)
{
    // Each thread needs a module with its own connection, otherwise the calls would not compete in
    // the database.
    std::unique_ptr<server::TDM> second = NewSession();
    // Three documents without payments give the race three fresh rounds, each starting from 0 of
    // 1000.00.
    X("insert into UppJournal (ID, Summa, KBK, Dat, PlatNum) values (9911, 1000.00, '90211105074040000120', '2025-03-15', '31'), "
      "(9912, 1000.00, '90211105074040000120', '2025-03-15', '32'), (9913, 1000.00, '90211105074040000120', '2025-03-15', '33')");
    for (int32_t doc : {9911, 9912, 9913}) {
        rpc::TRpcAnswer answers[2];
        // Holds each thread until both have arrived, so that the two calls start as close together
        // as possible.
        std::latch go(2);
        // Each thread writes only its own answer, so the array needs no lock.
        auto distribute = [&](server::TDM& AModule, rpc::TRpcAnswer& AAnswer) {
            go.arrive_and_wait();
            AAnswer = Call(AModule, "UppSetSum", Args(200, doc, 9801, 0, Variant(600.0), 0, 0));
        };
        // std::thread copies its arguments, so the module and the answer must be wrapped in
        // std::ref to reach the originals.
        std::thread a(distribute, std::ref(*Module), std::ref(answers[0]));
        std::thread b(distribute, std::ref(*second), std::ref(answers[1]));
        a.join();
        b.join();
        // Exactly one call may succeed: two successes would overdraw the document, two refusals
        // would leave it unused.
        EXPECT_NE(answers[0].Ok, answers[1].Ok)
            << doc << ": " << answers[0].Error.toStdString() << " / " << answers[1].Error.toStdString();
        const rpc::TRpcAnswer& refused = answers[0].Ok ? answers[1] : answers[0];
        // The first 600.00 in the text is the winner's payment, so the loser made its check after
        // the winner had committed.
        EXPECT_TRUE(refused.Error.contains(Money("(600.00+600.00+0.00=1200.00 руб.)"))) << refused.Error.toStdString();
        EXPECT_EQ(V("select sum(Summa) from UNachPlat where UPPJournal_ID = " + std::to_string(doc)), "600.00");
    }
}

TEST_F(PaymentJournalTest, APaymentRowIsReSplit)
{
    // UNPReestr, OldID, SubjID, ArendaID, UNPType1, Sum1, UNPType2, Sum2, NewID, ErrStr
    auto split = [&](int32_t AOld, int32_t AType1, double ASum1, int32_t AType2, double ASum2) {
        // The answer's OutArgs hold just the last two arguments: index 0 is the new row's ID,
        // index 1 the error text.
        return Call("URePlat",
            {Variant(200), Variant(AOld), Variant(9701), Variant(9801), Variant(AType1), Variant(ASum1), Variant(AType2),
                Variant(ASum2), Variant(0), Variant("")});
    };
    // Sorted by sum and kind rather than by ID, so the result does not depend on which row is the
    // new one.
    const std::string rows
        = "select string_agg(Summa || '/' || SpUNPType_ID, ',' order by Summa, SpUNPType_ID) from UNachPlat where "
          "UPPJournal_ID = 9905";
    const std::string before = V(rows);
    rpc::TRpcAnswer a = split(9961, 2, 500, 0, 0);
    ASSERT_TRUE(a.Ok);
    EXPECT_EQ(a.Result.AsInteger(), 0);
    EXPECT_EQ(V(rows), before); // the same payer, contract and kind: nothing to do
    // 600 is more than the 500 of the row. The refusal comes as result 1 with a text, not as a
    // failed call.
    a = split(9961, 2, 600, 0, 0);
    EXPECT_EQ(a.Result.AsInteger(), 1);
    EXPECT_EQ(a.OutArgs[1].AsString(), "Исходная сумма (500 руб.) меньше общей распределяемой суммы (600 руб.)");
    EXPECT_EQ(V(rows), before);
    a = split(9961, 1, 300, 0, 0);
    EXPECT_EQ(a.Result.AsInteger(), 0) << a.OutArgs[1].AsString().toStdString();
    // 300 of the 500 moves to kind 1 and the remaining 200 stays with kind 2; the other row of 500
    // is untouched.
    EXPECT_EQ(V(rows), "200.00/2,300.00/1,500.00/2");
    // The new row takes over the note and the code of the row it was split from.
    EXPECT_EQ(
        V("select Prim || '|' || SpKBK_ID from UNachPlat where ID = " + std::to_string(a.OutArgs[0].AsInteger())), "сплит|1");
    a = split(9962, 1, 300, 3, 200);
    EXPECT_EQ(a.Result.AsInteger(), 0) << a.OutArgs[1].AsString().toStdString();
    // 300 + 200 uses up the whole 500 of row 9962, so nothing of it stays with kind 2.
    EXPECT_EQ(V(rows), "200.00/2,200.00/3,300.00/1,300.00/1");
    // the kind's own code goes to the new row
    EXPECT_EQ(V("select SpKBK_ID from UNachPlat where ID = " + std::to_string(a.OutArgs[0].AsInteger())), "3");
    a = split(424242, 1, 1, 0, 0);
    EXPECT_EQ(a.Result.AsInteger(), 1);
    EXPECT_EQ(a.OutArgs[1].AsString(), "Платеж с кодом 424242 не найден");
}

TEST_F(PaymentJournalTest, TheSumChecksAndLookUps)
{
    // CheckArPlatSumMetod: ArPlatID, ppID, Sum, ErrorText
    rpc::TRpcAnswer a = Call("CheckArPlatSumMetod", {Variant(9951), Variant(9901), Variant(1000.0), Variant("")});
    // Row 9951 is being changed to 1000.00, so its old 600.00 is left out; otherwise the check
    // would see 1600.00.
    EXPECT_EQ(a.Result.AsInteger(), 0) << a.OutArgs[0].AsString().toStdString(); // the row itself does not count
    a = Call("CheckArPlatSumMetod", {Variant(9951), Variant(9901), Variant(1000.01), Variant("")});
    EXPECT_EQ(a.Result.AsInteger(), 1);
    // Money covers only the first part: in the second it would also change the dots of the date
    // 10.03.2025.
    EXPECT_EQ(a.OutArgs[0].AsString(),
        Money("Сумма по платежному документу (1000.00 руб.) меньше распределенной суммы (1000.01 руб.)")
            + QStringLiteral("\r\nПлатежный документ №17 от 10.03.2025"));
    // Without a document, or with a sum of zero, there is nothing to check and the answer is 0.
    for (const VariantArray& none : {VariantArray {Variant(1), Variant(0), Variant(5.0), Variant("")},
             VariantArray {Variant(1), Variant(9901), Variant(0.0), Variant("")}})
        EXPECT_EQ(Call("CheckArPlatSumMetod", none).Result.AsInteger(), 0);

    EXPECT_EQ(Call("GetppJournalPSumma", {Variant(9901)}).Result.AsFloat(), 600.0);
    // A document without payments gives 0, not null.
    EXPECT_EQ(Call("GetppJournalPSumma", {Variant(9903)}).Result.AsFloat(), 0.0);
    // IsNachForROppJournalExists: Arenda_ID, SpUNPType_ID, Summa, Dat, PlatNum
    X("update UNachPlat set Dat = '2025-03-10 15:00' where ID = 9951");
    // The row was stamped 15:00 and is still found by the bare date, so the time of day does not
    // count.
    EXPECT_EQ(Call("IsNachForROppJournalExists",
                  {Variant(9801), Variant(2), Variant(600.0), Variant(TDateTime::EncodeDate(2025, 3, 10)), Variant("17")})
                  .Result.AsInteger(),
        1);
    // One cent of difference is enough for no match.
    EXPECT_EQ(Call("IsNachForROppJournalExists",
                  {Variant(9801), Variant(2), Variant(600.01), Variant(TDateTime::EncodeDate(2025, 3, 10)), Variant("17")})
                  .Result.AsInteger(),
        0);
    // GetKBKID: KBK, Dat, SpBase_ID
    EXPECT_EQ(Call("GetKBKID", {Variant(" 90211105012040000120 "), Variant(TDateTime::EncodeDate(2025, 1, 1)), Variant()})
                  .Result.AsInteger(),
        2);
    // The same code was found for 2025, spaces around it included; for a date in 2019 it gives 0,
    // so the look-up depends on the date.
    EXPECT_EQ(Call("GetKBKID", {Variant("90211105012040000120"), Variant(TDateTime::EncodeDate(2019, 1, 1)), Variant("")})
                  .Result.AsInteger(),
        0);
    // InsertPlatInJournal: Reestr, Subj_ID, SpPlatDocType_ID, PlatNum, Dat, Summa, SpKBK_ID, Prim
    a = Call("InsertPlatInJournal",
        {Variant(200), Variant(9701), Variant(1), Variant("77"), Variant(TDateTime::EncodeDate(2025, 5, 1)), Variant(12.345),
            Variant(1), Variant()});
    ASSERT_TRUE(a.Ok) << a.Error.toStdString();
    // 12.345 is stored rounded to 12.35. The name comes from payer 9701 and the code text from
    // classifier row 1, and a null note stays null.
    EXPECT_EQ(V("select Summa || '|' || Name || '|' || KBK || '|' || (Prim is null) from UppJournal where ID = "
                  + std::to_string(a.Result.AsInteger())),
        "12.35|ООО Плательщик|90211105074040000120|true");
}
