// Contract numbers: the plain type counters, the template of a category with its ordinal tags, freed
// ordinals before new ones, locks of other sessions, locks of ended sessions, and two sessions drawing
// at once.
#include "FixtureSuite.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace ormel::test;

namespace {

// Categories: 9001 prefix and through counter of width 5; 9002 width 4 over a counter at 123455;
// 9003 the signing-year counter; 9004 no ordinal tag; 9005 user name of width 3; 9006 a counter
// that a contract already holds ordinal 1 of; 9007 for the sessions drawing at once, 50 free holes.
constexpr const char* kFixture = R"(
    insert into SpDogTypeCategoryNum (ID, Name) values (9001, 'n1'), (9002, 'n2'), (9003, 'n3'), (9004, 'n4'),
      (9005, 'n5'), (9006, 'n6'), (9007, 'n7');
    insert into SpDogTypeCategory (ID, Name, NTemplate, SpDogTypeCategoryNum_ID) values
      (9001, 'c1', '[ПрефиксВидаДоговора]-[Н(5)]', 9001), (9002, 'c2', '[Н(4)]', 9002),
      (9003, 'c3', '[НГодДП(3)]/[ГодДатыПодписания]', 9003), (9004, 'c4', 'Д-[ГодДатыПодписания]', 9004),
      (9005, 'c5', '[ИмяПользователя(3)]-[Н]-[Чужой]', 9005), (9006, 'c6', '[Н]', 9006), (9007, 'c7', '[Н]', 9007);
    insert into SpDogTypeCategoryNC (ID, SpDogTypeCategoryNum_ID, NYear, DogDat, NCounter) values
      (9002, 9002, 0, null, 123455), (9006, 9006, 0, null, 0), (9007, 9007, 0, null, 50);
    insert into DogTypeCategoryNumHole (ID, SpDogTypeCategoryNumCounter_ID, SimpleNumber)
      select 90000 + n, 9007, n from generate_series(1, 50) n;
    insert into SpArDogType (ID, Name, Prefix, SpDogTypeCategory_ID, Val) values
      (901, 't1', ' А ', 9001, 7), (902, 't2', null, 9002, 0), (903, 't3', null, 9003, 0), (904, 't4', null, 9004, 0),
      (905, 't5', null, 9005, 0), (906, 't6', null, 9006, 0), (907, 't7', null, 9007, 0);
    insert into SpLArDogType (ID, Name, Val) values (908, 'l8', 40);
    insert into Arenda (ID, Main_ID, SpArDogType_ID, DeliveryDat, SpDogTypeCategoryNC_ID, SimpleNumber) values
      (9101, 9101, 901, null, null, null), (9102, 9102, 902, null, null, null),
      (9103, 9103, 903, '2019-05-06', null, null), (9104, 9104, 903, null, null, null),
      (9105, 9105, 904, '2020-01-01', null, null), (9106, 9106, 905, null, null, null),
      (9107, 9107, 906, null, 9006, 1), (9108, 9108, 906, null, null, null), (9109, 9109, 907, null, null, null);
    insert into AdmUsers (ID, Name, FullName, IsUser, IsGrandAdmin) values (950, ' Петров ', 'Петров П. П.', 'Y', 'N');
)";

class ContractNumbering : public FixtureSuite {
protected:
    // a copy of its own for each test: the tests draw from shared counters and check the locks and
    // holes left, which other sessions must see, so one rolled-back transaction cannot hold them
    void SetUp() override { Open(kFixture); }
    void TearDown() override { TearDownTestSuite(); }
    static std::string DrawSql(int ADog)
    {
        return "select coalesce(v_resultnumber, '-') || '|' || coalesce(v_resultsimplenumber::text, '-') || '|'"
               " || v_resultcode || '|' || v_errorstr from GetDogTypeCategoryNumber("
            + std::to_string(ADog) + ", 950, null, null, null, null, null, null)";
    }
    static std::string Draw(int ADog) { return V(DrawSql(ADog)); }
    static std::string Locks(const std::string& ACounter)
    {
        return V("select coalesce(string_agg(replace(Object, 'DogTypeCategorySimpleNumber-', ''), ' ' order by ID), '')"
                 " from ObjectLock where Object like 'DogTypeCategorySimpleNumber-"
            + ACounter + "-%'");
    }
    static std::string CounterOf(int ANum)
    {
        return V("select ID from SpDogTypeCategoryNC where SpDogTypeCategoryNum_ID = " + std::to_string(ANum));
    }
};

} // namespace

TEST_F(ContractNumbering, TemplatesGiveTheirNumbersOrTheirRefusals)
{
    const std::vector<std::pair<int, std::string>> draws = {
        {9101, "А-00001|1|0|"},
        {9101, "А-00002|2|0|"},
        {9102, "3456|123456|0|"},
        {9103, "001/2019|1|0|"},
        {9104, "-|-|-1|Не указана дата подписания договора!"},
        {9105, "-|-|-1|В шаблоне номера не указан тэг порядкового номера!"},
        {9106, "Пет-1-[Чужой]|1|0|"},
        {9999, "-|-|-1|Не определена категория вида договора!"},
    };
    for (const auto& [dog, expected] : draws)
        EXPECT_EQ(Draw(dog), expected) << dog;
    // the signing year's counter was made for 2019, the through counter for the others
    EXPECT_EQ(
        V("select NYear || ':' || NCounter || ':' || CanModify from SpDogTypeCategoryNC where SpDogTypeCategoryNum_ID = 9003"),
        "2019:1:N");
    EXPECT_EQ(V("select count(*) from SpDogTypeCategoryNC where SpDogTypeCategoryNum_ID = 9001"), "1");
    // each ordinal handed out is a hole under this session's lock until it is saved
    const std::string nc = CounterOf(9001);
    EXPECT_EQ(Locks(nc), nc + "-1 " + nc + "-2");
    EXPECT_EQ(V("select string_agg(SimpleNumber || ':' || User_ID, ',' order by SimpleNumber) from DogTypeCategoryNumHole"
                " where SpDogTypeCategoryNumCounter_ID = "
                  + nc),
        "1:950,2:950");
}

TEST_F(ContractNumbering, FreedOrdinalsComeFirstUnlessAnotherSessionHoldsThem)
{
    const std::string first = Draw(9102);
    ASSERT_EQ(first.substr(first.size() - 3), "|0|") << first;
    const std::string ord = first.substr(first.find('|') + 1, first.find('|', first.find('|') + 1) - first.find('|') - 1);
    // cancelled: the lock goes, the hole stays, and the same ordinal comes back
    PgExec(Conn->get(), "select RemoveDogTypeCategoryNumLock(9002, " + ord + ", 0)");
    EXPECT_EQ(Locks("9002").find("9002-" + ord), std::string::npos);
    EXPECT_EQ(Draw(9102), first);

    // held by another session it is skipped; when that session ends its lock is purged
    PgExec(Conn->get(), "select RemoveDogTypeCategoryNumLock(9002, " + ord + ", 0)");
    {
        PgConn other = Db->Connect();
        EXPECT_EQ(PgValue(other.get(), DrawSql(9102)), first);
        const std::string next = Draw(9102);
        EXPECT_NE(next, first);
        PgExec(Conn->get(), "select RemoveDogTypeCategoryNumLock(9002, " + std::to_string(std::stoi(ord) + 1) + ", 1)");
        const std::string pid = PgValue(other.get(), "select pg_backend_pid()");
        other.reset();
        for (int i = 0; i < 100 && V("select count(*) from pg_stat_activity where pid = " + pid) != "0"; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(Draw(9102), first);

    // saved with the hole deleted, the ordinal is gone for good
    PgExec(Conn->get(), "select RemoveDogTypeCategoryNumLock(9002, " + ord + ", 1)");
    EXPECT_EQ(
        V("select count(*) from DogTypeCategoryNumHole where SpDogTypeCategoryNumCounter_ID = 9002 and SimpleNumber = " + ord),
        "0");
}

TEST_F(ContractNumbering, AnOrdinalAContractHoldsIsRefusedAndLosesItsLock)
{
    // the counter stands behind a contract that holds its ordinal 1
    EXPECT_EQ(Draw(9108), "-|-|-1|Порядковый номер (1) уже используется!");
    EXPECT_EQ(Locks("9006"), "");
    // the next request purges the hole of the held ordinal and moves on
    EXPECT_EQ(Draw(9108), "2|2|0|");
}

TEST_F(ContractNumbering, TwoSessionsDrawingAtOnceNeverShareAnOrdinal)
{
    constexpr int kEach = 200;
    std::vector<std::string> got[2];
    std::string errors[2];
    std::atomic<int> done {0};
    std::vector<std::thread> threads;
    for (int s = 0; s < 2; ++s)
        threads.emplace_back([&, s] {
            try {
                PgConn c = Db->Connect();
                for (int i = 0; i < kEach; ++i)
                    got[s].push_back(PgValue(c.get(), DrawSql(9109)));
                // both sessions stay until both are done: the locks of an ended one are freed
                ++done;
                while (done.load() < 2)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            } catch (const std::exception& e) {
                errors[s] = e.what();
                ++done;
            }
        });
    for (std::thread& t : threads)
        t.join();
    ASSERT_EQ(errors[0], "");
    ASSERT_EQ(errors[1], "");
    std::set<std::string> all;
    for (const auto& list : got)
        for (const std::string& r : list) {
            EXPECT_EQ(r.substr(r.size() - 3), "|0|") << r;
            all.insert(r);
        }
    // the 50 free holes first, then the counter: 1 to 400, each once
    EXPECT_EQ(all.size(), 2u * kEach);
    EXPECT_EQ(V("select NCounter from SpDogTypeCategoryNC where ID = 9007"), std::to_string(2 * kEach));
}

TEST_F(ContractNumbering, PlainTypeCountersMoveOnlyAsAsked)
{
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"select v_value from GetGenArendaValue(901, 0)", "8"},
        {"select DecrementArendaValue(901, 7)", "<null>"}, // no longer the last: kept
        {"select Val from SpArDogType where ID = 901", "8"},
        {"select DecrementArendaValue(901, 8)", "<null>"},
        {"select Val from SpArDogType where ID = 901", "7"},
        {"select SetMaxLArValue(908, 50)", "<null>"},
        {"select Val from SpLArDogType where ID = 908", "50"},
        {"select SetMaxLArValue(908, 30)", "<null>"},
        {"select Val from SpLArDogType where ID = 908", "50"},
        {"select v_value from GetGenLArValue(908, 0)", "51"},
    };
    for (const auto& [sql, expected] : steps)
        EXPECT_EQ(V(sql), expected) << sql;
}

// The recount sets each kind's counter to its largest plain number, up or down, so the next number
// follows it; numbers built from a template, or too long for a counter, leave the counter alone.
TEST_F(ContractNumbering, RecountingTheCountersFollowsTheLargestPlainNumberOfEachKind)
{
    V("update Arenda set DogNum = case ID when 9101 then '12' when 9102 then '0120' when 9103 then '7/2019' "
      "when 9104 then '99999999999' when 9107 then '5' when 9108 then '3' end where ID between 9101 and 9108; "
      "update SpArDogType set Val = 50 where ID = 906; "
      "insert into LArenda (ID, Main_ID, SpLArDogType_ID, DogNum) values (9201, 9201, 908, '64'), (9202, 9202, 908, 'З-70'); "
      "select 1");
    EXPECT_EQ(V("select newmaxdognumarenda()"), "<null>");
    EXPECT_EQ(V("select string_agg(ID || '=' || coalesce(Val::text, '-'), ' ' order by ID) from SpArDogType "
                "where ID between 901 and 907"),
        "901=12 902=120 903=0 904=0 905=0 906=5 907=0");
    EXPECT_EQ(V("select newmaxdognumlarenda()"), "<null>");
    EXPECT_EQ(V("select Val from SpLArDogType where ID = 908"), "64");
    EXPECT_EQ(V("select v_value from GetGenArendaValue(901, 0)"), "13") << "the next number follows the largest";
}
