// A duplicate premises record merged into the one that stays: the comparison and its report, the
// modes, what moves or is copied, and the step's status, user operations and protocol row.
#include "StepCalls.h"

using namespace ormel::test;

namespace {

// Elite 9101 (balance holder 500 since 2020, number N1 for 2020-2022, main address A). Twins: 9103
// in the treasury; 9104 with another balance holder since 2021 and number N2 since 2021; 9105 without
// crossings, with a document, two addresses, an owner of type 3 for 2022, a contract object and a
// room 9106.
constexpr const char* kFixture = R"(
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
    insert into Appart (ID, Main_ID, Parent_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name, Prim, OtherInfo, IsNoReg) values
      (9101, 9101, null, 2, 1, 1, 'e', 'e', 'e', 'oe', 'N'), (9103, 9103, null, 2, 1, 1, 'k', 'k', null, null, 'N'),
      (9104, 9104, null, 2, 1, 1, 't4', 't4', 't4', null, 'N'), (9105, 9105, null, 2, 1, 1, 't5', 't5', null, 'ot', 'Y'),
      (9106, 9105, 9105, 2, 1, 1, 'r', 'r', null, null, 'N');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, IsDel) values
      (9301, 9101, 500, 1, '2020-01-01', null, 'N'), (9302, 9103, -1, 1, '2020-01-01', null, 'N'),
      (9303, 9104, 501, 1, '2021-01-01', null, 'N'), (9304, 9105, 777, 3, '2022-01-01', '2022-12-31', 'N');
    insert into NReestr (ID, Key_ID, NReestr, DReestr, BegDat, EndDat) values (9401, 9101, 'N1', '2020-01-01', '2020-01-01', '2022-12-31'),
      (9402, 9104, 'N2', '2021-01-01', '2021-01-01', null);
    insert into Adr (ID, Key_ID, SpAdrType_ID, FullAdrStr) values (9501, 9101, 0, 'A'), (9502, 9105, 0, 'B'), (9503, 9105, 2, 'C');
    insert into Docs (ID, Key_ID, NDoc, Prim) values (9601, 9105, 'D-1', ' осн ');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, BegDat, SpBase_ID)
      values (9701, 9701, 9701, 0, 3, 130, 'x', '2020-01-01', 1);
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, BegDat) values (9701, 9701, 9701, 9105, '2020-01-01');
)";

// The tests merge different twins into the same elite 9101, so they need its fixture state back
// each time.
class MergeTwinAppart : public RolledBack<StepCallSuite> {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // The elite is fixed at 9101. ARegim1 picks the mode: 0 moves links, 1 merges despite
    // findings, 2 merges unless there are findings, 3 compares.
    static std::string Merge(const char* ATwin, const char* ARegim1)
    {
        return Step(std::string("massopermergtwinappart(1, 2, 9000, 1, ") + ATwin + ", 9101, " + ARegim1 + ", 4, 5, '')");
    }
    // State and remark are read together because a merge changes both on the twin; a dash stands
    // for a null remark.
    static std::string State(const char* AId)
    {
        return V(std::string("select SpState_ID || '|' || coalesce(Prim, '-') from Appart where ID = ") + AId);
    }
};

// The second finding names the days both numbers cover: N1 runs from 2020-01-01 to 2022-12-31 and
// N2 from 2021-01-01 without end, so they cross from 01.01.2021 to 31.12.2022. The text is
// compared in full, line breaks included.
constexpr const char* kFinding = "!!! Имеются пересекающиеся несовпадающие параметры!\r\n"
                                 "\"Субъект права\" Балансодержатель значение: код 500 /(код 501)\r\n"
                                 "\"Номер в реестре\" c 01.01.2021 по 31.12.2022 значение: N1 от 01.01.2020 /(N2 от 01.01.2021)";

} // namespace

TEST_F(MergeTwinAppart, ComparingOnlyChangesNothing)
{
    const std::string head = "Код \"элитной\" записи: 9101 код \"копии\":9104";
    // The returned text carries the findings twice, parted by a space, so both copies are
    // expected.
    EXPECT_EQ(Merge("9104", "3"), "2|" + head + "\r\n" + kFinding + " " + kFinding);
    // Two states joined without a separator: 2|t4 for the twin, then 2|e for the elite.
    EXPECT_EQ(State("9104") + State("9101"), "2|t42|e");
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID in (9101, 9104)"), "0");
    // The 2 after the bar is the status that also opens the returned text. A comparison leaves a
    // protocol row even though it changes neither object.
    EXPECT_EQ(V("select SpMassOperProtocol_ID || '|' || SpOperStatus_ID from MassOperProtocol where Key_ID = 9104"), "1|2");
    // The type 3 owner of 9105 crosses nothing, as the elite has no owner of that type, so the
    // status is 0.
    EXPECT_EQ(Merge("9105", "3"), "0|Операция выполнена! Код \"элитной\" записи: 9101 код \"копии\":9105");
    EXPECT_EQ(State("9105"), "2|-");
    // Twin 9103 has -1 as balance holder, and the step refuses before any comparison is reported.
    EXPECT_EQ(Merge("9103", "3"), "2| Запись-двойник находится в КАЗНЕ");
    EXPECT_EQ(Merge("99999999", "3"), "2| Неверный код записи двойника объекта имущества");
}

TEST_F(MergeTwinAppart, ModeTwoDoesNotMergeOverClaimsOfBoth)
{
    // Claims are added here and not in the fixture, because the other tests need 9105 free of
    // findings.
    PgExec(Conn->get(), "insert into Isk (ID, Obj_ID) values (9801, 9101), (9802, 9105)");
    const std::string res = Merge("9105", "2");
    EXPECT_EQ(res.substr(0, 2), "2|");
    // The claims are listed under mismatches that do not affect the merge, yet in mode 2 they are
    // enough to stop it with status 2.
    EXPECT_NE(res.find("   Имеются несовпадения, не влияющие на слияние!\r\n\"Исковые процессы\" "), std::string::npos) << res;
    EXPECT_NE(res.find("\r\nСлияние не выполнено, обнаружены пересечения показателей"), std::string::npos) << res;
    EXPECT_EQ(State("9105"), "2|-");
    // The twin's claim stays where it was, so the refusal comes without a partial move of links.
    EXPECT_EQ(V("select Obj_ID from Isk where ID = 9802"), "9105");
}

TEST_F(MergeTwinAppart, ModeOneMergesDespiteFindingsAndReportsThem)
{
    // Uses the twin whose comparison gives status 2; here the same findings come back with status
    // 1, meaning merged with remarks.
    const std::string res = Merge("9104", "1");
    EXPECT_EQ(res.substr(0, 2), "1|");
    EXPECT_NE(res.find("Проведено слияние с игнорированием пересечений"), std::string::npos) << res;
    // The twin goes to state 4, and its old remark t4 is kept behind the note on where it went.
    EXPECT_EQ(State("9104"), "4|Перешло в ID= 9101 / t4");
    EXPECT_EQ(V("select SpArhReason_ID from Appart where ID = 9104"), "3");
    // Both objects get a user operation, and each text names the other object, so the merge can be
    // traced from either side.
    EXPECT_EQ(V("select string_agg(Key_ID || ':' || Tables, ' ' order by Key_ID) from UserOper where Oper_ID = 400"),
        "9101:Смена состояния (слияние с объектом 9104) 9104:Смена состояния (слияние с объектом 9101)");
    EXPECT_EQ(V("select SpMassOperProtocol_ID || '|' || SpOperStatus_ID from MassOperProtocol where Key_ID = 9104"), "2|1");
    // the elite keeps its number and gets the twin's for the days after it; the twin keeps its own
    EXPECT_EQ(
        V("select string_agg(NReestr || ':' || BegDat::date || ':' || coalesce(EndDat::date::text, '-'), ' ' order by BegDat)"
          " from NReestr where Key_ID = 9101"),
        "N1:2020-01-01:2022-12-31 N2:2023-01-01:-");
    EXPECT_EQ(V("select count(*) from NReestr where Key_ID = 9104"), "1");
    // the elite has a balance holder all along: no copy
    EXPECT_EQ(V("select count(*) from Owners where Key_ID = 9101"), "1");
}

TEST_F(MergeTwinAppart, AMergeMovesLinksAndCopiesWhatTheEliteLacks)
{
    // The bare success text also shows that no crossing was found, which mode 2 needs to go ahead.
    EXPECT_EQ(Merge("9105", "2"), "0|Операция выполнена! Код \"элитной\" записи: 9101 код \"копии\":9105\r\nПроведено слияние");
    EXPECT_EQ(State("9105"), "4|Перешло в ID= 9101 / ");
    // The merge note goes above the elite's own remark, the twin's other info below the elite's,
    // and the Y of the twin replaces the N of the elite.
    EXPECT_EQ(V("select Prim || '|' || OtherInfo || '|' || IsNoReg from Appart where ID = 9101"),
        "Слияние с объекта ID= 9105\r\ne|oe\r\not|Y");
    // The room hung on the twin both as parent and as main object; both references must move or it
    // would be split between two trees.
    EXPECT_EQ(V("select Parent_ID || ':' || Main_ID from Appart where ID = 9106"), "9101:9101");
    EXPECT_EQ(V("select Obj_ID from ArObj where ID = 9701"), "9101");
    // The document itself moves, keeping its ID. Its remark is trimmed and gets a note of the twin
    // it came from.
    EXPECT_EQ(V("select Key_ID || ':' || Prim from Docs where ID = 9601"), "9101:осн //из ЗУ ID=9105");
    // The elite keeps A as main address, type 0. The twin's main address B arrives as type 1, so
    // there are not two main ones, while C keeps type 2.
    EXPECT_EQ(
        V("select string_agg(SpAdrType_ID || FullAdrStr, ' ' order by SpAdrType_ID) from Adr where Key_ID = 9101"), "0A 1B 2C");
    EXPECT_EQ(V("select string_agg(SpOwner_ID || ':' || SpOwnerType_ID || ':' || BegDat::date || ':' || EndDat::date, ' ')"
                " from Owners where Key_ID = 9101 and SpOwnerType_ID = 3"),
        "777:3:2022-01-01:2022-12-31");
}

// The contract object moves to the elite, but the document stays with the twin and the elite still
// has its one address.
TEST_F(MergeTwinAppart, ModeZeroMovesLinksOnly)
{
    EXPECT_EQ(Merge("9105", "0"), "0|Операция выполнена! Проведен перенос привязок");
    EXPECT_EQ(V("select Obj_ID from ArObj where ID = 9701"), "9101");
    EXPECT_EQ(V("select Key_ID from Docs where ID = 9601"), "9105");
    EXPECT_EQ(V("select count(*) from Adr where Key_ID = 9101"), "1");
}
