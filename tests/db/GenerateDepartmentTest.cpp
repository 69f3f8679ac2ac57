// The generated department: its sizes (premises, plots, subjects, contracts), the keys between its rows, its accruals, payments
// and penalties, the generators past its ids, and the same rows again from the same seed.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

std::string Generated(PGconn* c, const std::string& ACall)
{
    PgExec(c, ACall);
    // everything generated, as one digest
    return PgValue(c, R"(
        select md5(string_agg(t, '|' order by t)) from (
          select concat_ws(',', ID, Arenda_ID, Subj_ID, SpUNPType_ID, Dat, Summa) as t from UNachPlat
          union all select concat_ws(',', ID, Name, INN, SurName) from UrFiz
          union all select concat_ws(',', ID, FullAdrStr) from Adr
          union all select concat_ws(',', ID, Key_ID, SpOwner_ID) from Owners
          union all select concat_ws(',', ID, BegDat, Kadastr) from Land) x)");
}

TEST(GenerateDepartment, ConsistentRowsOfTheAskedSizesAndTheSameForTheSameSeed)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    const auto v = [&](const std::string& sql) { return PgValue(c.get(), sql); };
    PgExec(c.get(),
        "create temp table before as select (select max(ID) from Appart) as obj, (select max(ID) from UrFiz) as subj,"
        " (select max(ID) from Land) as land,"
        " (select count(*) from Arenda) as ar, (select count(*) from LArenda) as lar,"
        " (select coalesce(max(ID), 0) from UNachPlat) as nach, (select coalesce(max(ID), 0) from Docs) as doc");
    const std::string digest = Generated(c.get(), "call core.GenerateDepartment(7, 300, 60, 40)");

    EXPECT_EQ(v("select count(*) from Appart where ID > (select obj from before) and ID < (select min(ID) from UrFiz where "
                "ID > (select subj from before))"),
        "300");
    EXPECT_EQ(v("select count(*) from UrFiz where ID > (select subj from before)"), "60");
    EXPECT_EQ(v("select (select count(*) from Arenda) - (select ar from before)"), "30");
    EXPECT_EQ(v("select (select count(*) from LArenda) - (select lar from before)"), "10");
    // contract types are those of the books, so a generated lease books its future sums as a lease
    EXPECT_EQ(v("select count(*) from Arenda where SpArDogType_ID not in (select ID from SpArDogType)"), "0");
    EXPECT_EQ(v("select count(*) from LArenda where SpLArDogType_ID not in (select ID from SpLArDogType)"), "0");
    // every new object has its address and its balance holder, an organisation
    EXPECT_EQ(
        v("select count(*) from Appart a where a.ID > (select obj from before) and a.SpReestr_ID = 2 and "
          "exists (select 1 from Adr where Key_ID = a.ID and FullAdrStr like '%д. %') and "
          "exists (select 1 from Owners o join UrFiz u on u.ID = o.SpOwner_ID where o.Key_ID = a.ID and u.SurName is null)"),
        "300");
    // a plot for every five premises, each with its address and its balance holder, an organisation
    EXPECT_EQ(
        v("select count(*) from Land l where l.ID > (select land from before) and l.SpReestr_ID = 20 and "
          "exists (select 1 from Adr where Key_ID = l.ID and FullAdrStr like '%д. %') and "
          "exists (select 1 from Owners o join UrFiz u on u.ID = o.SpOwner_ID where o.Key_ID = l.ID and u.SurName is null)"),
        "60");
    // the land leases are of plots, the property leases of premises
    EXPECT_EQ(v("select count(*) from ArObj o join LArenda c on c.ID = o.Arenda_ID join Land l on l.ID = o.Obj_ID "
                "where l.ID > (select land from before)"),
        "10");
    EXPECT_EQ(v("select count(*) from ArObj o join Arenda c on c.ID = o.Arenda_ID join Appart a on a.ID = o.Obj_ID "
                "where a.ID > (select obj from before)"),
        "30");
    // two documents of every new premises, plot and contract, each under its card's key and of the books' kinds
    EXPECT_EQ(v("select count(*) || '/' || count(distinct Key_ID) from Docs where ID > (select doc from before)"), "800/400");
    EXPECT_EQ(v("select count(*) from Docs d where d.ID > (select doc from before) and (d.SpDocType_ID not in "
                "(select ID from SpDocType) or d.SpDocNapr_ID not in (select ID from SpDocNapr) or not exists "
                "(select 1 from AllReestrTableView r where r.ID = d.Key_ID))"),
        "0");
    // every new contract: one object of its own, one tenant
    EXPECT_EQ(v("select count(distinct o.Obj_ID) from ArObj o join UNachPlat n on n.Arenda_ID = o.Arenda_ID "
                "where n.ID > (select nach from before)"),
        "40");
    EXPECT_EQ(v("select count(*) from (select Arenda_ID from ArSubj where Arenda_ID in (select Arenda_ID from UNachPlat where "
                "ID > (select nach from before)) group by Arenda_ID having count(*) <> 1) x"),
        "0");
    // sixty months of rent each, each month paid; a penalty for each month paid late and for no other
    EXPECT_EQ(v("select count(*) from UNachPlat where ID > (select nach from before) and SpUNPType_ID = 1"), "2400");
    EXPECT_EQ(v("select count(*) from UNachPlat where ID > (select nach from before) and SpUNPType_ID = 2"), "2400");
    EXPECT_EQ(v(R"(select count(*) from UNachPlat p join UNachPlat a on a.Arenda_ID = p.Arenda_ID and a.God = p.God
                     and a.SpPeriod_ID = p.SpPeriod_ID and a.SpUNPType_ID = 1
                   where p.ID > (select nach from before) and p.SpUNPType_ID = 2 and p.Dat > a.Dat
                     and not exists (select 1 from UNachPlat f where f.Arenda_ID = p.Arenda_ID and f.SpUNPType_ID = 3
                                     and f.God = p.God and f.SpPeriod_ID = p.SpPeriod_ID))"),
        "0");
    EXPECT_EQ(v(R"(select count(*) from UNachPlat f where f.ID > (select nach from before) and f.SpUNPType_ID = 3
                     and not exists (select 1 from UNachPlat p join UNachPlat a on a.Arenda_ID = p.Arenda_ID
                                       and a.God = p.God and a.SpPeriod_ID = p.SpPeriod_ID and a.SpUNPType_ID = 1
                                     where p.Arenda_ID = f.Arenda_ID and p.SpUNPType_ID = 2 and p.God = f.God
                                       and p.SpPeriod_ID = f.SpPeriod_ID and p.Dat > a.Dat))"),
        "0");
    // the generators give ids past the new rows
    EXPECT_EQ(v("select nextval('gen.appart') > greatest((select max(ID) from UrFiz), (select max(ID) from Land))"), "t");
    EXPECT_EQ(v("select nextval('gen.unachplat') > (select max(ID) from UNachPlat)"), "t");
    // sizes that cannot be
    EXPECT_THROW(PgExec(c.get(), "call core.GenerateDepartment(7, 10, 5, 20)"), std::runtime_error);

    PgTestDatabase again;
    PgConn c2 = again.Connect();
    EXPECT_EQ(Generated(c2.get(), "call core.GenerateDepartment(7, 300, 60, 40)"), digest);
    PgTestDatabase other;
    PgConn c3 = other.Connect();
    EXPECT_NE(Generated(c3.get(), "call core.GenerateDepartment(8, 300, 60, 40)"), digest);
}

} // namespace
