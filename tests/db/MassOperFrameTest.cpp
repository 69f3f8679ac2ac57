// The step of a mass operation on its most telling member, massoperchangestate: the tests in their
// order, the rows a step writes (protocol, audit, user operation, document and link), and that a
// step is all or nothing.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ormel::test;

namespace {

// Premises of flats (register 1, base 1): 9101 and 9106 in the register, 9102 and 9108 projects,
// 9103 whose room 9104 is leased, 9105 in the treasury, 9107 a project with a base inclusion document
// already. User 950 has no rights. Run 9000 of operation 2 ("Смена состояния").
constexpr const char* kFixture = R"(
    insert into aTable (ID, Name) values (9901, 'Appart'), (9902, 'Docs'), (9903, 'CreateDocsInLink'),
      (9904, 'ArhDocsOutLink');
    insert into aField (ID, Table_ID, Name) values (9901, 9901, 'SpState_ID'), (9902, 9902, 'NDoc'),
      (9903, 9903, 'Docs_ID'), (9904, 9904, 'Docs_ID');
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
    insert into Appart (ID, Main_ID, Parent_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values
      (9101, 9101, null, 2, 1, 1, 'a', 'a'), (9102, 9102, null, 1, 1, 1, 'b', 'b'),
      (9103, 9103, null, 2, 1, 1, 'c', 'c'), (9104, 9104, 9103, 2, 1, 1, 'd', 'd'),
      (9105, 9105, null, 2, 1, 1, 'e', 'e'), (9106, 9106, null, 2, 1, 1, 'f', 'f'),
      (9107, 9107, null, 1, 1, 1, 'g', 'g'), (9108, 9108, null, 1, 1, 1, 'h', 'h');
    insert into Arenda (ID, Main_ID, Group_ID, IsDopSogl, SpState_ID, SpArDogType_ID, DogNum, BegDat, SpBase_ID)
      values (9201, 9201, 9201, 0, 2, 130, 'x', '2020-01-01', 1);
    insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat) values (9201, 9201, 9201, 9104, 'Y', '2020-01-01');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel) values (9301, 9105, -1, 1, '2020-01-01', 'N');
    insert into CreateDocsInLink (ID, Key_ID, Docs_ID, IsOsn) values (9401, 9107, 1, 'Y');
)";

// The members from User to NDoc are pieces of SQL pasted into the call as they stand: "null"
// becomes an SQL null, and a document number must bring its own quotes, as in "'N-17'".
struct Step {
    const char* What;
    const char* User;
    const char* MassOper;
    const char* Key;
    const char* NewState;
    const char* NDoc; // the document's number, or null for no document
    const char* Result; // status|text
    const char* Outcome; // the protocol row's outcome kind, "none" for no row
    // Empty where there is no object whose state could be read; the check is then skipped.
    const char* StateAfter;
};

// Tests must not see each other's changes. The exclusion test, for example, writes a user
// operation for 9101, which would raise the count of 11 expected by the last test to 12 if it were
// kept.
class MassOperFrame : public RolledBackFixtureSuite {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    // Returns the step's answer as "status|text". The date 2026-05-04 and the reason 7 are the
    // same for all calls, and the tests read them back from the object afterwards.
    static std::string Call(const Step& s)
    {
        // The number decides for the whole document: with "null" the date and the name are sent as
        // null too, so a step has either all three or none. "'N-17'" goes with '2026-05-01' and
        // 'Акт'.
        const std::string nd = s.NDoc;
        return V(std::string("select v_spoperstatus_id || '|' || v_resstr from massoperchangestate(") + s.User + ", 2, "
            + s.MassOper + ", 1, " + s.Key + ", 1, " + s.NewState + ", '2026-05-04', 7, " + nd + ", "
            + (nd == "null" ? "null" : "'2026-05-01'") + ", null, null, " + (nd == "null" ? "null" : "'Акт'")
            + ", null, null, null, null, null, null, null, null, null, 5, 'before')");
    }
    // Gives the count as text, so callers compare it with "0" or "1". The table must have a Key_ID
    // column.
    static std::string Rows(const std::string& table, const std::string& key)
    {
        return V("select count(*) from " + table + " where Key_ID = " + key);
    }
};

} // namespace

TEST_F(MassOperFrame, RefusalsInTheirOrderWriteOnlyTheProtocolRow)
{
    // The texts prove the order of the tests, because some steps break several rules at once. User
    // 950 has no rights, yet for 9105 the answer names the treasury and for 9103 the lease of its
    // room 9104; only 9106, which has neither obstacle, gets the answer about rights. The step to
    // the current state sends a document, so that its absence cannot be the cause.
    const std::vector<Step> steps = {
        {"no object", "1", "9000", "null", "3", "null", "2|Объект не указан!", "1", ""},
        {"unknown object", "1", "9000", "99999999", "3", "null", "2|Объект с кодом \"99999999\" не найден!", "1", ""},
        {"the current state", "1", "9000", "9101", "2", "'1'", "2|Операция по данному объекту уже выполнялась!", "1", "2"},
        {"a change other than exclusion needs a document", "1", "9000", "9101", "5", "null", "2|Не указан документ-основание!",
            "1", "2"},
        {"inclusion needs a document", "1", "9000", "9102", "2", "null", "2|Не указан документ-основание!", "1", "1"},
        {"a second base inclusion document", "1", "9000", "9107", "2", "'1'",
            "2|У объекта уже указан документ-основание включения!", "1", "1"},
        {"the treasury", "950", "9000", "9105", "3", "null", "2|Объект находится в казне. Операция запрещена!", "1", "2"},
        {"a leased room, before any right", "950", "9000", "9103", "3", "null",
            "2|На данный объект (либо его подобъекты) имеются действующие договоры. Операция запрещена!", "1", "2"},
        {"no right", "950", "9000", "9106", "3", "null", "2|Отсутствует право на изменение состояния!", "1", "2"},
    };
    for (const Step& s : steps) {
        // "= null" matches no row in SQL, so the queries that compare with "=" get -1 in place of
        // null. The protocol query keeps the raw key, because "is not distinct from" does match
        // null.
        const std::string key = std::string(s.Key) == "null" ? "-1" : s.Key;
        // A database error is reported as a failure that names the step, where an exception
        // leaving the loop would not say which step it came from.
        try {
            EXPECT_EQ(Call(s), s.Result) << s.What;
            // Joining the rows with ";" also proves that there is exactly one, since a second row
            // would lengthen the text. Result + 2 skips the leading "2|", so "2|Объект не указан!"
            // with outcome "1" is expected as "1|2|Объект не указан!".
            EXPECT_EQ(V("select string_agg(SpMassOperProtocol_ID || '|' || SpOperStatus_ID || '|' || Prim, ';') from "
                        "MassOperProtocol where MassOper_ID = 9000 and Key_ID is not distinct from "
                          + std::string(s.Key)),
                std::string(s.Outcome) + "|2|" + (s.Result + 2))
                << s.What;
            // Clears the protocol between steps. Object 9101 is used by two of them, and the
            // second would otherwise find the row of the first as well.
            PgExec(Conn->get(), "delete from MassOperProtocol where MassOper_ID = 9000");
            for (const char* table : {"Docs", "UserOper", "AUDIT", "ArhDocsOutLink"})
                EXPECT_EQ(Rows(table, key), "0") << s.What << ": " << table;
            // Tests for an empty string: the first character is then the terminating zero.
            if (*s.StateAfter) {
                EXPECT_EQ(V("select SpState_ID from Appart where ID = " + key), s.StateAfter) << s.What;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << s.What << ": " << e.what();
        }
    }
}

TEST_F(MassOperFrame, ExclusionWritesTheObjectDocumentLinkAuditUserOperationAndProtocol)
{
    // Call reads only the members from User to NDoc, so the description and the expected values
    // stay empty.
    EXPECT_EQ(Call({"", "1", "9000", "9101", "3", "'N-17'", "", "", ""}), "0|Операция выполнена!");
    // Exclusion fills the closing side of the object: the call's date goes to EndDat, the reason 7
    // to SpArhReason_ID and the new document to DocsOut_ID. DocsIn_ID stays null, shown as "-".
    EXPECT_EQ(V("select a.SpState_ID || '|' || a.EndDat || '|' || a.SpArhReason_ID || '|' || (a.DocsOut_ID = d.ID) || '|'"
                " || coalesce(a.DocsIn_ID::text, '-') || '|' || d.NDoc || '|' || d.Name || '|' || d.User_ID"
                " from Appart a join Docs d on d.Key_ID = a.ID where a.ID = 9101"),
        "3|2026-05-04 00:00:00|7|true|-|N-17|Акт|1");
    EXPECT_EQ(V("select count(*) from ArhDocsOutLink l join Appart a on a.DocsOut_ID = l.Docs_ID"
                " where l.Key_ID = 9101 and l.IsOsn = 'Y'"),
        "1");
    // The document of an exclusion must not be linked as one of inclusion.
    EXPECT_EQ(Rows("CreateDocsInLink", "9101"), "0");
    // Each audit row reads table.field:operation:old>new with "-" for null, so
    // "Docs.NDoc:1:->N-17" is a new value without an old one. The document's id is not known
    // beforehand, so the end of the expected text is read from the object itself.
    EXPECT_EQ(V("select string_agg(\"table\" || '.' || \"field\" || ':' || Oper_ID || ':' || coalesce(OldVal, '-') || '>'"
                " || coalesce(NewVal, '-'), ' ' order by ID) from AuditView where Key_ID = 9101"),
        "Appart.SpState_ID:2:2>3 Docs.NDoc:1:->N-17 ArhDocsOutLink.Docs_ID:1:->"
            + V("select DocsOut_ID from Appart where ID = 9101"));
    // SpState_ID here is 2, the state before the change, although the object is already in state
    // 3. Dat is the current day and not the date passed to the call.
    EXPECT_EQ(V("select Oper_ID || '|' || Tables || '|' || SpState_ID || '|' || User_ID || '|' || (Dat = current_date)"
                " from UserOper where Key_ID = 9101"),
        "400|Смена состояния|2|1|true");
    // A completed step has outcome kind 2 and status 0, where the refusals above have kind 1 and
    // status 2.
    EXPECT_EQ(V("select SpMassOperProtocol_ID || '|' || SpOperStatus_ID || '|' || Prim from MassOperProtocol"
                " where Key_ID = 9101"),
        "2|0|Операция выполнена!");
}

TEST_F(MassOperFrame, WithoutARunTheObjectChangesAndNoProtocolRowIsWritten)
{
    // The run is null and the object is a project, so this step also covers inclusion, from state
    // 1 to 2.
    EXPECT_EQ(Call({"", "1", "null", "9102", "2", "'N-18'", "", "", ""}), "0|Операция выполнена!");
    // Inclusion fills the opening side instead: BegDat, SpCreateReason_ID and DocsIn_ID, the last
    // pointing to the same document as the main link row.
    EXPECT_EQ(V("select a.SpState_ID || '|' || a.BegDat || '|' || a.SpCreateReason_ID || '|' || (a.DocsIn_ID = l.Docs_ID)"
                " from Appart a join CreateDocsInLink l on l.Key_ID = a.ID and l.IsOsn = 'Y' where a.ID = 9102"),
        "2|2026-05-04 00:00:00|7|true");
    EXPECT_EQ(Rows("MassOperProtocol", "9102"), "0");
    // The user operation does not depend on a run, unlike the protocol row.
    EXPECT_EQ(Rows("UserOper", "9102"), "1");
}

TEST_F(MassOperFrame, AnErrorMidwayLeavesNoRowOfTheStep)
{
    // The trigger makes the step fail when it inserts the document's link row. The function lives
    // in pg_temp, so it is visible to this session only and disappears with it.
    PgExec(Conn->get(), R"(
        create function pg_temp.fail() returns trigger language plpgsql as $$ begin raise exception 'forced'; end $$;
        create trigger fail_link before insert on CreateDocsInLink for each row execute function pg_temp.fail();)");
    // the failed call's own statement is undone, as it would be outside the test's transaction
    PgExec(Conn->get(), "savepoint midway");
    EXPECT_THROW(Call({"", "1", "9000", "9108", "2", "'N-19'", "", "", ""}), std::runtime_error);
    // After an error PostgreSQL refuses further commands in the transaction until it is rolled
    // back, so the rollback has to come first. The trigger was created before the savepoint and
    // survives it, hence the explicit drop.
    PgExec(Conn->get(), "rollback to savepoint midway; drop trigger fail_link on CreateDocsInLink");
    // The object is still a project without a document, so nothing of the change was kept.
    EXPECT_EQ(V("select SpState_ID || '|' || coalesce(DocsIn_ID::text, '-') from Appart where ID = 9108"), "1|-");
    for (const char* table : {"Docs", "UserOper", "AUDIT", "MassOperProtocol"})
        EXPECT_EQ(Rows(table, "9108"), "0") << table;
}

// The members that change one kind of record: each call with its result, then what it left.
TEST_F(MassOperFrame, MembersChangeTheirRecordOrRefuse)
{
    // Rows needed by this test alone: a land plot to link to and to mark, and one owner for each
    // of 9101 and 9103. The calls below change owner 9302 through massoperownershozved and attach
    // a document to owner 9303.
    PgExec(Conn->get(), R"(
        insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, IsNoReg)
          values (9150, 9150, 2, 5, 1, 'N');
        insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, SpHozVed_ID, BegDat, IsDel)
          values (9302, 9101, 9101, 1, 1, '2020-01-01', 'N'), (9303, 9103, 9101, 1, 1, '2020-01-01', 'N');)");
    // The head and tail shared by most calls. Calls made as user 950 write out their own head,
    // because the user is its first argument.
    const std::string h = "1, 2, 9000, 1, ";
    const std::string t = ", 5, 'before')";
    // Fourteen empty document arguments of ", null", six characters each. none.substr(6) drops the
    // first one, so that a document number such as 'C-1' can take its place without shifting the
    // rest.
    const std::string none = ", null, null, null, null, null, null, null, null, null, null, null, null, null, null";
    // Ten empty arguments that end an address call; the call with the whole hierarchy writes real
    // values in their place.
    const std::string fias = ", null, null, null, null, null, null, null, null, null, null";
    // Inside this test the type hides the suite's function Call, so the steps are run through V
    // directly.
    struct Call {
        std::string Sql, Result, AfterSql, After;
    };
    // The calls run in this order and build on each other: a check is added, refused as a repeat,
    // removed, and refused again. Arguments may be sent without being used. In massoperpomtypekind
    // the last two flags choose type and kind, so (1, 3, 0, 1) sets kind 3 and leaves type 2. In
    // massoperaddchangeaddress the list names the fields to write: ';Dom;Kv;' ignores the index
    // 344000, and ';Dom;PostIndex;' leaves flat 3 although '4' is sent. The call with ';1;' links
    // the document 'A-1' already stored instead of adding a second one.
    const std::vector<Call> calls = {
        {"massoperchecks(" + h + "9101, 1, 'прим', 'N'" + t, "0|Операция выполнена!",
            "select string_agg(SpCheckName_ID || Prim, ',') from Checks where Key_ID = 9101", "1прим"},
        {"massoperchecks(" + h + "9101, 1, null, 'N'" + t, "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperchecks(" + h + "9101, null, null, 'N'" + t, "2|Не указан признак!", "", ""},
        {"massoperchecks(950, 2, 9000, 1, 9101, 1, null, 'Y'" + t, "2|Отсутствует право на редактирование признаков!", "", ""},
        {"massoperchecks(" + h + "9101, 1, null, 'Y'" + t, "0|Операция выполнена!",
            "select count(*) from Checks where Key_ID = 9101", "0"},
        {"massoperchecks(" + h + "9101, 1, null, 'Y'" + t, "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperobjland(" + h + "9101, 9150, 'п', '2024-01-01', null" + t, "0|Операция выполнена!",
            "select Land_ID || Prim || BegDat::date from ObjLand where Key_ID = 9101", "9150п2024-01-01"},
        {"massoperobjland(" + h + "9101, 9150, null, null, null" + t, "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperobjland(" + h + "9101, null, null, null, null" + t, "2|Не указан земельный участок!", "", ""},
        {"massoperdelobjland(" + h + "9101" + t, "0|Операция выполнена!", "select count(*) from ObjLand where Key_ID = 9101",
            "0"},
        {"massoperdelobjland(" + h + "9101" + t, "2|Объект не связан с земельными участками!", "", ""},
        {"massoperdelobjland(" + h + "null" + t, "2|Объект не указан!", "", ""},
        {"massoperpomtypekind(" + h + "9101, 2, 3, 0, 0" + t, "2|Не указаны используемые атрибуты!", "", ""},
        {"massoperpomtypekind(" + h + "9101, 2, 3, 1, 0" + t, "0|Операция выполнена!",
            "select SpPomType_ID || '|' || coalesce(SpPomKind_ID::text, '-') from Appart where ID = 9101", "2|-"},
        {"massoperpomtypekind(" + h + "9101, 1, 3, 0, 1" + t, "0|Операция выполнена!",
            "select SpPomType_ID || '|' || SpPomKind_ID from Appart where ID = 9101", "2|3"},
        {"massoperpomtypekind(" + h + "9101, 2, 3, 1, 1" + t, "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperpomtypekind(" + h + "9150, 2, 3, 1, 1" + t, "2|Объект с кодом \"9150\" не найден!", "", ""},
        {"massoperisnoreg(" + h + "9150, 'Y'" + t, "0|Операция выполнена!", "select IsNoReg from Land where ID = 9150", "Y"},
        {"massoperisnoreg(" + h + "9150, 'Y'" + t, "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperisnoreg(" + h + "9201, 'Y'" + t, "2|Не определена таблица объекта! Обратитесь к администратору системы.", "",
            ""},
        {"massoperownershozved(" + h + "9101, 1, 3, null" + t, "0|Операция выполнена!",
            "select SpHozVed_ID from Owners where ID = 9302", "3"},
        {"massoperownershozved(" + h + "9101, 1, 3, null" + t, "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperownershozved(" + h + "9102, 1, 3, null" + t, "2|Отсутствует субъект права \"Балансодержатель\"!", "", ""},
        {"massoperownershozved(" + h + "9101, 1, null, null" + t, "2|Не указан вид права!", "", ""},
        {"massoperownershozved(" + h + "9101, null, 3, null" + t, "2|Не указан тип субъекта!", "", ""},
        {"massopercost(" + h + "9101, 0, 1, null, '2025-01-01', 1500.5, 'п', 'C-1'" + none.substr(6) + t, "0|Операция выполнена!",
            "select c.SpCost_ID || '|' || c.Summa || '|' || c.Dat_In::date || '|' || d.NDoc from Cost c"
            " join Docs d on d.ID = c.Docs_ID where c.Key_ID = 9101",
            "1|1500.50000|2025-01-01|C-1"},
        {"massopercost(" + h + "9101, 0, 1, null, '2025-01-01', 1500.5, 'п'" + none + t,
            "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massopercost(" + h + "9101, 0, 1, null, null, 1, 'п'" + none + t, "2|Дата начала действия не указана!", "", ""},
        {"massopercost(" + h + "9101, 0, 1, null, '2025-01-01', null, 'п'" + none + t, "2|Величина не указана!", "", ""},
        {"massopercost(" + h + "9101, 0, null, null, '2025-01-01', 1, 'п'" + none + t, "2|Тип показателя не указан!", "", ""},
        {"massopercost(950, 2, 9000, 1, 9101, 0, 1, null, '2025-01-01', 1, 'п'" + none + t,
            "2|Отсутствует право на редактирование экономических показателей!", "", ""},
        {"massopercost(950, 2, 9000, 1, 9101, 0, 1, null, '2025-01-01', 1, 'п', 'C-2'" + none.substr(6) + t,
            "2|Отсутствует право на добавление документов!", "", ""},
        {"massoperaddchangeaddress(" + h + "9101, ';Dom;Kv;', 0, null, 344000, null, null, null, 5, '7', null, '3', null" + fias
                + t,
            "0|Операция выполнена! (адрес добавлен)",
            "select Dom || '|' || Kv || '|' || coalesce(PostIndex::text, '-') from Adr where Key_ID = 9101", "7|3|-"},
        {"massoperaddchangeaddress(" + h
                + "9101, ';Dom;PostIndex;', 0, null, 344000, null, null, null, 5, '9', null,"
                  " '4', null"
                + fias + t,
            "0|Операция выполнена! (адрес обновлен)",
            "select Dom || '|' || Kv || '|' || PostIndex || '|' || coalesce(SpStreet_ID::text, '-') from Adr"
            " where Key_ID = 9101",
            "9|3|344000|-"},
        {"massoperaddchangeaddress(" + h + "9101, ';Dom;', null, null, null, null, null, null, null, '1', null, null, null" + fias
                + t,
            "2|Тип адреса не указан!", "", ""},
        // the FIAS card names the whole hierarchy from region to house: the parts it sends empty are cleared
        {"massoperaddchangeaddress(" + h
                + "9101, ';SpAreaRegion_ID;SpAreaRaion_ID;SpAreaSelsovet_ID;SpGorod_ID;SpNP_ID;SpPlanStruct_ID;"
                  "SpStreet_ID;SpDom_ID;Korpus;Room;DopField1;SequenceCorner;SpArea_ID;Dom;', 0, 61, null, null, null, null,"
                  " null, '12', null, null, null, 60, 61, null, 7, null, 'к2', 'пом.3', 'уч.5', 'массив', 2"
                + t,
            "0|Операция выполнена! (адрес обновлен)",
            "select concat_ws('|', SpAreaRegion_ID, SpAreaRaion_ID, coalesce(SpAreaSelsovet_ID::text, '-'), SpArea_ID,"
            " SpPlanStruct_ID, coalesce(SpStreet_ID::text, '-'), Dom, Korpus, Room, DopField1,"
            " coalesce(DopField2, '-'), SequenceCorner, Kv, PostIndex) from Adr where Key_ID = 9101",
            "60|61|-|61|7|-|12|к2|пом.3|уч.5|-|2|3|344000"},
        {"massoperadddoctoobject(" + h
                + "null, null, 9103, 'A-1', null, null, null, null, null, null, null, null, null, null, null, null, null, null"
                + t,
            "0|Операция выполнена!", "select count(*) from Docs where Key_ID = 9103 and NDoc = 'A-1'", "1"},
        {"massoperadddoctoobject(" + h
                + "null, null, 9103, 'A-1', null, null, null, null, null, null, null, null, null, null, null, null, null, ' '"
                + t,
            "2|У данного объекта уже имеется указанный документ!", "", ""},
        {"massoperadddoctoobject(" + h
                + "null, null, 9103, 'A-1', null, null, null, null, null, null, null, null, null, null, null, null, null, ';1;'"
                + t,
            "0|Операция выполнена!",
            "select count(distinct d.ID) || '|' || string_agg(l.IsOsn, ',') || '|' || bool_and(a.DocsIn_ID = d.ID) from Docs d"
            " join CreateDocsInLink l on l.Docs_ID = d.ID join Appart a on a.ID = d.Key_ID where d.Key_ID = 9103",
            "1|Y|true"},
        {"massoperadddoctoobject(" + h
                + "null, null, 9103, 'A-1', null, null, null, null, null, null, null, null, null, null, null, null, null, ';2;'"
                + t,
            "1|Владелец не найден! Привязка документа не осуществлена.", "", ""},
        {"massoperadddoctoobject(" + h
                + "null, null, 9103, 'A-1', null, null, null, null, null, null, null, null, null, null, null, null, null, ';3;'"
                + t,
            "0|Операция выполнена!",
            "select (w.Docs_ID = l.Docs_ID) || l.IsOsn from Owners w join OwnersDocsLink l on l.Owners_ID = w.ID"
            " where w.ID = 9303",
            "trueY"},
        {"massoperadddoctoobject(" + h
                + "null, null, 9103, null, null, null, null, null, null, null, null, null, null, null, null, null, null, ';1;'"
                + t,
            "2|Ни один из параметров документа не указан!", "", ""},
    };
    for (const Call& c : calls) {
        try {
            // Taken before the call so that the query below can subtract it and expect a growth of
            // exactly 1. The row with the highest id is then the step's own. Its kind is 1 for
            // status 2 and 2 otherwise, so "2|Не указан признак!" leads to "1|1|Не указан
            // признак!", and status 1 counts as carried out.
            const std::string protocols = V("select count(*) from MassOperProtocol where MassOper_ID = 9000");
            EXPECT_EQ(V("select v_spoperstatus_id || '|' || v_resstr from " + c.Sql), c.Result) << c.Sql;
            // one protocol row per step, of the step's outcome
            EXPECT_EQ(V("select count(*) - " + protocols
                          + " || '|' || (select SpMassOperProtocol_ID || '|' || Prim"
                            " from MassOperProtocol where ID = (select max(ID) from MassOperProtocol))"
                            " from MassOperProtocol where MassOper_ID = 9000"),
                std::string("1|") + (c.Result[0] == '2' ? "1|" : "2|") + c.Result.substr(2))
                << c.Sql;
            // Refusals have no query of their own, and neither has the step that ends with status
            // 1.
            if (!c.AfterSql.empty()) {
                EXPECT_EQ(V(c.AfterSql), c.After) << c.Sql;
            }
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.Sql << ": " << e.what();
        }
    }
    // a user operation for each change but the indicator's
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID in (9101, 9150) and Oper_ID = 400"), "11");
    // The 11 above are two steps for checks, two for the land link, two for type and kind, one
    // each for IsNoReg and the owner, and three for the address; the successful massopercost is
    // the change that adds none. The 4 here are the three document steps with status 0 and the one
    // with status 1, which leaves a user operation although its owner was not found. A new
    // successful call in the list changes these totals.
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID = 9103 and Oper_ID = 400"), "4");
}
