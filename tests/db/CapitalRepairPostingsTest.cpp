// The postings of contribution rows written by hand with bookkeeping on: a new row is posted whole,
// a change posts only its difference and takes the open postings back first, and nothing lands in the
// closed period of the register and operator; with bookkeeping off nothing is posted.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// The demo closes register 101 of operator 1 on 2023-12-31; kind 1 posts "Начисление взносов" 205.41/401.10.
std::string Row(int AKind, int AID, const char* ADat, const char* ASumma, const char* AAdd)
{
    return "select updkrNachPlat(" + std::to_string(AKind) + ", " + std::to_string(AID) + ", 112, 306, 101, 1, 1, null, null, '"
        + ADat + "', " + ASumma + ", null, " + AAdd + ", null, null, 'Y', 'N', null, 1, 1, null);";
}

class CapitalRepairPostings : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open("select 1"); }
};

TEST_F(CapitalRepairPostings, ARowIsPostedWholeAndAChangeByItsDifferenceOutsideTheClosedPeriod)
{
    PgExec(Conn->get(),
        "update Triggers set krBuhEnabled = true;" + Row(1, 9801, "2024-03-31", "500", "-20")
            + Row(1, 9802, "2023-11-30", "300", "0")
            + Row(1, 9803, "2023-10-31", "400", "0")
            // what the closed period already holds of 9803, and the open posting it had
            + "delete from krBuhTrans where Key_ID = 9803;"
              "insert into krBuhTrans (ID, Key_ID, krSpReestr_ID, krSpSubj_ID, Summa, Dat, krBuhSpTrans_ID) values"
              " (9901, 9803, 101, 1, 400, '2023-10-31', 1), (9902, 9803, 101, 1, 10, '2024-02-01', 1);"
            + Row(2, 9801, "2024-03-31", "600", "-20") + Row(2, 9803, "2023-10-31", "450", "0")
            + "update Triggers set krBuhEnabled = false;" + Row(1, 9804, "2024-03-31", "100", "0"));
    Check({
        {"select string_agg(Summa || ' ' || Dat::date || ' ' || DT_ID || '/' || KT_ID || ' ' || Name, '; ') from krBuhTrans"
         " where Key_ID = 9801",
            "580.00 2024-03-31 1/2 Начисление взносов"},
        // a row of the closed period is posted the day after it
        {"select Summa || ' ' || Dat::date from krBuhTrans where Key_ID = 9802", "300.00 2024-01-01"},
        // the closed 400 stays; the open 10 went and the 50 missing is posted after the block
        {"select string_agg(Summa || ' ' || Dat::date, '; ' order by Dat) from krBuhTrans where Key_ID = 9803",
            "400.00 2023-10-31; 50.00 2024-01-01"},
        {"select count(*) from krBuhTrans where Key_ID = 9804", "0"},
        {"select count(*) from krNachPlat where ID in (9801, 9802, 9803, 9804) and SpUnpState_id = 2", "4"},
    });
}

} // namespace
