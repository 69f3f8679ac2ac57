// Id generators, giving numbers back, and system constants, in a database of the test's own.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <set>
#include <thread>
#include <vector>

using namespace ormel::test;

namespace {

// The text of a query's value goes through std::stoi, so a value that doesn't start with a number,
// or one above 2147483647, throws and ends the test instead of comparing as something else.
int IntValue(PGconn* c, const std::string& sql)
{
    return std::stoi(PgValue(c, sql));
}

// These tests build their own small register: the tables and generators of the demo schema that
// they name are dropped first, in the test's own copy of the database.
void Bare(PGconn* c)
{
    PgExec(c, R"(
        do $$
        declare r record;
        begin
          for r in select unnest(array['public.appart', 'cfg.sptype', 'public.sptype', 'public.arenda', 'public.larenda',
                                       'public.koef', 'public.lkoef', 'public.arsum', 'public.larsum', 'public.docs',
                                       'public.land', 'public.build', 'public.cards', 'public.urfiz', 'public.zona', 'public.tel', 'public.notes', 'design.userstorage',
                                       'public.spreestr', 'public.noidtable', 'public.textid', 'public.useroper']) as t
          loop
            execute format('drop table if exists %s cascade', r.t);
          end loop;
          for r in select sequencename from pg_sequences where schemaname = 'gen' loop
            execute format('drop sequence gen.%I', r.sequencename);
          end loop;
        end $$;)");
}

// The value the sequence will hand out next.
int NextOf(PGconn* c, const std::string& seq)
{
    // Reading the sequence's row doesn't advance it, as nextval would. A fresh sequence holds
    // last_value 1 with is_called false, so the answer is 1; after setval to 500 is_called is true
    // and the answer is 501. This holds for sequences that step by 1.
    return IntValue(c, "select case when is_called then last_value + 1 else last_value end from gen." + seq);
}

} // namespace

// Just four sequences exist here, so a name such as Land, which has no gen.land to fall back on,
// must reach the sequence of its shared id space or the call fails.
TEST(Generators, NamesMapToSequencesAndSharedIdSpaces)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    Bare(c.get());
    PgExec(
        c.get(), "create sequence gen.appart; create sequence gen.sptype; create sequence gen.koef; create sequence gen.arsum");
    const struct {
        const char* Name;
        const char* Sequence;
    } cases[] = {
        {"Appart", "appart"},
        {"design.Appart", "appart"},
        {"APPART", "appart"},
        {"SpDocGroup", "sptype"},
        {"SpCardsType", "sptype"},
        {"SpReestr", "sptype"},
        {"SpLArDogType", "sptype"},
        {"SpArDogType", "sptype"},
        {"SpUNPReestr", "sptype"},
        {"zkSpReestr", "sptype"},
        {"krSpReestr", "sptype"},
        {"SpCMCKind", "sptype"},
        {"design.SpReestr", "sptype"},
        {"LKoef", "koef"},
        {"Koef", "koef"},
        {"LArSum", "arsum"},
        {"ArSum", "arsum"},
        {"Land", "appart"},
        {"UrFiz", "appart"},
        {"Build", "appart"},
        {"Cards", "appart"},
    };
    for (const auto& k : cases) {
        // The expectation has to be read before the call, because the call itself advances the
        // sequence. Positions carry over from case to case: the three spellings of Appart take 1,
        // 2 and 3, and Land, UrFiz, Build and Cards go on with 4 to 7.
        const int expected = NextOf(c.get(), k.Sequence);
        EXPECT_EQ(IntValue(c.get(), std::string("select Gen.GetGenValue('") + k.Name + "')"), expected) << k.Name;
    }
    // the public name draws from the same sequence
    const int next = NextOf(c.get(), "appart");
    // Seven numbers of gen.appart are gone by now, so both sides are 8.
    EXPECT_EQ(IntValue(c.get(), "select GetGenValue('Appart')"), next);
}

TEST(Generators, UnknownOrMalformedNamesFailWithoutTouchingAnything)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    Bare(c.get());
    PgExec(c.get(), "create sequence gen.appart");
    // A try block is used instead of EXPECT_THROW because the message is checked too: it must
    // repeat the name that was asked for.
    try {
        PgExec(c.get(), "select gen.GetGenValue('NoSuchTable')");
        FAIL() << "an unknown generator gave a value";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchTable"), std::string::npos) << e.what();
    }
    // The name contains a double quote followed by a statement of its own. It must be refused as a
    // name, with no part of it run.
    EXPECT_THROW(PgExec(c.get(), "select gen.GetGenValue('appart\"; drop sequence gen.appart; --')"), std::runtime_error);
    EXPECT_THROW(PgExec(c.get(), "select gen.GetGenValue('pg_catalog.pg_class')"), std::runtime_error);
    // The first number is still 1, which shows both that the sequence survived and that none of
    // the refused calls used up a value.
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('appart')"), "1");
}

// Threads x PerThread values of gen.useroper taken at once from as many connections, each connection
// by ATake (which appends what one call gave); checks that each connection's values increase, that
// all are distinct and that no number is lost.
void TakeConcurrently(const std::function<void(PGconn*, std::vector<int>&)>& ATake, int ACallsPerThread, int APerCall)
{
    PgTestDatabase db;
    {
        PgConn c = db.Connect();
        Bare(c.get());
        PgExec(c.get(), "create sequence gen.useroper");
    }
    constexpr int Threads = 50;
    // With 20 calls of one value this is 20 per thread and 1000 in all; with 4 calls of 25 it is
    // 100 per thread and 5000 in all.
    const int PerThread = ACallsPerThread * APerCall;
    // Both vectors get their full size before any thread starts, and each thread writes only to
    // its own index, so no lock is needed.
    std::vector<std::vector<int>> got(Threads);
    std::vector<std::string> errors(Threads);
    // A starting gate: each thread connects first, then spins until all 50 are counted, so that
    // the calls really overlap instead of following the time each connection took to open.
    std::atomic<int> ready {0};
    std::vector<std::thread> pool;
    for (int t = 0; t < Threads; ++t) {
        // The index is captured by value because the loop goes on changing it; the rest is
        // captured by reference and outlives the threads, which are joined below.
        pool.emplace_back([&, t] {
            try {
                PgConn c = db.Connect();
                ++ready;
                while (ready.load() < Threads)
                    std::this_thread::yield();
                for (int i = 0; i < ACallsPerThread; ++i)
                    ATake(c.get(), got[t]);
            } catch (const std::exception& e) {
                errors[t] = e.what();
                // A thread that could not connect must still be counted, or the others would spin
                // forever. One that fails after the gate is counted twice, which does no harm: the
                // gate is already open and its test is for less than Threads.
                ++ready;
            }
        });
    }
    for (auto& th : pool)
        th.join();

    std::set<int> all;
    for (int t = 0; t < Threads; ++t) {
        // Errors are kept as text and reported here, after the join. A failed ASSERT returns from
        // this helper, so the set is never read when values are missing, and begin() below always
        // has an element.
        ASSERT_TRUE(errors[t].empty()) << errors[t];
        ASSERT_EQ(got[t].size(), size_t(PerThread));
        // is_sorted accepts equal neighbours and adjacent_find rules them out, so together they
        // demand a strict increase. Gaps are allowed, since other connections draw in between.
        EXPECT_TRUE(
            std::is_sorted(got[t].begin(), got[t].end()) && std::adjacent_find(got[t].begin(), got[t].end()) == got[t].end())
            << "values of one connection must increase";
        // The set merges duplicates, so a number handed out twice shows up as a size below the
        // total.
        all.insert(got[t].begin(), got[t].end());
    }
    // distinct, and no number lost: exactly 1 .. Threads x PerThread
    EXPECT_EQ(all.size(), size_t(Threads * PerThread));
    // The size, the smallest and the largest value together prove that the set is exactly 1 to the
    // total, with no holes.
    EXPECT_EQ(*all.begin(), 1);
    EXPECT_EQ(*all.rbegin(), Threads * PerThread);
    // a value taken after all others is above all of them
    PgConn c = db.Connect();
    EXPECT_EQ(IntValue(c.get(), "select Gen.GetGenValue('UserOper')"), Threads * PerThread + 1);
}

TEST(Generators, ConcurrentConnectionsGetDistinctIncreasingValues)
{
    TakeConcurrently(
        [](PGconn* c, std::vector<int>& got) { got.push_back(IntValue(c, "select Gen.GetGenValue('UserOper')")); }, 20, 1);
}

// A range taken in one call (a file's new rows) interleaves with other connections' ranges but keeps
// its own order and loses nothing.
TEST(Generators, RangesTakenInOneCallAreDistinctIncreasingAndLoseNothing)
{
    TakeConcurrently(
        [](PGconn* c, std::vector<int>& got) {
            // The call gives one row per value, and the rows are appended in the order they
            // arrive, so the order within a range is checked as well.
            PgResult r = PgExec(c, "select v from gen.GetGenValues('UserOper', 25) v");
            for (int i = 0; i < PQntuples(r.get()); ++i)
                got.push_back(std::stoi(PQgetvalue(r.get(), i, 0)));
        },
        4, 25);
}

TEST(Generators, SetGeneratorsBringsSequencesUpToTheirTables)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    Bare(c.get());
    PgExec(c.get(), R"(
        create table Appart (ID integer primary key);        create sequence gen.appart;
        insert into Appart values (5), (100);
        create table cfg.SpType (ID integer primary key);    create sequence gen.sptype;
        insert into cfg.SpType values (40);
        create table Arenda (ID integer primary key, Group_ID integer);  create sequence gen.arenda;
        insert into Arenda values (10, 77);
        create table Koef (ID integer primary key);          create sequence gen.koef;
        create table LKoef (ID integer primary key);
        insert into Koef values (3); insert into LKoef values (12);
        create table Docs (ID integer primary key);          create sequence gen.docs;
        create table Zona (ID integer primary key);          create sequence gen.zona;
        insert into Zona values (5), (100), (1500);
        insert into gen.generators values ('zona', 1000, 2000);
        create table Tel (ID integer primary key);           create sequence gen.tel;
        select setval('gen.tel', 500);
        create table Notes (ID text);                        create sequence gen.notes;
        create sequence gen.orphan;
    )");
    PgExec(c.get(), "select gen.SetGenerators('')");
    // The largest ID is 100, and 100 + 9 = 109.
    EXPECT_EQ(NextOf(c.get(), "appart"), 109); // largest id + 9
    EXPECT_EQ(NextOf(c.get(), "sptype"), 41); // a reference book: + 1
    // Group_ID 77 exceeds the ID 10 of the same row, so the result is 77 + 9 = 86 and not 19.
    EXPECT_EQ(NextOf(c.get(), "arenda"), 86); // the contract group counts
    // LKoef's 12 is above Koef's 3, hence 12 + 9 = 21.
    EXPECT_EQ(NextOf(c.get(), "koef"), 21); // Koef and LKoef together
    EXPECT_EQ(NextOf(c.get(), "docs"), 10); // an empty table counts as 1
    EXPECT_EQ(NextOf(c.get(), "zona"), 1509); // only ids within the generator's range
    // The table is empty and the sequence stood at 500, so the step of 9 is added to 500.
    EXPECT_EQ(NextOf(c.get(), "tel"), 509); // a generator past its table keeps going
    EXPECT_EQ(NextOf(c.get(), "notes"), 1); // no integer ID: left alone
    EXPECT_EQ(NextOf(c.get(), "orphan"), 1); // no table: left alone
    // the missing bounds were written into the sequence
    EXPECT_EQ(PgValue(c.get(),
                  "select min_value || '..' || max_value from pg_sequences where schemaname = 'gen' and sequencename = 'appart'"),
        "1..2147483647");

    // one table by its book name; a reference book already in step stays where it is
    PgExec(c.get(), "insert into cfg.SpType values (60); insert into Appart values (300)");
    // Only the sequence behind the named book moves: 60 + 1 = 61. Appart has also gained a row,
    // 300, but its generator stays at 109 because it was not named.
    PgExec(c.get(), "select gen.SetGenerators('SpDocGroup')");
    EXPECT_EQ(NextOf(c.get(), "sptype"), 61);
    EXPECT_EQ(NextOf(c.get(), "appart"), 109);
    // The largest ID is still 60 and the next number already 61, so repeating the call must not
    // skip a number.
    PgExec(c.get(), "select gen.SetGenerators('SpDocGroup')");
    EXPECT_EQ(NextOf(c.get(), "sptype"), 61);
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('SpReestr')"), "61");
}

TEST(Generators, DecrementGivesBackOnlyTheLastNumber)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    // This test keeps the template's sequences, as it needs the one that is already there. After
    // this setval the next number is 11.
    PgExec(c.get(), "select setval('gen.iskmeeting_mnum', 10)");
    // a number that is not the last one stays given
    PgExec(c.get(), "select DecrementGenValue('IskMeeting_MNum', 9)");
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('IskMeeting_MNum')"), "11");
    // the last one comes back and is handed out again
    PgExec(c.get(), "select DecrementGenValue('iskmeeting_mnum', 11)");
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('IskMeeting_MNum')"), "11");
    // With 1 as the last number given, the sequence has to return to its state before the first
    // call, so that 1 comes out again and not 2.
    PgExec(c.get(), "select setval('gen.iskmeeting_mnum', 1)");
    PgExec(c.get(), "select DecrementGenValue('IskMeeting_MNum', 1)");
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('IskMeeting_MNum')"), "1") << "the first number comes back too";
    // Giving back to an unknown generator is silently accepted, whereas GetGenValue raises an
    // error for one; an error here would fail the test.
    PgExec(c.get(), "select DecrementGenValue('Unknown', 1)");
}

TEST(Constants, TheBaseRowWinsOverTheCommonOneAndTheDefaultComesLast)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    // Rows already holding these names, in any letter case, are removed first so that only the
    // four below can answer.
    PgExec(c.get(), R"(
        delete from Const where lower(WorkName) in ('kazna_id', 'onlybase', 'common');
        insert into Const (ID, WorkName, Val, SpBase_ID) values
          (32101, 'Kazna_ID', '1', null), (32103, 'Kazna_ID', '3', 3),
          (32104, 'OnlyBase', '7', 7), (32105, 'Common', 'общее', 0);
    )");
    // Base 3 has its own Kazna_ID row and gets 3; base 5 has none and falls back to the row
    // without a base, 1. Common shows that base 0 counts as common too. OnlyBase belongs to base
    // 7, so base 5 gets the default and not another base's value.
    const struct {
        const char* Sql;
        const char* Expected;
    } cases[] = {
        {"GetConstForBase('Kazna_ID', '-1', 3)", "3"}, {"GetConstForBase('KAZNA_ID', '-1', 3)", "3"},
        {"GetConstForBase('Kazna_ID', '-1', 5)", "1"}, {"GetConstForBase('Common', '', 5)", "общее"},
        {"GetConstForBase('OnlyBase', 'нет', 5)", "нет"}, {"GetConstForBase('OnlyBase', 'нет', 7)", "7"},
        {"GetConstForBase('Missing', 'нет', 3)", "нет"}, {"GetConst('Kazna_ID', '-1')", "1"}, {"GetConst('common', '')", "общее"},
        {"GetConst('Missing', 'N')", "N"}, {"GetConst('ShowRegS', 'Y')", "N"}, // a demo row
    };
    for (const auto& k : cases)
        EXPECT_EQ(PgValue(c.get(), std::string("select ") + k.Sql), k.Expected) << k.Sql;
}

TEST(Generators, EveryTableWithAnIntegerIdGetsItsGenerator)
{
    PgTestDatabase db;
    auto c = db.Connect();
    // This must come before Bare, which drops the template's sequences.
    EXPECT_EQ(PgValue(c.get(), "select count(*) from pg_sequences where schemaname = 'gen' and sequencename = 'const'"), "1")
        << "the template's own tables have theirs";
    Bare(c.get());
    PgExec(c.get(), R"(
        create table Appart (ID integer primary key, Name varchar(256));
        create table design.UserStorage (ID integer primary key);
        create table SpReestr (ID smallint primary key);
        create table LKoef (ID integer primary key);
        create table NoIdTable (Key_ID integer);
        create table TextId (ID varchar(10));)");
    PgExec(c.get(), "select gen.CreateMissingGenerators()");
    // The filter names this test's tables and their possible sequences, since the call may create
    // others for the template's tables. SpReestr and LKoef must yield sptype and koef and no
    // sequence of their own; the tables without an integer ID yield none.
    EXPECT_EQ(PgValue(c.get(),
                  "select string_agg(sequencename, ',' order by sequencename) from pg_sequences where schemaname = 'gen' "
                  "and sequencename in ('appart', 'userstorage', 'sptype', 'koef', 'spreestr', 'lkoef', 'noidtable', 'textid')"),
        "appart,koef,sptype,userstorage");
    EXPECT_EQ(PgValue(c.get(), "select gen.CreateMissingGenerators()"), "0") << "a second run changes nothing";
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('Appart')"), "1");
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('design.UserStorage')"), "1");
    // Both names draw from gen.sptype, so the second value is one above the first: 1 = 2 - 1.
    EXPECT_EQ(PgValue(c.get(), "select gen.GetGenValue('SpReestr') = gen.GetGenValue('SpDocGroup') - 1"), "t");
    EXPECT_THROW(PgExec(c.get(), "select gen.GetGenValue('NoIdTable')"), std::runtime_error);
}

TEST(Generators, ObjectsAndSubjectsDrawFromOneIdSpace)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    std::set<int> ids;
    // insert().second is false for a value already in the set, so a repeat across any of the five
    // names fails. Appart and Land come twice to show that the sequence has moved on for them as
    // well.
    for (const char* name : {"Appart", "Land", "Build", "Cards", "UrFiz", "Appart", "Land"})
        EXPECT_TRUE(ids.insert(IntValue(c.get(), std::string("select gen.GetGenValue('") + name + "')")).second) << name;
    // the demo rows of every one of them lie below what the shared generator hands out next
    const int next = NextOf(c.get(), "appart");
    // The comparison is strict, because an ID equal to the next number would collide on the next
    // insert. An empty table counts as 0.
    for (const char* table : {"Appart", "Land", "Build", "Cards", "UrFiz"})
        EXPECT_LT(IntValue(c.get(), std::string("select coalesce(max(ID), 0) from ") + table), next) << table;
}

TEST(Generators, DemoRowsRespectTheSharedIdSpaces)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    const char* spaces[] = {
        "select id from Appart union all select id from Land union all select id from Build union all "
        "select id from Cards union all select id from UrFiz",
        "select id from Koef union all select id from LKoef",
        "select id from ArSum union all select id from LArSum",
    };
    // The inner query keeps each id that occurs more than once and the outer one counts them. The
    // parts are joined by union all because a plain union would drop the very duplicates being
    // looked for.
    for (const char* space : spaces)
        EXPECT_EQ(PgValue(c.get(),
                      std::string("select count(*) from (select id from (") + space + ") x group by id having count(*) > 1) d"),
            "0")
            << space;
}
