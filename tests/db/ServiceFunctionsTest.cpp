// The short functions behind server methods (planned sums, credit limit, archiving of sub-objects,
// the quick-search switch, budget-code registers) and the functions over an object and the objects
// inside it (addresses, included objects, tax-potential cards).
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Leases 9501 (sums of two agreements, 9502 delivered later than 9501 itself) and 9503 (one sum of
// 1000); land lease 9504; a sale contract 9510 (type 131) of object 9601 with buyer 9701 and half a
// share, 9511 of type 150. Building 9600 (register 61) with premises 9601 (leased by 9520) and 9602
// included, flat 9603 (register 1) of 9600 in 9610, 9611 of register 5 in 9612.
constexpr const char* kFixture = R"(
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, DogDat, BegDat,
                        DeliveryDat, Descript) values
      (9501, 9501, 9501, 0, 2, 130, '1', '2020-01-01', '2020-01-01', '2020-01-01', null),
      (9502, 9501, 9501, 1, 2, 130, '1/1', '2021-01-01', '2021-01-01', '2021-01-01', null),
      (9503, 9503, 9503, 0, 2, 130, '3', '2020-01-01', '2020-01-01', null, null),
      (9510, 9510, 9510, 0, 2, 131, 'П-7', '2024-02-01', '2024-02-01', '2024-02-10', 'Продажа помещения'),
      (9511, 9511, 9511, 0, 2, 150, 'X', '2024-02-01', '2024-02-01', null, null),
      (9520, 9520, 9520, 0, 2, 130, 'A', '2020-01-01', '2020-01-01', null, null);
    insert into ArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat, EndDat) values
      (99502, 9501, 9502, 200, '2021-01-01', null), (99501, 9501, 9501, 100, '2020-01-01', null),
      (99503, 9503, 9503, 1000, '2020-01-01', '2030-12-31');
    insert into LArenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, DogNum, BegDat) values
      (9504, 9504, 9504, 0, 2, 'L', '2020-01-01');
    insert into LArSum (ID, Key_ID, Arenda_ID, ArLgotSum, BegDat) values (99504, 9504, 9504, 55.5, '2020-01-01');
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID) values (9701, 9701, 'Покупатель', 'Покупатель', 2);
    insert into Appart (ID, Main_ID, Parent_ID, Obj_ID, MainObj_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name,
                        EndDat, SpArhReason_ID, DocsOut_ID) values
      (9600, 9600, null, null, null, 3, 61, 1, 'b', 'b', '2025-03-01', 4, 9802),
      (9601, 9601, 9600, 9600, 9600, 2, 5, 1, 'p1', 'p1', null, null, null),
      (9602, 9602, 9600, 9600, 9600, 21, 5, 1, 'p2', 'p2', null, null, null),
      (9603, 9603, 9600, 9610, 9600, 3, 1, 1, 'k', 'k', '2024-01-01', 1, null),
      (9610, 9610, null, null, null, 2, 1, 1, 'f', 'f', null, null, null),
      (9611, 9611, null, 9612, null, 2, 5, 1, 'n', 'n', null, null, null),
      (9612, 9612, null, null, null, 2, 5, 1, 'n', 'n', null, null, null),
      (9613, 9613, null, 9610, null, 2, 1, 1, 'k2', 'k2', null, null, null);
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat) values
      (9510, 9510, 9510, 9601, 'Y', '2024-02-01'), (9520, 9520, 9520, 9601, 'Y', '2020-01-01');
    insert into ArObj_Dolja (ID, Key_ID, Arenda_ID, Dolja_Up, Dolja_Down, BegDat) values
      (9510, 9510, 9510, 1, 2, '2024-02-01');
    insert into ArSubj (ID, Key_ID, Subj_ID, SpSubjType_ID, Arenda_ID, BegDat) values
      (9510, 9510, 9701, 1, 9510, '2024-02-01');
    insert into Docs (ID, Key_ID, NDoc, Name) values (9801, 9600, 'E-1', 'Акт'), (9802, 9600, 'E-2', 'Приказ');
    insert into ArhDocsOutLink (ID, Key_ID, Docs_ID, IsOsn) values (9801, 9600, 9801, 'N'), (9802, 9600, 9802, 'Y');
    insert into Adr (ID, Key_ID, SpAdrType_ID, PostIndex, Dom, Korpus, Kv) values
      (9610, 9610, 0, 344000, '5', 'А', '12'), (9613, 9613, 0, 344001, '4', null, '1'),
      (9612, 9612, 0, 344002, '7', null, '9');
    insert into krFixOper (ID, krSpReestr_ID, krSpSubj_ID, EndDat, IsDel) values
      (9901, 77, 88, '2024-03-31', 'N'), (9902, 77, 88, '2024-06-30', 'Y'), (9903, 77, 89, '2025-01-31', 'N');
    insert into UppJournal (ID, KBK, SpUNPReestr_ID, SpPlatState_ID) values
      (9901, '90211105012040000120', null, 1), (9902, '90211105012040000120', null, 1), (9903, '1', null, 1);
    update SpKBK set SpUNPReestr2_ID = 210, SpPlatState_ID = 10 where ID = 2;
    -- the rent code of this fixture names no register (the demo's does)
    update SpKBK set SpUNPReestr2_ID = null where ID = 1;
)";

// Runs stored functions on one set of leases, objects, addresses and registers and compares each
// answer, or the rows left behind, with a literal text. The fixture is opened once for the suite,
// and the tests change its rows as they go, so the order of calls inside a test matters. Most
// checks go through Check as pairs of a query and its text; direct PgExec calls change data
// between them.
class ServiceFunctions : public FixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // each pair: a query and the one value it gives
    static void Check(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        // Cases run in the order listed, which some rely on: a call that changes rows is followed
        // by a query that reads them.
        for (const auto& [sql, expected] : cases) {
            // A query that throws is reported with its text and the next pair still runs; without
            // the catch the first SQL error would end the whole test.
            try {
                EXPECT_EQ(V(sql), expected) << sql;
            } catch (const std::exception& e) {
                ADD_FAILURE() << sql << ": " << e.what();
            }
        }
    }
};

} // namespace

TEST_F(ServiceFunctions, SumsDatesSwitchesAndRegisters)
{
    // Joining with || gives null as soon as one part is null, so an expected text ending in empty
    // parts also proves that the warning and the error are empty strings, not nulls.
    const std::string credit = "select v_ressum || '|' || v_resstr || '|' || v_warnstr || '|' || v_errstr"
                               " from GetPossibleCreditSum(";
    // The credit is the sum in force * 24 * 70%: 1000 gives 16800 and 200 gives 3360. Lease 9503's
    // sum ends on 2030-12-31, so 2031 yields 0 with no formula. The last fixed date is 2024-03-31
    // because the later row of 77 and 88 is marked deleted. Code 1 names no register and changes
    // nothing; code 2 moves two journal rows to register 210 and state 10, which the last query
    // reads back, with 9903 untouched.
    Check({
        {credit + "9503, '2025-01-01', 0, 0, '', '', '')", "16800.00|16800 = 1000р.*24*70%||"},
        {credit + "9503, '2031-01-01', 0, 0, '', '', '')", "0|||"},
        {credit + "9501, '2025-01-01', 0, 0, '', '', '')", "3360.00|3360 = 200р.*24*70%||"},
        {"select GetPlanArSum(9503, '2019-12-31')", "0.00"},
        {"select GetPlanArSum(9501, '2025-01-01')", "200.00"},
        {"select LGetPlanArSum(9504, '2025-01-01') || '|' || LGetPlanArSum(9504, '2019-01-01')", "55.50|0.00"},
        {"select krGetLastFixDat(77, 88) || '|' || coalesce(krGetLastFixDat(77, 90)::text, '-')", "2024-03-31 00:00:00|-"},
        {"select v_reccount from SetUPPJournalUNPReestrForKBK(1, 5)", "0"},
        {"select v_reccount from SetUPPJournalUNPReestrForKBK(2, 0)", "2"},
        {"select string_agg(ID || ':' || coalesce(SpUNPReestr_ID::text, '-') || ':' || SpPlatState_ID, ' ' order by ID)"
         " from UppJournal where ID >= 9901",
            "9901:210:10 9902:210:10 9903:-:1"},
    });
    // with crossing periods allowed the sum of the latest agreement counts, not the newest row
    PgExec(Conn->get(), "update ArSum set ID = 99500 where ID = 99502");
    // After the renumbering, row 99501 has the higher ID of the two open sums, so its 100 wins
    // over the 200 that began a year later.
    Check({{"select GetPlanArSum(9501, '2025-01-01')", "100.00"}});
    PgExec(Conn->get(), "update Const set Val = 'Y' where WorkName = 'CanCrossArSum'");
    // With the constant on, agreement 9502 gives 200 in 2025 although its row now has the lower
    // ID; in June 2020 that agreement has not begun and the lease's own 100 counts.
    Check({{"select GetPlanArSum(9501, '2025-01-01') || '|' || GetPlanArSum(9501, '2020-06-01')", "200.00|100.00"}});

    // the quick-search switch: its row is made when missing, switching on ends switched on
    PgExec(Conn->get(), "delete from Triggers; select QuickFilterEnable(0)");
    // The aggregate would list every row, so a single word also proves that exactly one row was
    // made.
    Check({{"select string_agg(QuickFilter::text, ',') from Triggers", "false"}});
    PgExec(Conn->get(), "select QuickFilterEnable()");
    Check({{"select string_agg(QuickFilter::text, ',') from Triggers", "true"}});
    PgExec(Conn->get(), "select QuickFilterEnable(false); select QuickFilterEnable(1)");
    Check({{"select string_agg(QuickFilter::text, ',') from Triggers", "true"}});
}

TEST_F(ServiceFunctions, SubObjectsFollowTheirArchivedObjectAndItsAddress)
{
    // a parent that is not archived passes nothing on; an archived one its end date and reason
    PgExec(Conn->get(), "select SendSubObjToArh(9610)");
    Check({{"select SpState_ID from Appart where ID = 9613", "2"}});
    // 9613 is tied to 9600 by Parent_ID alone here, its Obj_ID still being 9610, so this link must
    // be enough for the archiving to reach it.
    PgExec(Conn->get(), "update Appart set Parent_ID = 9600 where ID = 9613; select SendSubObjToArh(9600)");
    // 9601, 9602 and 9613 take state 3, the date 2025-03-01 and reason 4 from 9600. 9603 was
    // archived before and keeps its own 2024-01-01 and reason 1.
    Check({
        {"select string_agg(ID || ':' || SpState_ID || ':' || EndDat::date || ':' || SpArhReason_ID, ' ' order by ID)"
         " from Appart where ID in (9601, 9602, 9603, 9613)",
            "9601:3:2025-03-01:4 9602:3:2025-03-01:4 9603:3:2024-01-01:1 9613:3:2025-03-01:4"},
    });
    // Puts the state, end date and reason of the three objects back to the fixture's values, 9602
    // to state 21 and the others to 2. 9601 also loses its Parent_ID but stays tied to 9600 by
    // Obj_ID.
    PgExec(Conn->get(),
        "update Appart set SpState_ID = 2, EndDat = null, SpArhReason_ID = null, Parent_ID = null"
        " where ID in (9601, 9613); update Appart set SpState_ID = 21, EndDat = null,"
        " SpArhReason_ID = null where ID = 9602");

    // the address: a flat passes its flat number on, an object of register 5 does not; a sub-object
    // without an address gets one; an object without a main address changes nothing
    PgExec(Conn->get(),
        "select SyncAdrSubObj(9610, 0, 1), SyncAdrSubObj(9600, 0, 1);"
        " insert into Adr (ID, Key_ID, SpAdrType_ID, PostIndex, Dom, Kv) values (9611, 9611, 0, 1, '1', '77');"
        " select SyncAdrSubObj(9612, 0, 1)");
    // 9603 had no address and receives all of 9610's; 9613 has its index, house 4 and flat 1
    // replaced by 344000, 5 and 12. 9611 takes index 344002 and house 7 from 9612 but keeps its
    // own flat 77 instead of 9. 9600 has no address row, so 9601 and 9602 gain none.
    Check({
        {"select string_agg(Key_ID || ':' || PostIndex || ':' || Dom || ':' || coalesce(Korpus, '-') || ':'"
         " || coalesce(Kv, '-'), ' ' order by Key_ID) from Adr where Key_ID in (9603, 9611, 9613) and SpAdrType_ID = 0",
            "9603:344000:5:А:12 9611:344002:7:-:77 9613:344000:5:А:12"},
        {"select count(*) from Adr where Key_ID in (9601, 9602)", "0"},
    });
}

TEST_F(ServiceFunctions, IncludedObjectsAndTaxPotentialCards)
{
    const std::string arh = "select v_res || '|' || v_resmsg from SendIncludedObjToArh(";
    // Of the two objects included in 9600, 9602 has no contract and is archived, while 9601 is
    // held back by its contracts and named in the message. The copied link of E-1 is marked Y
    // although 9600's own link has N. Nothing is included in 9601, which is answered with a text
    // and not an error.
    Check({
        {arh + "9600, 0, 1, 7, null)",
            "7|Исключено 1 объектов из 2.\r\nНа следующие объекты (либо их подобъекты) на дату исключения имеются"
            " действующие договоры: 9601"},
        // the archived one carries copies of both exclusion documents, the copy of the base one its own
        {"select a.SpState_ID || '|' || a.EndDat::date || '|' || a.SpArhReason_ID || '|' || d.NDoc || '|'"
         " || (select string_agg(x.NDoc || l.IsOsn, ',' order by x.NDoc) from ArhDocsOutLink l"
         "       join Docs x on x.ID = l.Docs_ID where l.Key_ID = a.ID)"
         " from Appart a join Docs d on d.ID = a.DocsOut_ID where a.ID = 9602",
            "3|2025-03-01|4|E-2|E-1Y,E-2Y"},
        {"select SpState_ID from Appart where ID = 9601", "2"},
        {arh + "9612, 0, 1, 0, null)", "0|"},
        {arh + "9601, 0, 1, 0, null)", "0|Объекты для исключения отсутствуют!"},
    });

    // The register is null when no card is made, and without the coalesce that null would swallow
    // the whole answer, the error text included.
    const std::string np = "select v_res || '|' || coalesce(v_resreestr::text, '-') || '|' || v_residlist || '|'"
                           " || v_resstr from CreateNPForProdaga(";
    // The call must come before the lookup of the card, whose ID does not exist until the function
    // has made it.
    const std::string first = V(np + "9510, 1, 0, null, null, null)");
    const std::string card = V("select max(ID) from Arenda where PredArenda_ID = 9510");
    EXPECT_EQ(first, "1|154|" + card + "|");
    // A repeated call answers 2 instead of 1 and names the same card; the count below confirms
    // that no second one was added.
    EXPECT_EQ(V(np + "9510, 1, 0, null, null, null)"), "2|154|" + card + "|");
    // The card heads its own group and begins on 2024-02-10, the contract's delivery date, not its
    // start on 2024-02-01. Object, half share and buyer come over from the contract, and its
    // number and date become a document of the card. The comparison is not cast to text, so
    // PostgreSQL returns t and not true. An unsupported type, a null and an unknown ID each answer
    // status 0, no register, an empty list and their own message.
    Check({
        {"select count(*) from Arenda where PredArenda_ID = 9510", "1"},
        {"select a.Main_ID = a.ID and a.Group_ID = a.ID and a.IsDopSogl = 0 and a.SpVidSob_ID = 2 and a.SpHozVed_ID = 2"
         " and a.CreateDat is not null from Arenda a where a.ID = "
                + card,
            "t"},
        {"select a.SpArDogType_ID || '|' || a.SpState_ID || '|' || a.BegDat::date || '|' || a.Descript from Arenda a"
         " where a.ID = "
                + card,
            "154|5|2024-02-10|Продажа помещения"},
        {"select o.Obj_ID || '|' || o.IsOsn || '|' || d.Dolja_Up || '/' || d.Dolja_Down || '|' || s.Subj_ID || '|'"
         " || s.SpSubjType_ID from ArObj o join ArObj_Dolja d on d.Key_ID = o.ID join ArSubj s on s.Key_ID = o.Key_ID"
         " where o.Key_ID = "
                + card,
            "9601|Y|1.0000/2.0000|9701|1"},
        {"select NDoc || '|' || DDoc::date || '|' || SpDocNapr_ID || '|' || SpDocType_ID || '|' || User_ID from Docs"
         " where Key_ID = "
                + card,
            "П-7|2024-02-01|3|7|1"},
        {np + "9511, 1, 0, null, null, null)", "0|-||Вид договора \"150 (код вида договора)\" не поддерживается!"},
        {np + "null, 1, 0, null, null, null)", "0|-||Код договора не указан!"},
        {np + "99999999, 1, 0, null, null, null)", "0|-||Договор с кодом \"99999999\" не найден!"},
    });
}
