// Property put on an organisation's balance (intention, fact) and written off: the holder rows closed
// and opened, the accounting values that leave the treasury with it, the refusals.
#include "StepCalls.h"

using namespace ormel::test;

namespace {

// 9101 is in the treasury since 2020 (holder row 9301); its balance value 9401 belongs to an earlier
// treasury row already, its residual value 9402 to none. 9102 is on the balance of 500 (row 9302).
constexpr const char* kFixture = R"(
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
      (9101, 9101, 2, 1, 1, 'a', 'a'), (9102, 9102, 2, 1, 1, 'b', 'b');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel) values
      (9300, 9101, -1, 1, '2010-01-01', 'Y'), (9301, 9101, -1, 1, '2020-01-01', 'N'), (9302, 9102, 500, 1, '2020-01-01', 'N');
    insert into Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In, Kazna_ID, IsDel) values
      (9401, 9101, 1, 1000, '2020-01-01', 9300, 'N'), (9402, 9101, 2, 400, '2020-01-01', null, 'N');
    update Const set Val = '-1' where WorkName = 'Kazna_ID';
)";

// the base-document block: number, then thirteen empty values
std::string Doc(const char* ANDoc)
{
    // ANDoc is pasted into the SQL unquoted, so a caller brings its own quotes: Doc("'F-1'")
    // starts the block with a text literal, while Doc("null") gives fourteen nulls.
    return std::string(ANDoc) + ", null, null, null, null, null, null, null, null, null, null, null, null, null";
}
const std::string kNoDoc = Doc("null");

// The tests share objects 9101 and 9102 and start from the fixture's rows: 9102 moves to holder
// 600 in one test and is expected with holder 500 at the start of the next. Changes made by a test
// must therefore not outlive it.
class BalanceHolder : public RolledBack<StepCallSuite> {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // AArgs is the object, the new holder, the start date, two values left null here, the code
    // stored in buhSpKOSGUOUT_ID of the closed row, the write-off flag and a last flag that stays
    // 'N'. ADoc is the base document; the second document block is always empty.
    static std::string Fact(const std::string& AArgs, const std::string& ADoc)
    {
        return "massopersettledestatefact(1, 2, 9000, 1, " + AArgs + ", " + ADoc + ", " + kNoDoc + ", 5, '')";
    }
    static std::string Holders(const char* AKey)
    {
        // A null operand makes the whole || result null, and string_agg skips nulls, so without
        // the coalesce an open row would vanish from the list instead of showing '-'. Intention
        // rows have type 9 and are left out by the type filter.
        return V(std::string("select string_agg(SpOwner_ID || ':' || SpOwnerType_ID || ':' || BegDat::date || ':' ||"
                             " coalesce(EndDat::date::text, '-') || ':' || coalesce(IsSpisOut, '-'), ' ' order by BegDat, ID)"
                             " from Owners where coalesce(IsDel, 'N') <> 'Y' and SpOwnerType_ID in (1, 4) and Key_ID = ")
            + AKey);
    }
};

} // namespace

TEST_F(BalanceHolder, IntentionThenFact)
{
    const std::string intent = "massopersettledestateintention(1, 2, 9000, 1, 9102, 600, ";
    // The entries build on each other and must stay in this order. The intention from 2026-03-01
    // causes the refusal of 2026-02-01; the fact from 2026-04-01 then ends both holder 500 and the
    // intention on 2026-03-31, and its own start date causes the refusal of holder 700 from
    // 2026-03-01. A refusal has no query to check.
    RunCalls({
        {intent
                + "'2026-03-01', null, null, 'I-1', null, null, null, null, null, null, null, null, null, 77, null, null, null, "
                  "5, '')",
            "0|Операция выполнена!",
            "select w.SpOwner_ID || ':' || w.BegDat::date || ':' || d.NDoc || ':' || l.IsOsn from Owners w join Docs d on"
            " d.ID = w.Docs_ID join OwnersDocsLink l on l.Owners_ID = w.ID where w.Key_ID = 9102 and w.SpOwnerType_ID = 9",
            "600:2026-03-01:I-1:Y"},
        {intent + "'2026-02-01', null, null, " + kNoDoc + ", 5, '')",
            "2|У данного объекта имеется балансодержатель (намерение) с датой начала действия равной или более поздней, чем"
            " указанная!",
            "", ""},
        {intent
                + "'2026-04-01', null, null, 'I-2', null, null, null, null, null, null, null, null, null, 77, null, null, null, "
                  "5, '')",
            "2|Операция по данному объекту уже выполнялась!", "", ""},
        {Fact("9102, 600, '2026-04-01', null, null, null, 'N', 'N'", Doc("'F-1'")), "0|Операция выполнена!",
            "select (select EndDat::date from Owners where ID = 9302) || ' ' || (select string_agg(EndDat::date::text, ',') from"
            " Owners where Key_ID = 9102 and SpOwnerType_ID = 9)",
            "2026-03-31 2026-03-31"},
        {Fact("9102, 600, '2026-05-01', null, null, null, 'N', 'N'", kNoDoc), "2|Операция по данному объекту уже выполнялась!",
            "", ""},
        {Fact("9102, 700, '2026-03-01', null, null, null, 'N', 'N'", kNoDoc),
            "2|У данного объекта имеется балансодержатель с датой начала действия равной или более поздней, чем указанная!", "",
            ""},
    });
    // Holder 700 is absent and 600 appears once, so the refused calls opened no rows.
    EXPECT_EQ(Holders("9102"), "500:1:2020-01-01:2026-03-31:N 600:1:2026-04-01:-:N");
}

TEST_F(BalanceHolder, LeavingTheTreasuryTakesItsValuesWithTheClosedRow)
{
    EXPECT_EQ(Step(Fact("9101, 600, '2026-05-01', null, null, null, 'N', 'N'", kNoDoc)),
        "2|При движении в казне документ-основание обязательно должен быть указан!");
    EXPECT_EQ(Step(Fact("9101, 600, '2026-05-01', null, null, 3, 'N', 'N'", Doc("'F-2'"))), "0|Операция выполнена!");
    // The old row ends the day before the new one starts, so the periods neither overlap nor leave
    // a gap.
    EXPECT_EQ(Holders("9101"), "-1:1:2020-01-01:2026-04-30:N 600:1:2026-05-01:-:N");
    // the balance value belonged to the earlier treasury row: a copy goes with the closed one
    EXPECT_EQ(V("select c.Summa || ':' || c.Kazna_ID || ':' || (c.ID <> 9401) || '|' || o.ID || ':' || o.Kazna_ID || '|'"
                " || w.buhSpKOSGUOUT_ID from Owners w join Cost c on c.ID = w.BalOut_ID join Cost o on o.ID = w.OstOut_ID"
                " where w.ID = 9301"),
        "1000.00000:9301:true|9402:9301|3");
    // The original value stays with row 9300. The residual value 9402 had no treasury row, so it
    // was itself linked to 9301 and not copied.
    EXPECT_EQ(V("select Kazna_ID from Cost where ID = 9401"), "9300");
    EXPECT_EQ(V("select count(*) from OwnersDocsOutLink where Owners_ID = 9301 and IsOsn = 'Y'"), "1");
}

TEST_F(BalanceHolder, WriteOffOrDepartureWithoutANewHolder)
{
    // Holder 600 is passed, but with the write-off flag 'Y' no row is opened for it; the current
    // row is only closed and marked.
    EXPECT_EQ(Step(Fact("9102, 600, '2026-04-01', null, null, null, 'Y', 'N'", kNoDoc)), "0|Операция выполнена!");
    EXPECT_EQ(Holders("9102"), "500:1:2020-01-01:2026-03-31:Y");
    // the write-off of a treasury object
    const std::string off
        = "massoperwritedownestate(1, 2, 9000, 1, 9101, 1, '2026-06-01', " + Doc("'W-1'") + ", " + kNoDoc + ", 5, '')";
    EXPECT_EQ(Step(off), "0|Операция выполнена!");
    // The holder row ends on 2026-05-31, the day before the operation, whereas the object's own
    // end date, checked next, is the operation date 2026-06-01.
    EXPECT_EQ(Holders("9101"), "-1:1:2020-01-01:2026-05-31:Y");
    EXPECT_EQ(V("select a.SpState_ID || ':' || a.EndDat::date || ':' || a.SpArhReason_ID || ':' || d.NDoc || ':' || l.IsOsn"
                " from Appart a join Docs d on d.ID = a.DocsOut_ID join ArhDocsOutLink l on l.Docs_ID = d.ID where a.ID = 9101"),
        "3:2026-06-01:1:W-1:Y");
    EXPECT_EQ(V("select (BalOut_ID <> 9401) || ':' || OstOut_ID from Owners where ID = 9301"), "true:9402");
    EXPECT_EQ(Step(off), "2|Данный объект уже списан!");
    // The repeated write-off was refused without adding a second document.
    EXPECT_EQ(V("select count(*) from Docs where Key_ID = 9101"), "1");
}

TEST_F(BalanceHolder, WithoutAnIntentionOnlyTheTreasuryMayTakeTheObject)
{
    PgExec(Conn->get(), "update Const set Val = 'Y' where WorkName = 'DenyBalansWithoutFuture'");
    EXPECT_EQ(Step(Fact("9102, 600, '2026-04-01', null, null, null, 'N', 'N'", kNoDoc)),
        "2|Передача на баланс (факт) без предварительной операции намерения запрещена!");
    // The new holder -1 is the treasury, as the fixture's Kazna_ID constant sets it, and it passes
    // with the same setting on and no intention.
    EXPECT_EQ(Step(Fact("9102, -1, '2026-04-01', null, null, null, 'N', 'N'", Doc("'K-1'"))), "0|Операция выполнена!");
    EXPECT_EQ(Holders("9102"), "500:1:2020-01-01:2026-03-31:N -1:1:2026-04-01:-:N");
}

TEST_F(BalanceHolder, AFailedRegisterNumberLeavesTheObjectUnchanged)
{
    // Object 9102 is in register 1, so giving that register a category with a number template
    // brings the numbering into this transfer.
    PgExec(Conn->get(), R"(
        update Const set Val = 'Y' where WorkName = 'AutoCreateNReestr';
        insert into SpReestrCategory (ID, Name, NTemplate) values (9901, 'К', '[НКБалансодержателя]-[Н]');
        update SpReestr set SpReestrCategory_ID = 9901 where ID = 1;)");
    const std::string res = Step(Fact("9102, 600, '2026-04-01', null, null, null, 'N', 'N'", kNoDoc));
    // rfind with position 0 tests only the beginning, so the detail after the fixed text may vary.
    EXPECT_EQ(res.rfind("2|Ошибка при формировании реестрового номера объекта! ", 0), 0u) << res;
    EXPECT_EQ(Holders("9102"), "500:1:2020-01-01:-:N");
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID = 9102"), "0");
    // The failure is still recorded: the protocol row remains with status 2, although the holder
    // row is untouched and no UserOper row exists.
    EXPECT_EQ(V("select SpMassOperProtocol_ID || ':' || SpOperStatus_ID from MassOperProtocol where Key_ID = 9102"), "1:2");
}
