// The payment journal's references to its operation and to the document a row corrects, checked once
// a statement: a row naming a missing operation or document is refused, whether inserted or changed,
// and an operation or document that rows still name is neither deleted nor given another id; rows
// that name each other within one statement, and a document deleted with its corrections, pass. So are
// the distributions' and the notices' references to their document.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

constexpr const char* kFixture = R"(
    insert into UPlatOper (ID, DatOper) values (13700, '2024-03-01'), (13701, '2024-03-01');
)";

class PaymentJournalReferences : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
};

constexpr const char* kOp = "uppjournal_uplatoper_id_fkey";
constexpr const char* kPred = "uppjournal_predppjournal_id_fkey";

TEST_F(PaymentJournalReferences, MissingOperationsAndDocumentsAreRefusedAndNamedOnesStay)
{
    Check({
        // an operation, a document and its correction, and a correction of a row of the same statement
        {"with i as (insert into UppJournal (ID, UPlatOper_ID, PredPPJournal_ID, Summa) values (13700, 13700, null, 10), "
         "(13701, null, 13700, 10), (13702, 13701, null, 5), (13703, null, 13704, 1), (13704, 13700, null, 1) returning 1) "
         "select count(*) from i",
            "5"},
        {"insert into UppJournal (ID, UPlatOper_ID, Summa) values (13710, 13749, 1) returning 1", kOp, true},
        {"insert into UppJournal (ID, UPlatOper_ID, Summa) values (13710, 13700, 1), (13711, 13749, 1) returning 1",
            "insert or update on table \"uppjournal\" violates foreign key constraint \"uppjournal_uplatoper_id_fkey\"", true},
        {"insert into UppJournal (ID, PredPPJournal_ID, Summa) values (13710, 13748, 1) returning 1", kPred, true},
        {"update UppJournal set UPlatOper_ID = 13749 where ID = 13702 returning 1", kOp, true},
        {"update UppJournal set PredPPJournal_ID = 13748 where ID = 13701 returning 1", kPred, true},
        {"with u as (update UppJournal set Summa = 6, UPlatOper_ID = 13700 where ID = 13702 returning 1) select count(*) from u",
            "1"},
        // a document moved off its operation onto a correction
        {"with u as (update UppJournal set UPlatOper_ID = null, PredPPJournal_ID = 13702 where ID = 13704 returning 1) "
         "select count(*) from u",
            "1"},
        // rows of one operation, one correcting a missing document
        {"insert into UppJournal (ID, UPlatOper_ID, PredPPJournal_ID, Summa) select 13710 + g, 13700, "
         "case when g = 3 then 13747 end, 1 from generate_series(0, 5) g returning 1",
            kPred, true},
        // still named
        {"delete from UPlatOper where ID = 13700 returning 1", kOp, true},
        {"update UPlatOper set ID = 13745 where ID = 13700 returning 1", kOp, true},
        {"delete from UppJournal where ID = 13704 returning 1", kPred, true},
        {"update UppJournal set ID = 13745 where ID = 13700 returning 1", kPred, true},
        // a document with its corrections; then its operation, named by no row any more
        {"with d as (delete from UppJournal where ID in (13703, 13704) returning 1) select count(*) from d", "2"},
        {"with d as (delete from UppJournal where ID in (13700, 13701, 13702) returning 1) select count(*) from d", "3"},
        {"with d as (delete from UPlatOper where ID in (13700, 13701) returning 1) select count(*) from d", "2"},
        {"select count(*) from UppJournal where ID between 13700 and 13749", "0"},
    });
}

// A distribution or a notice names a document that exists; a document a notice names stays, one a
// distribution names goes with the distribution (its own clean-up), and many documents go at once.
TEST_F(PaymentJournalReferences, DistributionsAndNoticesNameADocumentThatStays)
{
    constexpr const char* kDistrib = "unachplat_uppjournal_id_fkey";
    constexpr const char* kNotice = "uppjournaluv_key_id_fkey";
    Check({
        {"with i as (insert into UppJournal (ID, UPlatOper_ID, Summa) select 13720 + g, 13701, 1 from generate_series(0, 9) g "
         "returning 1) select count(*) from i",
            "10"},
        {"with i as (insert into UNachPlat (ID, UPPJournal_ID, Summa) values (13720, 13720, 1), (13721, 13720, 1), "
         "(13722, null, 1) returning 1) select count(*) from i",
            "3"},
        {"insert into UNachPlat (ID, UPPJournal_ID, Summa) values (13723, 13721, 1), (13724, 13749, 1) returning 1",
            "insert or update on table \"unachplat\" violates foreign key constraint \"unachplat_uppjournal_id_fkey\"", true},
        {"update UNachPlat set UPPJournal_ID = 13749 where ID = 13721 returning 1", kDistrib, true},
        {"with i as (insert into UppJournalUv (ID, Key_ID) values (13720, 13721), (13721, null) returning 1) "
         "select count(*) from i",
            "2"},
        {"insert into UppJournalUv (ID, Key_ID) values (13722, 13749) returning 1", kNotice, true},
        {"update UppJournalUv set Key_ID = 13749 where ID = 13721 returning 1", kNotice, true},
        {"delete from UppJournal where ID = 13721 returning 1", kNotice, true},
        {"update UppJournal set ID = 13748 where ID = 13721 returning 1", kNotice, true},
        {"update UppJournal set ID = 13748 where ID = 13720 returning 1", kDistrib, true},
        {"with d as (delete from UppJournal where ID between 13720 and 13729 and ID <> 13721 returning 1) select count(*) "
         "from d",
            "9"},
        {"select count(*) from UNachPlat where ID between 13720 and 13724", "1"},
        {"with d as (delete from UppJournalUv where ID in (13720, 13721) returning 1), "
         "n as (delete from UNachPlat where ID = 13722 returning 1) select count(*) from d",
            "2"},
        {"with d as (delete from UppJournal where ID = 13721 returning 1) select count(*) from d", "1"},
    });
}

} // namespace
