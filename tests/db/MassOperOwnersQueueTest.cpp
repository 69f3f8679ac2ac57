// Owners added or replacing the current ones, exclusion from the large-family queue, sub-registers,
// encumbrances and classifications as mass-operation steps.
#include "StepCalls.h"

using namespace ormel::test;

namespace {

// Flat 9101 owned (type 3) by 500 since 2020 and in sub-register 21 since 2021; queue cards 9201
// (applicant born 1986, so 40 in 2026) and 9202 (applicant born 1996, husband 1994). User 950 has no rights.
constexpr const char* kFixture = R"(
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name) values (9101, 9101, 2, 1, 1, 'a', 'a');
    insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel) values (9301, 9101, 500, 3, '2020-01-01', 'N');
    insert into PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat) values (9401, 9101, 21, '2021-01-01');
    update CitizensManyChildren set SpCMCKind_ID = null where SpCMCKind_ID = 190;
    insert into UrFiz (ID, Main_ID, Name, FullName, DatR) values (9501, 9501, 'A', 'A', '1986-03-10'),
      (9502, 9502, 'B', 'B', '1996-05-01'), (9503, 9503, 'C', 'C', '1994-05-01');
    insert into CitizensManyChildren (ID, SpCMCKind_ID, UrFiz_ID, Number, SpState_ID, DatIn) values
      (9201, 190, 9501, 1, 2, '2015-01-01'), (9202, 190, 9502, 2, 2, '2016-01-01');
    insert into CMCApplicant (ID, Key_ID, UrFiz_ID) values (9211, 9201, 9501), (9212, 9202, 9502);
    insert into Family (ID, Key_ID, UrFiz_ID, SpFamily_ID) values (9221, 9202, 9503, 1);
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
)";

// Fills the fourteen arguments of a document group when no document is given. A call that passes a
// document must still fill all fourteen places, since the arguments are matched by position.
const std::string kNoDoc = "null, null, null, null, null, null, null, null, null, null, null, null, null, null";

// The tests count on 9101 having just its fixture owner and sub-register, and on both queue cards
// being in state 2. Changes made by one test must therefore not reach the next, while the calls
// within a test build on each other.
class MassOperOwnersQueue : public RolledBack<StepCallSuite> {
protected:
    static void SetUpTestSuite() { Open(kFixture); }
    static std::string Owners()
    {
        // The coalesce matters: without it an open period would make the whole concatenation null,
        // and string_agg would drop that owner from the list. ID settles the order of owners who
        // start on the same day.
        return V("select string_agg(SpOwner_ID || ':' || BegDat::date || ':' || coalesce(EndDat::date::text, '-'), ' ' order by"
                 " BegDat, ID) from Owners where Key_ID = 9101 and SpOwnerType_ID = 3");
    }
};

} // namespace

// Calls changeowner directly, not through a mass-operation step. The three refused calls come
// first because the last one changes the owners they are checked against.
TEST_F(MassOperOwnersQueue, ChangeOwnerClosesTheCurrentOnesOfTheType)
{
    // Ends just before the two dates, so the rows below differ in dates and document. The 1 and 2
    // after type 3 are the share, read back as 1.0000/2.0000.
    const std::string head = "changeowner(1, 1, 1, 9101, 600, 3, 1, 2, ";
    // A row holds the call, the expected status and text, then a query and its value, both left
    // blank where the answer is enough. 2019-01-01 is refused because owner 500 starts later, in
    // 2020. Owner 500 from 2026 counts as already done, since he already holds the flat with that
    // type.
    RunCalls({
        {head + "null, null, " + kNoDoc + ", 5, '')",
            "2|Необходимо указать дату начала действия, т.к. у данного объекта имеется субъект права указанного типа!", "", ""},
        {head + "'2019-01-01', null, " + kNoDoc + ", 5, '')",
            "2|У данного объекта имеется субъект права с датой начала действия равной или более поздней, чем указанная!", "", ""},
        {"changeowner(1, 1, 1, 9101, 500, 3, 1, 1, '2026-01-01', null, " + kNoDoc + ", 5, '')",
            "2|Операция по данному объекту уже выполнялась!", "", ""},
        {head
                + "'2026-02-01', null, 'O-1', null, '2027-01-01', null, null, null, null, null, null, null, null, null, null, "
                  "null,"
                  " 5, '')",
            "0|Операция выполнена!",
            "select w.Dolja_Up || '/' || w.Dolja_Down || ':' || d.NDoc || ':' || d.EndDat::date || ':' || l.IsOsn from Owners w"
            " join Docs d on d.ID = w.Docs_ID join OwnersDocsLink l on l.Owners_ID = w.ID where w.SpOwner_ID = 600",
            "1.0000/2.0000:O-1:2027-01-01:Y"},
    });
    // The former owner ends on the day before the new one starts: 2026-02-01 gives 2026-01-31, so
    // the periods neither overlap nor leave a gap.
    EXPECT_EQ(Owners(), "500:2020-01-01:2026-01-31 600:2026-02-01:-");
    // no protocol row, no user operation
    EXPECT_EQ(V("select (select count(*) from MassOperProtocol where Key_ID = 9101) + (select count(*) from UserOper where "
                "Key_ID = 9101)"),
        "0");
}

TEST_F(MassOperOwnersQueue, OwnersStepReplacesARepeatedRowAndClosesTheCurrentOnes)
{
    // The number B-1 takes the first place of the first document group. substr(5) cuts the leading
    // "null," from kNoDoc, so thirteen nulls follow and the group still has fourteen values.
    const std::string call = "massoperowners(1, 7, 9000, 9101, 600, '2026-03-01', 3, null, null, 'B-1'," + kNoDoc.substr(5) + ", "
        + kNoDoc + ", 5, '')";
    EXPECT_EQ(Step(call), "0|Операция выполнена!");
    // The ID is read between two identical calls. A different ID afterwards shows that the
    // repeated row was deleted and inserted again, not updated in place.
    const std::string first = V("select ID from Owners where Key_ID = 9101 and SpOwner_ID = 600");
    EXPECT_EQ(Step(call), "0|Операция выполнена!");
    EXPECT_NE(V("select ID from Owners where Key_ID = 9101 and SpOwner_ID = 600"), first);
    // The repeat must neither add a second row for 600 nor shift the end of 500, which stays the
    // day before 2026-03-01.
    EXPECT_EQ(Owners(), "500:2020-01-01:2026-02-28 600:2026-03-01:-");
    // Both runs pass the same document, yet the closed owner 9301 must point to a single main one.
    // Because of distinct, a doubled link to that document would not fail here.
    EXPECT_EQ(V("select count(distinct Docs_ID) from OwnersDocsOutLink where Owners_ID = 9301 and IsOsn = 'Y'"), "1");
    // Both runs leave a protocol row with status 0, the number that opens the returned text. The
    // rows are alike, so the aggregate needs no order.
    EXPECT_EQ(
        V("select string_agg(SpMassOperProtocol_ID || ':' || SpOperStatus_ID, ' ') from MassOperProtocol where Key_ID = 9101"),
        "7:0 7:0");
    // Relies on the row left by the calls above. Status 2 in the second case is not a refusal: the
    // call names owner 700, but its value 2 for SpHozVed_ID lands in the row of 600, which has the
    // same type and start date.
    RunCalls({
        {"massoperowners(1, 7, 9000, 9101, 600, '2026-03-01', 1, null, null, " + kNoDoc + ", " + kNoDoc + ", 5, '')",
            "2|Нельзя указывать балансодержателя! Воспользуйтесь операцией \"Движение объектов: факт\"", "", ""},
        {"massoperowners(1, 7, 9000, 9101, 700, '2026-03-01', 3, 2, null, " + kNoDoc + ", " + kNoDoc + ", 5, '')",
            "2|Запись уже присутствовала, поэтому была обновлена!",
            "select SpHozVed_ID from Owners where Key_ID = 9101 and SpOwner_ID = 600", "2"},
    });
}

TEST_F(MassOperOwnersQueue, AgeLimitExclusionNeedsTheEldestToBeThirtySix)
{
    // The 2 after the card is the reason for exclusion, stored in SpCMCReasonOut_ID. With null in
    // its place the step answers that key parameters are missing.
    const std::string call = "massoperexcludecmc(1, 2, 9000, 12, %ID%, 2, '2026-06-01', " + kNoDoc + ", 5, '')";
    // Works on a copy, so the template keeps its mark for the next card. The 4 is the length of
    // %ID% and has to change with it.
    auto forCard = [&](const char* AId) {
        std::string s = call;
        s.replace(s.find("%ID%"), 4, AId);
        return s;
    };
    // The call without rights goes first, while card 9201 is still in the queue, so its query can
    // show state and number untouched. On 2026-06-01 the elder of card 9202, born 1994-05-01, is
    // 32 and the card stays. For 9201 the exclusion date is the 36th birthday, 1986-03-10 plus 36
    // years, and not the date of the operation. The number is cleared as well.
    RunCalls({
        {"massoperexcludecmc(950, 2, 9000, 12, 9201, 2, '2026-06-01', " + kNoDoc + ", 5, '')",
            "2|Отсутствует право на редактирование карточки заявителя, участника очереди!",
            "select SpState_ID || ':' || Number from CitizensManyChildren where ID = 9201", "2:1"},
        {forCard("9202"), "2|Заявители не достигли предельного возраста!", "", ""},
        {forCard("9201"), "0|Операция выполнена!",
            "select SpState_ID || ':' || coalesce(Number::text, '-') || ':' || DatOut::date || ':' || SpCMCReasonOut_ID from"
            " CitizensManyChildren where ID = 9201",
            "3:-:2022-03-10:2"},
        {forCard("9201"), "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperexcludecmc(1, 2, 9000, 12, 9202, null, '2026-06-01', " + kNoDoc + ", 5, '')",
            "2|Не указаны ключевые параметры операции!", "", ""},
    });
}

// The age is the years completed on the date of the operation, never rounded: at 35 and a half the
// card stays in the queue, and a birthday on 29 February comes round on 1 March in a common year.
TEST_F(MassOperOwnersQueue, AgeLimitCountsTheYearsCompletedFromTheBirthday)
{
    struct TCase {
        const char* Birth; // of the applicant and the husband of card 9202
        const char* At; // the operation's date
        const char* Result; // status and the card's state, number and exclusion date after it
    };
    // Successful rows expect the 36th birthday as exclusion date even when the operation is later:
    // born 1990-11-15 and run on 2027-01-10 gives 2026-11-15.
    const TCase cases[] = {
        {"1990-06-02", "2026-06-01", "2|Заявители не достигли предельного возраста!|2:2:-"}, // the day before
        {"1990-06-01", "2026-06-01", "0|Операция выполнена!|3:-:2026-06-01"}, // the birthday
        {"1990-11-15", "2026-06-01", "2|Заявители не достигли предельного возраста!|2:2:-"}, // 35 and a half
        {"1990-11-15", "2027-01-10", "0|Операция выполнена!|3:-:2026-11-15"},
        {"1992-02-29", "2028-02-28", "2|Заявители не достигли предельного возраста!|2:2:-"},
        {"1992-02-29", "2028-02-29", "0|Операция выполнена!|3:-:2028-02-29"},
    };
    for (const TCase& t : cases) {
        // A successful case takes card 9202 out of the queue, and the next would then be answered
        // as already done. The savepoint gives each case the card as the fixture left it.
        PgExec(Conn->get(), "savepoint age_case");
        // Applicant and husband get the same birth date, so the result does not depend on which of
        // them is taken as the eldest.
        PgExec(Conn->get(), std::string("update UrFiz set DatR = '") + t.Birth + "' where ID in (9502, 9503)");
        const std::string step
            = Step(std::string("massoperexcludecmc(1, 2, 9000, 12, 9202, 2, '") + t.At + "', " + kNoDoc + ", 5, '')");
        // Status and card are compared as one string, so a refusal that still changed the card
        // fails too. Number and DatOut can be null and need coalesce, or the whole string would be
        // null.
        EXPECT_EQ(step + "|"
                + V("select SpState_ID || ':' || coalesce(Number::text, '-') || ':' || coalesce(DatOut::date::text, '-')"
                    " from CitizensManyChildren where ID = 9202"),
            t.Result)
            << t.Birth << " at " << t.At;
        // Undoes the birth dates along with the exclusion. EXPECT_EQ does not leave the loop on a
        // mismatch, so this line is still reached.
        PgExec(Conn->get(), "rollback to savepoint age_case");
    }
    // 29 February in a common year: not yet on the 28th, done on 1 March
    Check({
        {"select GetAge('1992-02-29', '2027-02-28', 0)", "34"},
        {"select GetAge('1992-02-29', '2027-03-01', 0)", "35"},
        {"select GetAge('1990-11-15', '2026-06-01', 0)", "35"},
    });
}

TEST_F(MassOperOwnersQueue, SubRegisterEndedOrReplaced)
{
    // The three arguments that follow are the sub-register, its start and its end. Nulls with an
    // end date close the current entry; a sub-register with a start date opens a new one.
    const std::string pod = "massoperpodreestr(1, 2, 9000, 1, 9101, ";
    // The order matters: the first call closes 21, so its repeat finds nothing left to end. Once
    // 21 is open again from 2026-06-01, asking for it from 2026-05-01 also counts as done, despite
    // the other date.
    RunCalls({
        {pod + "null, null, '2026-04-30', " + kNoDoc + ", 5, '')", "0|Операция выполнена!",
            "select SpPodReestr_ID || ':' || EndDat::date from PodReestr where Key_ID = 9101", "21:2026-04-30"},
        {pod + "null, null, '2026-04-30', " + kNoDoc + ", 5, '')", "2|Операция по данному объекту уже выполнялась!", "", ""},
        {pod + "5, '2026-06-01', null, " + kNoDoc + ", 5, '')",
            "2|Указанный подреестр не является подреестром реестра данного объекта!", "", ""},
        {pod + "21, '2026-06-01', null, " + kNoDoc + ", 5, '')", "0|Операция выполнена!",
            "select count(*) from PodReestr where Key_ID = 9101 and BegDat = '2026-06-01' and EndDat is null", "1"},
        {pod + "21, '2026-05-01', null, " + kNoDoc + ", 5, '')", "2|Операция по данному объекту уже выполнялась!", "", ""},
    });
}

TEST_F(MassOperOwnersQueue, EncumbranceAndClassification)
{
    // The blanks around the subject's name are there on purpose, as the stored name must come back
    // trimmed. No owner row is passed, so the 9301 read back was found by the step itself.
    const std::string serv
        = "massoperaddservitude(1, 2, 9000, 1, 9101, null, ' Банк ', 1, 10, 'ипотека', null, '2026-01-01', null,"
          " 'N', "
        + kNoDoc + ", 5, '')";
    RunCalls({
        {serv, "0|Операция выполнена!", "select Owners_ID || ':' || SubjName || ':' || S from Servitude where Key_ID = 9101",
            "9301:Банк:10.0000"},
        {serv, "2|Операция по данному объекту уже выполнялась!", "", ""},
        {"massoperaddservitude(1, 2, 9000, 1, 9101, null, '', 1, null, null, null, null, null, 'N', " + kNoDoc + ", 5, '')",
            "2|Субъект обременения не указан!", "", ""},
    });
    const std::string cls
        = "massoperclassification(1, 2, 9000, 1, 9101, 0, 4, null, 'п', %BEG%, null, " + kNoDoc + ", " + kNoDoc + ", 5, '')";
    // The date is put in as raw SQL, so callers pass it with its quotes. The 5 is the length of
    // %BEG%.
    auto from = [&](const char* ABeg) {
        std::string s = cls;
        s.replace(s.find("%BEG%"), 5, ABeg);
        return s;
    };
    // The second start closes the first classification at 2025-12-31. 2025-06-01 is then refused
    // because an entry from 2026-01-01 exists, so the rows cannot be reordered. The last call has
    // null where the template has category 4.
    RunCalls({
        {from("'2025-01-01'"), "0|Операция выполнена!", "", ""},
        {from("'2026-01-01'"), "0|Операция выполнена!",
            "select string_agg(BegDat::date || ':' || coalesce(EndDat::date::text, '-'), ' ' order by BegDat) from Classification"
            " where Key_ID = 9101",
            "2025-01-01:2025-12-31 2026-01-01:-"},
        {from("'2025-06-01'"),
            "2|У данного объекта имеется классификация с датой начала действия равной или более поздней, чем указанная!", "", ""},
        {"massoperclassification(1, 2, 9000, 1, 9101, 0, null, null, null, null, null, " + kNoDoc + ", " + kNoDoc + ", 5, '')",
            "2|Категория не указана!", "", ""},
    });
}
