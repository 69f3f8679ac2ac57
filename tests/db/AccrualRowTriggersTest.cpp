// The database's bookkeeping of accrual rows: the accrual date of a rent accrual from its period and
// year (leap years, short months, registers without accrual dates, rows out of state 2), the date
// following a changed period, working rows of a calculation left alone, and a deleted row whose
// posting lies in a closed period kept in the archive state under its own ID.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// Periods: 9901 March, 9902 February (first months 3 and 2). Accrual dates on the 31st. Code 9951 is
// closed to 31.03.2024; rows 9601-9603 have postings of that code on 10.03 and 10.04.
constexpr const char* kFixture = R"(
    insert into SpPeriod (ID, Name, SpPeriodType_ID, BegMes, EndMes, NumPeriod) values
      (9901, 'Март т', 1, 3, 3, 3), (9902, 'Февраль т', 1, 2, 2, 2);
    delete from Const where WorkName = 'DatNachDay';
    insert into Const (ID, WorkName, Val, Name) values (9901, 'DatNachDay', '31', 'День даты начисления');
    insert into SpKBK (ID, KBK, Name) values (9951, '90211105074040009951', 'КБК т');
    insert into BuhBlock (ID, SpKBK_ID, Dat) values (9951, 9951, '2024-03-31');
    insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpKBK_ID) values
      (9601, 200, 300, 1, 2, 11, '2024-03-10', 100, 9951), (9602, 200, 300, 1, 2, 11, '2024-04-10', 200, 9951),
      (9603, 200, 300, -1, 2, 11, '2024-03-10', 300, 9951), (9604, 200, 300, 1, 2, 11, '2024-03-11', 400, 9951),
      (9605, 200, 300, 1, 2, 11, '2024-03-12', 500, 9951);
    insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, Summa, Dat, SpKBK_ID) values
      (99601, 9601, 2, 200, 100, '2024-03-10', 9951), (99602, 9602, 2, 200, 200, '2024-04-10', 9951),
      (99603, 9603, 2, 200, 300, '2024-03-10', 9951), (99604, 9604, 2, 200, 400, '2024-03-11', 9951),
      (99605, 9605, 2, 200, 500, '2024-03-12', 9951);
)";

class AccrualRowTriggers : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Insert(int AID, int AReestr, int AState, int APeriod, int AGod, int AArenda = 1)
    {
        V("insert into UNachPlat (ID, SpUNPReestr_ID, Subj_ID, Arenda_ID, SpUNPState_ID, SpUNPType_ID, Dat, Summa, SpPeriod_ID, "
          "God) values ("
            + std::to_string(AID) + ", " + std::to_string(AReestr) + ", 300, " + std::to_string(AArenda) + ", "
            + std::to_string(AState) + ", 11, '2024-01-31', 10, " + std::to_string(APeriod) + ", " + std::to_string(AGod)
            + ") returning ID");
        return V("select coalesce(DatNach::date::text, '-') from UNachPlat where ID = " + std::to_string(AID));
    }
};

} // namespace

TEST_F(AccrualRowTriggers, DateOfElementsKeepsToTheMonth)
{
    Check({
        {"select GetDateForElements(2024, 2, 31)", "2024-02-29"},
        {"select GetDateForElements(2023, 2, 31)", "2023-02-28"},
        {"select GetDateForElements(2024, 4, 31)", "2024-04-30"},
        {"select GetDateForElements(2024, 12, 31)", "2024-12-31"},
        {"select GetDateForElements(null, null, 5)", "1900-01-05"},
        {"select coalesce(GetDateForElements(2024, 3, null)::text, '-')", "-"},
    });
}

TEST_F(AccrualRowTriggers, ARentAccrualGetsTheAccrualDateOfItsPeriod)
{
    EXPECT_EQ(Insert(9701, 200, 2, 9901, 2021), "2021-03-31");
    EXPECT_EQ(Insert(9702, 200, 2, 9902, 2024), "2024-02-29") << "a leap year";
    EXPECT_EQ(Insert(9703, 210, 2, 9902, 2023), "2023-02-28");
    EXPECT_EQ(Insert(9704, 202, 2, 9901, 2021), "-") << "a register without accrual dates";
    EXPECT_EQ(Insert(9705, 200, 4, 9901, 2021), "-") << "a reference row starts no step";
    EXPECT_EQ(Insert(9706, 200, 2, 9901, 2021, -1), "-") << "a working row of a calculation";
    // a new period moves the stored date with it; a note alone changes nothing
    V("update UNachPlat set SpPeriod_ID = 9902, God = 2024 where ID = 9701 returning ID");
    EXPECT_EQ(V("select DatNach::date from UNachPlat where ID = 9701"), "2024-02-29");
    V("update UNachPlat set DatNach = '2020-01-01', Prim = 'заметка' where ID = 9701 returning ID");
    EXPECT_EQ(V("select DatNach::date from UNachPlat where ID = 9701"), "2020-01-01");
    V("update Const set Val = '' where WorkName = 'DatNachDay' returning ID");
    EXPECT_EQ(Insert(9707, 200, 2, 9901, 2021), "-") << "without the constant";
    V("update Const set Val = '31' where WorkName = 'DatNachDay' returning ID");
}

TEST_F(AccrualRowTriggers, ADeletedRowWithAClosedPeriodPostingStaysInTheArchive)
{
    V("delete from UNachPlat where ID in (9601, 9602, 9603) returning ID");
    EXPECT_EQ(V("select string_agg(ID || ':' || SpUNPState_ID || ':' || Summa, ',' order by ID) from UNachPlat "
                "where ID between 9601 and 9603"),
        "9601:3:100.00")
        << "the posting of April is open, the working row is nobody's";
    // two statements of one transaction: each keeps its own rows
    V("select 1 from (select 1) x; begin; delete from UNachPlat where ID = 9604; delete from UNachPlat where ID = 9605; "
      "commit; select 1");
    EXPECT_EQ(V("select string_agg(ID || ':' || SpUNPState_ID, ',' order by ID) from UNachPlat where ID in (9604, 9605)"),
        "9604:3,9605:3");
    EXPECT_EQ(V("select count(*) from buhTrans where Key_ID between 9601 and 9605"), "5") << "postings stay";
}
