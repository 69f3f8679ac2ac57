// Register numbers: the template, drawing with freed numbers and reservations of other sessions,
// and the mass-operation step that records the number, closes the current one and derives the card
// number.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <barrier>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Categories: 9001 "[#][КЛит]-[Н(5)]" letter К, counter at 41; 9002 "[Н(2)]" at 456; 9003 both [Н]
// and [Н*]; 9004 "[#][Н]" and 9005 "[Н]" sharing a counter at 45678900. Premises 9101..9104 and
// subject 9105 in their registers; 9106 in a register without a category.
constexpr const char* kFixture = R"(
    insert into SpReestrCategoryNum (ID, Name, NCounter) values (9001, 'c1', 41), (9002, 'c2', 456), (9003, 'c3', 45678900),
      (9004, 'c4', 41);
    insert into SpReestrCategory (ID, Name, Litera, NTemplate, SpReestrCategoryNum_ID) values
      (9001, 'k1', 'К', '[#][КЛит]-[Н(5)]', 9001), (9002, 'k2', 'Л', '[Н(2)]', 9002), (9003, 'k3', 'М', '[Н][Н*]', 9001),
      (9004, 'k4', 'М', '[#][Н]', 9003), (9005, 'k5', 'М', '[Н]', 9003), (9007, 'k7', 'Т', '[РЛит]-[Н(6)][#]', 9004);
    insert into SpReestr (ID, Name, SpReestrCategory_ID) values
      (9001, 'r1', 9001), (9002, 'r2', 9002), (9003, 'r3', 9003), (9004, 'r4', 9004), (9005, 'r5', 9005), (9006, 'r6', null);
    insert into SpReestr (ID, Name, Litera, SpReestrCategory_ID) values (9008, 'r8', 'Б', 9007);
    insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name, NKar) values
      (9101, 9101, 2, 9001, 1, 'a', 'a', null), (9102, 9102, 2, 9002, 1, 'b', 'b', null),
      (9103, 9103, 2, 9003, 1, 'c', 'c', null), (9104, 9104, 2, 9004, 1, 'd', 'd', null),
      (9106, 9106, 2, 9006, 1, 'f', 'f', null), (9109, 9109, 2, 9008, 1, 'i', 'i', null);
    insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, NKar) values
      (9105, 9105, 'e', 'e', 2, 9005, 1, '');
    insert into AdmUsers (ID, Name, IsUser, IsGrandAdmin) values (950, 'u950', 'Y', 'N');
    insert into MassOper (ID, SpMassOper_ID, User_ID) values (9000, 2, 1);
)";

// Draw and Step each press a whole result row into one text with bars between the fields, so a
// single comparison covers number, code and message together.
class RegisterNumbers : public FixtureSuite {
protected:
    // a copy of its own for each test: the tests draw from shared counters and check the locks and
    // holes left, which other sessions must see, so one rolled-back transaction cannot hold them
    void SetUp() override { Open(kFixture); }
    // Closes what SetUp opened for this test. gtest calls the suite's teardown once more after the
    // last test, so it has to bear being called again with nothing open.
    void TearDown() override { TearDownTestSuite(); }
    // object, temporary -> number|sequence number|code|error
    static std::string Draw(const std::string& args)
    {
        // Joining with || gives null as soon as one part is null, so the number and the ordinal
        // are replaced by '-' when there is none; otherwise a refusal would lose its code and
        // message.
        return V("select coalesce(v_resultnumber, '-') || '|' || coalesce(v_resultsimplenumber::text, '-') || '|'"
                 " || v_resultcode || '|' || v_errorstr from GetReestrCategoryNumber("
            + args + ", 1, null, null, null, null, null, null)");
    }
    // user, object, DReestr, BegDat, AllowCloseCurNum, document number -> status|text
    static std::string Step(const std::string& args, const std::string& ndoc = "null")
    {
        // The function takes its fixed arguments between the user and the object, so args is split
        // at its first comma: "1, 9104, null" becomes "1, 2, 9000, 1, 9104, null". ndoc is pasted
        // in as SQL, so a document number must bring its own quotes.
        return V("select v_spoperstatus_id || '|' || v_resstr from massopergetreestrnumber(" + args.substr(0, args.find(','))
            + ", 2, 9000, 1, " + args.substr(args.find(',') + 1) + ", " + ndoc
            + ", null, null, null, null, null, null, null, null, null, null, null, null, null, 5, 'x')");
    }
};

} // namespace

TEST_F(RegisterNumbers, TemplatesHolesAndReservations)
{
    // The order counts, as each draw moves a counter. Category 9001 goes from 41 to 42 and 43, and
    // [#] gives П for a permanent and В for a temporary number. [Н(5)] pads 42 to 00042, while
    // [Н(2)] keeps only the last two digits of 457, though the ordinal returned is still 457.
    const std::vector<std::pair<std::string, std::string>> draws = {
        {"9101, 0", "ПК-00042|42|0|"},
        {"9101, 1", "ВК-00043|43|0|"},
        {"9102, 0", "57|457|0|"},
        {"9103, 0", "-|-|-1|Недопустимо одновременное использование тэгов [Н] и [Н*]!"},
        {"9106, 0", "-|-|-1|Не определена категория реестра!"},
        {"9109, 1", "Б-000042В|42|0|"},
    };
    // The two refused draws must leave nothing behind: the locks listed next are those of the four
    // successful ones.
    for (const auto& [args, expected] : draws)
        EXPECT_EQ(Draw(args), expected) << args;
    // each drawn number is reserved for this session and kept as a hole until it is used
    EXPECT_EQ(V("select string_agg(l.Object || ':' || (l.Session_ID = GetSessionID()), ' ' order by l.Object)"
                " from ObjectLock l where l.Object like 'ReestrCategorySimpleNumber-900%'"),
        "ReestrCategorySimpleNumber-9001-42:true ReestrCategorySimpleNumber-9001-43:true"
        " ReestrCategorySimpleNumber-9002-457:true ReestrCategorySimpleNumber-9004-42:true");
    // The temporary number's ordinal, 43, comes from the same counter and is kept as a hole just
    // like the permanent one's.
    EXPECT_EQ(V("select string_agg(SimpleNumber::text, ',' order by SimpleNumber) from ReestrCategoryNumHole"
                " where SpReestrCategoryNum_ID = 9001"),
        "42,43");

    // a freed number comes first, unless another live session holds it; a used one is cleared away;
    // the reservation of a session that has ended goes at the next request
    PgConn other = Db->Connect();
    // Run on the other connection, so GetSessionID() names that session as the holder of 5. The
    // holders of 8 and 9 match no live session.
    PgExec(other.get(),
        "insert into ObjectLock (ID, Object, Session_ID) values"
        " (9901, 'ReestrCategorySimpleNumber-9001-5', GetSessionID()),"
        " (9902, 'ReestrCategorySimpleNumber-9001-8', 'local 2020-01-01 00:00:00.000000 7'),"
        // an ended session that started within the same microsecond as a live one
        " (9903, 'ReestrCategorySimpleNumber-9001-9', (select core.SessionIdOf(a.client_addr, a.backend_start, 0)"
        " from pg_stat_activity a where a.pid = pg_backend_pid()))");
    // The last argument decides about the hole: 42 is released and stays on offer, 43 is released
    // and its hole deleted. With the rows added here the holes are 3, 5, 7 and 42, of which 3 is
    // used by a register number and 5 is held by the other session, so 7 is the lowest one free.
    PgExec(Conn->get(),
        "select RemoveReestrCategoryNumLock(9001, 42, 0), RemoveReestrCategoryNumLock(9001, 43, 1);"
        " insert into ReestrCategoryNumHole (ID, SpReestrCategoryNum_ID, SimpleNumber) values"
        " (9901, 9001, 5), (9902, 9001, 7), (9903, 9001, 3);"
        " insert into NReestr (ID, Key_ID, NReestr, DReestr, SimpleNumber, SpReestrCategoryNum_ID)"
        " values (9901, 9103, 'x', '2020-01-01', 3, 9001)");
    EXPECT_EQ(Draw("9101, 0"), "ПК-00007|7|0|");
    // The same draw cleared the reservations of 8 and 9, whose sessions are not live, and left the
    // one on 5.
    EXPECT_EQ(V("select string_agg(Object, ' ' order by Object) from ObjectLock where ID in (9901, 9902, 9903)"),
        "ReestrCategorySimpleNumber-9001-5");
    // Asked while the connection still works; after the termination it could no longer answer.
    const std::string otherPid = PgValue(other.get(), "select pg_backend_pid()");
    PgExec(Conn->get(), "select pg_terminate_backend(" + otherPid + ")");
    // pg_terminate_backend only sends the signal, so wait until the backend has left
    // pg_stat_activity, at most 100 times 0.05 s, about five seconds. That view keeps its snapshot
    // within a transaction, so the polling relies on each query running in its own.
    for (int i = 0; i < 100 && V("select count(*) from pg_stat_activity where pid = " + otherPid) != "0"; ++i)
        PgExec(Conn->get(), "select pg_sleep(0.05)");
    // With its holder gone, 5 is the lowest free hole.
    EXPECT_EQ(Draw("9101, 0"), "ПК-00005|5|0|");
    // 5 and 7 are still holes but reserved by this very session, and its own reservations are
    // passed over too. That leaves 42; the counter, at 43, is not touched.
    EXPECT_EQ(Draw("9101, 0"), "ПК-00042|42|0|");
    EXPECT_EQ(V("select count(*) from ReestrCategoryNumHole where SpReestrCategoryNum_ID = 9001 and SimpleNumber = 3"), "0");

    // a number some register number already has is refused
    PgExec(Conn->get(),
        "insert into NReestr (ID, Key_ID, NReestr, DReestr, SimpleNumber, SpReestrCategoryNum_ID)"
        " values (9902, 9103, 'y', '2020-01-01', 458, 9002)");
    // 457 is still reserved from the first draw, so the counter moves on to 458, which the row
    // just added has. The ordinal is returned with the refusal, the number is not.
    EXPECT_EQ(Draw("9102, 0"), "-|458|-1|Порядковый номер (458) уже используется!");
    EXPECT_EQ(V("select count(*) from ObjectLock where Object = 'ReestrCategorySimpleNumber-9002-458'"), "0");

    // per balance holder: its register number and its counter of objects on the balance, advanced
    PgExec(Conn->get(),
        "insert into SpReestrCategory (ID, Name, NTemplate) values"
        " (9006, 'k6', '[РНБалансодержателя]/[ИНОБалансодержателя(3)]');"
        " insert into SpReestr (ID, Name, SpReestrCategory_ID) values (9007, 'r7', 9006);"
        " insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name)"
        " values (9108, 9108, 2, 9007, 1, 'h', 'h')");
    // Both tags of this template need a balance holder, and 9108 has no owner row yet.
    EXPECT_EQ(Draw("9108, 0"), "-|-|-1|Не определен балансодержатель!");
    PgExec(Conn->get(),
        "insert into UrFiz (ID, Main_ID, FullName, Name, SpState_ID, BalObjINCounter)"
        " values (9107, 9107, 'g', 'g', 2, 9);"
        " insert into NReestr (ID, Key_ID, NReestr, DReestr, BegDat) values (9903, 9107, 'R-5', '2020-01-01', '2020-01-01');"
        " insert into Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, IsDel)"
        " values (9901, 9108, 9107, 1, '2020-01-01', 'N')");
    // R-5 is the holder's own register number; its object counter goes from 9 to 10 and is padded
    // to three digits, giving 010. This category names no shared counter.
    EXPECT_EQ(Draw("9108, 0"), "R-5/010|10|0|");
    EXPECT_EQ(V("select BalObjINCounter from UrFiz where ID = 9107"), "10");
}

TEST_F(RegisterNumbers, TheStepRecordsClosesAndDerivesTheCardNumber)
{
    // The demo's setting is still off here, so this must run before the update below.
    EXPECT_EQ(Step("1, 9104, null, 0, '2026-01-01', '2026-01-01', 'N'"),
        "2|Механизм автоматического формирования реестрового номера объектов ОТКЛЮЧЕН!");
    // The first setting allows the step to make numbers, the second has the new number copied to
    // the object's card number. An update adds no rows, so both constants must exist in the loaded
    // data.
    PgExec(Conn->get(), "update Const set Val = 'Y' where WorkName in ('AutoCreateNReestr', 'CopyNReestrToNKar')");
    // The steps build on each other. The fourth gives 9104 its number and the fifth takes the next
    // ordinal of the counter that both categories share. The last three then meet 9104's current
    // number: not allowed to close it, no start date, and a start equal to the current one's. They
    // use up no ordinal, as the next success gets 45678903.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"1, 99999999, null, 0, '2026-01-01', '2026-01-01', 'N'", "2|Объект с кодом \"99999999\" не найден!"},
        {"950, 9104, null, 0, '2026-01-01', '2026-01-01', 'N'", "2|Отсутствует право на изменение реестрового номера!"},
        {"1, 9104, null, 0, null, '2026-01-01', 'N'", "2|Дата номера не указана!"},
        {"1, 9104, null, 0, '2026-01-01', '2026-01-01', 'N'", "0|Операция выполнена! № П45678901"},
        {"1, 9105, null, 0, '2026-01-01', '2026-01-01', 'N'", "0|Операция выполнена! № 45678902"},
        {"1, 9104, null, 0, '2026-01-01', '2026-03-01', 'N'", "2|Имеется действующий реестровый номер!"},
        {"1, 9104, null, 0, '2026-01-01', null, 'Y'",
            "2|Дата начала действия не указана! У объекта имеется реестровый номер. Для избежания пересечения периодов"
            " действия номеров, необходимо указать дату начала действия нового номера."},
        {"1, 9104, null, 0, '2026-01-01', '2026-01-01', 'Y'",
            "2|Имеется реестровый номер, дата начала действия которого больше (либо равна) указанной даты начала!"},
    };
    for (const auto& [args, expected] : steps) {
        // Taken before the step, so the check below can tell that the step, refused or not, added
        // exactly one protocol row.
        const std::string before = V("select count(*) from MassOperProtocol where MassOper_ID = 9000");
        EXPECT_EQ(Step(args), expected) << args;
        // The newest protocol row must carry the kind 2 for a success or 1 for a refusal, followed
        // by the text the step returned. substr(2) drops the one-digit status and its bar.
        EXPECT_EQ(V("select count(*) - " + before
                      + " || '|' || (select SpMassOperProtocol_ID || Prim from MassOperProtocol"
                        " where ID = (select max(ID) from MassOperProtocol)) from MassOperProtocol where MassOper_ID = 9000"),
            "1|" + std::string(expected[0] == '0' ? "2" : "1") + expected.substr(2))
            << args;
    }
    // The card number is made from the digits alone, without the П. Premises get three single
    // digits before the rest, 4.5.6.78901, a subject two, 4.5.678902. One card number was null
    // before and the other empty, and both were filled.
    EXPECT_EQ(V("select NKar from Appart where ID = 9104") + " " + V("select NKar from UrFiz where ID = 9105"),
        "4.5.6.78901 4.5.678902");

    // closing the current number the day before the new one starts, with its document
    EXPECT_EQ(Step("1, 9104, null, 0, '2026-02-01', '2026-03-01', 'Y'", "'D-1'"), "0|Операция выполнена! № П45678903");
    // The old number ends on 2026-02-28, the day before the new start of 2026-03-01; the number's
    // own date, 2026-02-01, plays no part in that. The left join keeps the old number, which has
    // no document, in the list.
    EXPECT_EQ(V("select string_agg(n.NReestr || ':' || n.BegDat::date || ':' || coalesce(n.EndDat::date::text, '-') || ':'"
                " || coalesce(d.NDoc, '-'), ' ' order by n.ID) from NReestr n left join Docs d on d.ID = n.Docs_ID"
                " where n.Key_ID = 9104"),
        "П45678901:2026-01-01:2026-02-28:- П45678903:2026-03-01:-:D-1");
    // A card number already present is not overwritten by the second number.
    EXPECT_EQ(V("select NKar from Appart where ID = 9104"), "4.5.6.78901");
    // One entry for each of the two steps that succeeded on 9104; the refused ones wrote none.
    EXPECT_EQ(V("select count(*) from UserOper where Key_ID = 9104 and Oper_ID = 400"), "2");
    // Recording a number uses up both its reservation and its hole, unlike a mere draw.
    EXPECT_EQ(V("select count(*) from ObjectLock where Object like 'ReestrCategorySimpleNumber-9003-%'"), "0");
    EXPECT_EQ(V("select count(*) from ReestrCategoryNumHole where SpReestrCategoryNum_ID = 9003"), "0");

    // an error while recording leaves status 2 and no text, no number, the drawn number free again
    PgExec(Conn->get(), R"(
        create function pg_temp.fail() returns trigger language plpgsql as $$ begin raise exception 'forced'; end $$;
        create trigger fail_nreestr before insert on NReestr for each row execute function pg_temp.fail();)");
    // The trigger raises an error at the insert into NReestr, after the number has been drawn. The
    // bar with nothing behind it shows an empty text, as a null would have made the whole value
    // null.
    EXPECT_EQ(Step("1, 9104, null, 0, '2026-04-01', '2026-04-01', 'Y'", "'D-2'"), "2|");
    // Still two numbers with one closed: the end date meant for П45678903 was undone together with
    // the failed insert.
    EXPECT_EQ(V("select count(*) || '|' || count(EndDat) from NReestr where Key_ID = 9104"), "2|1");
    EXPECT_EQ(V("select count(*) from Docs where NDoc = 'D-2'"), "0");
    EXPECT_EQ(V("select count(*) from ObjectLock where Object like 'ReestrCategorySimpleNumber-9003-%'"), "0");
    // The drawing itself is not undone. The counter has passed 45678904, so the hole is what keeps
    // that ordinal on offer for a later draw.
    EXPECT_EQ(V("select string_agg(SimpleNumber::text, ',') from ReestrCategoryNumHole where SpReestrCategoryNum_ID = 9003"),
        "45678904");
}

// Names, values and kinds belong together by position. 'pad' fills with zeros on the left and
// keeps the last digits, so 123456 in four places gives 3456; 'cut' keeps the first characters,
// counted as letters and not bytes; an empty kind ignores what stands in the brackets. A tag
// without a name in the list, or with a null value, stays in the text as written.
TEST_F(RegisterNumbers, TheTemplateFillerReplacesTheTagsItIsGiven)
{
    // template | names | values | kinds -> number
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'[РЛит]-[Н(6)][#]', array['РЛит', 'Н', '#'], array['Б', '42', 'В'], array['', 'pad', '']", "Б-000042В"},
        {"'[Н(4)]', array['Н'], array['123456'], array['pad']", "3456"},
        {"'[Н]/[Н]-[Н(3)]', array['Н'], array['7'], array['pad']", "7/7-007"},
        {"'[ИмяПользователя(3)] [ИмяПользователя]', array['ИмяПользователя'], array['Иванов'], array['cut']", "Ива Иванов"},
        {"'[X]-[Н]-[Н*]', array['Н', 'Н*'], array['7', null], array['pad', 'pad']", "[X]-7-[Н*]"},
        {"'[ДатаДоговора(x)]', array['ДатаДоговора'], array['311219'], array['']", "311219"},
    };
    for (const auto& [args, expected] : cases)
        EXPECT_EQ(V("select core.FillNumberTemplate(" + args + ")"), expected) << args;
}

TEST_F(RegisterNumbers, TwoSessionsAtOnceNeverShareAnOrdinal)
{
    // The counter stands at 30 and the ordinals 1 to 30 are all holes, so sixty draws should take
    // the thirty holes and then 31 to 60 from the counter. The number of holes, the counter's
    // start and kRounds have to stay equal.
    PgExec(Conn->get(), R"(
        insert into SpReestrCategoryNum (ID, Name, NCounter) values (9005, 'c5', 30);
        insert into SpReestrCategory (ID, Name, NTemplate, SpReestrCategoryNum_ID) values (9008, 'k8', '[Н]', 9005);
        insert into SpReestr (ID, Name, SpReestrCategory_ID) values (9009, 'r9', 9008);
        insert into Appart (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, FullName, Name)
          values (9110, 9110, 2, 9009, 1, 'j', 'j');
        insert into ReestrCategoryNumHole (ID, SpReestrCategoryNum_ID, SimpleNumber)
          select 9950 + n, 9005, n from generate_series(1, 30) n;)");
    // both sessions live until both are done: an ended session's reservations are free again; in every
    // round both ask at the same moment, first among the holes, then from the counter
    constexpr int kRounds = 30;
    // One list per thread, so the threads need no lock between them; the lists are read only after
    // both have been joined.
    std::vector<std::string> drawn[2];
    // A libpq connection must not be used by two threads at once, so each has its own. Both are
    // declared outside the threads and stay open after a thread has finished, which keeps its
    // reservations alive.
    PgConn conns[2] = {Db->Connect(), Db->Connect()};
    std::barrier together(2);
    std::vector<std::thread> sessions;
    // The list and the connection are bound when the thread is made, as s changes while the thread
    // is already running.
    for (int s = 0; s < 2; ++s)
        sessions.emplace_back([&together, &mine = drawn[s], c = conns[s].get()] {
            for (int i = 0; i < kRounds; ++i) {
                // Releases both threads together in every round, so that their requests overlap
                // instead of one session running ahead.
                together.arrive_and_wait();
                mine.push_back(PgValue(
                    c, "select v_resultnumber from GetReestrCategoryNumber(9110, 0, 1, null, null, null, null, null, null)"));
            }
        });
    for (std::thread& t : sessions)
        t.join();
    // The set drops duplicates, so fewer than 60 entries would mean that both sessions got the
    // same ordinal.
    std::set<std::string> all(drawn[0].begin(), drawn[0].end());
    all.insert(drawn[1].begin(), drawn[1].end());
    EXPECT_EQ(all.size(), 2u * kRounds);
    // The set sorts as text, where "1" comes before "10" and "2", so this shows that the lowest
    // hole was handed out.
    EXPECT_EQ(*all.begin(), "1");
    // 60 means the counter moved exactly 30 times: no hole was left out and no ordinal skipped.
    EXPECT_EQ(V("select NCounter from SpReestrCategoryNum where ID = 9005"), std::to_string(2 * kRounds));
}

TEST_F(RegisterNumbers, ReleasingANumberWithItsHoleFreesItForGood)
{
    PgExec(Conn->get(), R"(
        insert into SpReestrCategoryNum (ID, Name, NCounter) values (9006, 'c6', 41);
        insert into SpReestrCategory (ID, Name, Litera, NTemplate, SpReestrCategoryNum_ID)
          values (9009, 'k9', 'X', '[КЛит]-[Н(6)]', 9006);
        insert into SpReestr (ID, Name, SpReestrCategory_ID) values (9010, 'r10', 9009);
        insert into Land (ID, Main_ID, SpState_ID, SpReestr_ID, SpBase_ID, KNum) values (9111, 9111, 2, 9010, 1, '9');)");
    // Gives "reservations|holes" for one ordinal. V asks on the fixture's connection, so only this
    // session's reservations count, while the holes are counted whoever made them.
    const auto lockAndHole = [](int ANumber) {
        return V("select (select count(*) from ObjectLock where Session_ID = GetSessionID() and Object = "
                 "'ReestrCategorySimpleNumber-9006-"
            + std::to_string(ANumber)
            + "') || '|' || (select count(*) from ReestrCategoryNumHole"
              " where SpReestrCategoryNum_ID = 9006 and SimpleNumber = "
            + std::to_string(ANumber) + ")");
    };
    EXPECT_EQ(Draw("9111, 0"), "X-000042|42|0|");
    EXPECT_EQ(lockAndHole(42), "1|1");
    // given up without the hole: the number is offered again; with it: the counter goes on
    PgExec(Conn->get(), "select RemoveReestrCategoryNumLock(9006, 42, 0)");
    EXPECT_EQ(lockAndHole(42), "0|1");
    // Offered from its hole, so the counter stays at 42, and reserved anew by this draw.
    EXPECT_EQ(Draw("9111, 0"), "X-000042|42|0|");
    PgExec(Conn->get(), "select RemoveReestrCategoryNumLock(9006, 42, 1)");
    EXPECT_EQ(lockAndHole(42), "0|0");
    // The hole is gone and the counter does not go back, so 42 will not be offered again and 43
    // follows.
    EXPECT_EQ(Draw("9111, 0"), "X-000043|43|0|");
    // another session cannot release this session's reservation
    PgConn other = Db->Connect();
    // The reservation is matched with the calling session, the hole only by counter and ordinal,
    // so this call removes the one and not the other.
    PgExec(other.get(), "select RemoveReestrCategoryNumLock(9006, 43, 1)");
    EXPECT_EQ(lockAndHole(43), "1|0") << "the hole went, the reservation stays with its session";
}
