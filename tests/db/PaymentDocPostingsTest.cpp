// The budget postings of payment documents kept by the database: the dates of the posting set around
// the last work day of a month and a closed period, the refusal of a document while today is closed,
// the changes that do and do not touch postings, refunds, the delete of a posted document, the start
// of accounting and the guard on distributions.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Register 9201 posts with main, last-day and first-day kinds, 9202 with the main and the accrual kind
// only. Code 9207 has its own entry 9207 (accounting from 2024-01-01, closed to 2024-03-31); the demo's
// calendar makes 31.05.2024 a Friday and the last work day of May, 03.06.2024 the next work day.
constexpr const char* kFixture = R"(
    insert into buhSpTrans (ID, Name, DT_ID, KT_ID, SumSign, buhSpTrans_ID_Storn) values
      (9801, 'Поступление', 1, 2, 1, 9804), (9802, 'Последний день', 1, 2, 1, null),
      (9803, 'Первый день', 2, 1, 1, null), (9804, 'Возврат', 2, 1, 1, null), (9805, 'Прочие доходы', 1, 2, -1, null);
    insert into SpUNPReestr (ID, Name, BuhEnabled, buhSpTrans_ID_ppPlat, buhSpTrans_ID_ppPlatLast,
                             buhSpTrans_ID_ppPlatFirst, buhSpTrans_ID_ppNach) values
      (9201, 'Учет', 'Y', 9801, 9802, 9803, null), (9202, 'Прочие', 'Y', 9801, null, null, 9805),
      (9203, 'Без учета', 'N', 9801, null, null, null);
    insert into SpKBK (ID, Name, KBK, BuhStartDat) values (9207, 'Учетный', '99900000000000000001', '2024-01-01');
    insert into SpKBKHist (ID, Sp_ID, KBK, BegDat) values (9207, 9207, '99900000000000000001', '2020-01-01');
    insert into BuhBlock (ID, SpKBK_ID, Dat) values (9207, 9207, '2024-03-31');
)";

class PaymentDocPostings : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static void Exec(const std::string& ASql) { PgExec(Conn->get(), ASql); }
    static void Doc(int AId, int AReestr, int AState, const char* ADat, const char* ASum)
    {
        Exec("insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, Summa, KBK) values (" + std::to_string(AId) + ", "
            + std::to_string(AReestr) + ", " + std::to_string(AState) + ", '" + ADat + "', " + ASum
            + ", '99900000000000000001')");
    }
    // kind:date:sum of the document's live postings, by kind and date
    static std::string Postings(int AId)
    {
        return V("select coalesce(string_agg(concat_ws(':', buhSpTrans_ID, Dat::date, Summa), ' ' order by buhSpTrans_ID, Dat),"
                 " '-') from buhTrans where Key_ID = "
            + std::to_string(AId));
    }
};

TEST_F(PaymentDocPostings, TheSetIsDatedByTheLastWorkDayAndTheClosedPeriod)
{
    Doc(9001, 9201, 1, "2024-05-31", "1000");
    EXPECT_EQ(Postings(9001), "9801:2024-06-03:1000.00 9802:2024-05-31:1000.00 9803:2024-06-03:1000.00");

    Exec("insert into Const (ID, WorkName, Val) values (9801, 'BuhLastFirstDay', 'N')");
    Doc(9002, 9201, 1, "2024-05-31", "1000");
    EXPECT_EQ(Postings(9002), "9801:2024-05-31:1000.00 9802:2024-05-31:1000.00 9803:2024-06-03:1000.00");
    Exec("delete from Const where ID = 9801");

    // December's last work day is no month end for postings; a day within May is none either
    Doc(9003, 9201, 1, "2024-12-31", "10");
    EXPECT_EQ(Postings(9003), "9801:2024-12-31:10.00");
    Doc(9004, 9201, 1, "2024-05-30", "10");
    EXPECT_EQ(Postings(9004), "9801:2024-05-30:10.00");

    // on or before the block date: the main posting on the day after it, the accrual one on its own date
    Doc(9005, 9201, 1, "2024-03-29", "10");
    EXPECT_EQ(Postings(9005), "9801:2024-04-01:10.00");
    Doc(9006, 9202, 1, "2024-03-15", "10");
    EXPECT_EQ(Postings(9006), "9801:2024-04-01:10.00 9805:2024-03-15:-10.00");

    // no posting where the register is not posted, the state is not a posting one, or accounting has
    // not started for the code
    Doc(9007, 9203, 1, "2024-05-15", "10");
    Doc(9008, 9201, 10, "2024-05-15", "10");
    Doc(9009, 9201, 1, "2023-12-15", "10");
    EXPECT_EQ(Postings(9007) + Postings(9008) + Postings(9009), "---");
}

TEST_F(PaymentDocPostings, AnInsertWhileTodayIsClosedIsRefusedAndAnUnknownCodeHasNoPostingKbk)
{
    Exec("insert into BuhBlock (ID, SpKBK_ID, Dat) values (9208, 9207, current_date)");
    Check({{"insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, Summa, KBK) values (9011, 9201, 1, "
            "'2024-05-15', 10, '99900000000000000001') returning ID",
        "Ошибка!Нельзя добавить нераспознанную платежку так как текущая дата приходится на закрытый период журнала", true}});
    // not a posting state: nothing to refuse
    Doc(9012, 9201, 10, "2024-05-15", "10");
    Exec("delete from BuhBlock where ID = 9208");
    EXPECT_EQ(V("select count(*) from UppJournal where ID in (9011, 9012)"), "1");

    // a code valid on no day of the document
    Exec("update SpKBKHist set EndDat = '2024-01-31' where ID = 9207");
    Check({{"insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, Summa, KBK) values (9013, 9201, 1, "
            "'2024-05-15', 10, '99900000000000000001') returning ID",
        "не действует на дату платежа", true}});
    Exec("update SpKBKHist set EndDat = null where ID = 9207");
}

TEST_F(PaymentDocPostings, OnlyChangesThatMatterReplaceTheOpenPostings)
{
    Doc(9021, 9201, 1, "2024-05-15", "100");
    const std::string first = V("select string_agg(ID::text, ',' order by ID) from buhTrans where Key_ID = 9021");
    Exec("update UppJournal set Prim = 'примечание' where ID = 9021");
    EXPECT_EQ(V("select string_agg(ID::text, ',' order by ID) from buhTrans where Key_ID = 9021"), first);

    Exec("update UppJournal set SpPlatState_ID = 60 where ID = 9021");
    EXPECT_NE(V("select string_agg(ID::text, ',' order by ID) from buhTrans where Key_ID = 9021"), first);
    EXPECT_EQ(Postings(9021), "9801:2024-05-15:100.00");
    const std::string second = V("select string_agg(ID::text, ',' order by ID) from buhTrans where Key_ID = 9021");
    Exec("update UppJournal set SpPlatState_ID = 61 where ID = 9021");
    EXPECT_EQ(V("select string_agg(ID::text, ',' order by ID) from buhTrans where Key_ID = 9021"), second);

    Exec("update UppJournal set SpPlatState_ID = 1, Summa = 250, DatePost = '2024-05-20' where ID = 9021");
    EXPECT_EQ(Postings(9021), "9801:2024-05-20:250.00");
    Exec("update UppJournal set SpPlatState_ID = 10 where ID = 9021");
    EXPECT_EQ(Postings(9021), "-");
}

TEST_F(PaymentDocPostings, ARefundTakesTheReversalKind)
{
    Doc(9031, 9201, 1, "2024-05-15", "-40");
    EXPECT_EQ(V("select concat_ws(':', buhSpTrans_ID, DT_ID, KT_ID, Name, Summa) from buhTrans where Key_ID = 9031"),
        "9804:2:1:Поступление:-40.00");
    // in another state it keeps its own kind
    Doc(9032, 9201, 60, "2024-05-15", "-40");
    EXPECT_EQ(V("select concat_ws(':', buhSpTrans_ID, SpPlatState_ID) from buhTrans where Key_ID = 9032"), "9801:60");
}

TEST_F(PaymentDocPostings, ADocumentPostedIntoAClosedPeriodStaysInStateTenWithItsPostingsReversed)
{
    Doc(9041, 9201, 1, "2024-06-14", "500");
    Doc(9042, 9201, 1, "2024-07-15", "70");
    Exec("insert into UNachPlat (ID, SpUNPReestr_ID, SpUNPState_ID, UPPJournal_ID, Dat, Summa) values "
         "(9941, 9201, 2, 9041, '2024-06-14', 200), (9942, 9201, 2, 9042, '2024-07-15', 70)");
    Exec("insert into UnachPlatTMP (ID, UPPJournal_ID) values (9942, 9042)");
    Exec("update BuhBlock set Dat = '2024-06-30' where ID = 9207");
    Exec("delete from UppJournal where ID in (9041, 9042)");
    Exec("update BuhBlock set Dat = '2024-03-31' where ID = 9207");

    EXPECT_EQ(
        V("select string_agg(concat_ws(':', ID, SpPlatState_ID), ',') from UppJournal where ID in (9041, 9042)"), "9041:10");
    EXPECT_EQ(V("select count(*) from UNachPlat where UPPJournal_ID in (9041, 9042)"), "0");
    EXPECT_EQ(Postings(9041), "9801:2024-06-14:500.00 9801:2024-07-01:-500.00");
    EXPECT_EQ(Postings(9042), "-");
    EXPECT_EQ(V("select count(*) from UnachPlatTMP where UPPJournal_ID = 9042"), "0");
}

TEST_F(PaymentDocPostings, TheSwitchOffPostsNothingButTheGuardOnDistributionsHolds)
{
    Exec("update BuhTrigger set TriggerEnabled = 0");
    Doc(9051, 9201, 1, "2024-05-15", "100");
    Doc(9052, 9201, 10, "2024-05-15", "100");
    EXPECT_EQ(Postings(9051), "-");
    Check({{"insert into UNachPlat (ID, SpUNPReestr_ID, SpUNPState_ID, UPPJournal_ID, Dat, Summa) values "
            "(9951, 9201, 2, 9052, '2024-05-15', 10) returning ID",
               "Ошибка! Нельзя актуализировать распределение к ненормальному платежу", true},
        {"insert into UNachPlat (ID, SpUNPReestr_ID, SpUNPState_ID, UPPJournal_ID, Dat, Summa) values "
         "(9952, 9201, 2, 9051, '2024-05-15', 10) returning ID",
            "9952"},
        // a row that is not current is no distribution
        {"insert into UNachPlat (ID, SpUNPReestr_ID, SpUNPState_ID, UPPJournal_ID, Dat, Summa) values "
         "(9953, 9201, 3, 9052, '2024-05-15', 10) returning ID",
            "9953"}});
    Exec("update BuhTrigger set TriggerEnabled = 1");
    Exec("insert into UNachPlat (ID, SpUNPReestr_ID, SpUNPState_ID, UPPJournal_ID, Dat, Summa) values "
         "(9954, 9201, 2, 9051, '2024-05-15', 10)");
    // out of the posting states: its current distributions go, the old row stays
    Exec("update UppJournal set SpPlatState_ID = 12 where ID in (9051, 9052)");
    EXPECT_EQ(V("select string_agg(ID::text, ',' order by ID) from UNachPlat where UPPJournal_ID in (9051, 9052)"), "9953");
}

// An import defers the postings of the documents it writes to its end and posts them as they stand
// then (in the register and state it has then); a document written before it still posts at once, and
// the refusal of a closed today holds.
TEST_F(PaymentDocPostings, AnImportPostsItsDocumentsOnceAtItsEndAsTheyStandThen)
{
    Doc(9060, 9201, 1, "2024-05-15", "30");
    Exec("begin");
    Exec("select core.PpDeferPostings()");
    Doc(9061, 9201, 1, "2024-05-15", "100");
    Doc(9062, 9201, 1, "2024-05-31", "1000");
    Doc(9063, 9201, 1, "2024-05-15", "10");
    Doc(9064, 9201, 1, "2024-05-15", "10");
    Exec("update UppJournal set Summa = 250 where ID in (9060, 9061)");
    Exec("update UppJournal set SpPlatState_ID = 10 where ID = 9063");
    Exec("delete from UppJournal where ID = 9064");
    // the register counts as it stands at the end: one moved out of an unposted register posts
    Doc(9066, 9203, 1, "2024-05-15", "40");
    Doc(9067, 9203, 1, "2024-05-15", "50");
    Exec("update UppJournal set SpUNPReestr_ID = 9201 where ID = 9067");
    Exec("savepoint probe");
    Exec("insert into BuhBlock (ID, SpKBK_ID, Dat) values (9209, 9207, current_date)");
    Check({{"insert into UppJournal (ID, SpUNPReestr_ID, SpPlatState_ID, Dat, Summa, KBK) values (9065, 9201, 1, "
            "'2024-05-15', 10, '99900000000000000001') returning ID",
        "Ошибка!Нельзя добавить нераспознанную платежку так как текущая дата приходится на закрытый период журнала", true}});
    Exec("rollback to savepoint probe");
    EXPECT_EQ(Postings(9060), "9801:2024-05-15:250.00");
    EXPECT_EQ(Postings(9061) + Postings(9062), "--");
    Exec("select core.PpPostDeferred()");
    EXPECT_EQ(Postings(9061), "9801:2024-05-15:250.00");
    EXPECT_EQ(Postings(9062), "9801:2024-06-03:1000.00 9802:2024-05-31:1000.00 9803:2024-06-03:1000.00");
    EXPECT_EQ(Postings(9063) + Postings(9064) + Postings(9066), "---");
    EXPECT_EQ(Postings(9067), "9801:2024-05-15:50.00");
    // the switch is off again: a later change posts at once
    Exec("update UppJournal set Summa = 120 where ID = 9061");
    EXPECT_EQ(Postings(9061), "9801:2024-05-15:120.00");
    Exec("commit");
    EXPECT_EQ(V("select count(*) from UppJournal where ID between 9060 and 9065"), "4");
}

} // namespace
