// Every code a demo row carries in a column named after a book (X_ID, with book X) is a row of that
// book, so every list and card of the demo database shows names instead of bare numbers.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

using namespace ormel::test;

namespace {

// The columns whose book is found by name, and the values each may hold besides the book's ids:
// SpBase_ID 0 means every base; Arenda_ID is a contract of either table (property or land); a history
// link's Hist_ID is any register object; the Parts_ID of a purpose or a characteristic is a part or, for
// the object's own, the object.
const char* const kMissesSql = R"(
    create temp table RefPairs as
    select c.table_schema as s, c.table_name as t, c.column_name as col, b.table_schema as bs, b.table_name as bt
      from information_schema.columns c
      join information_schema.tables ct
        on ct.table_schema = c.table_schema and ct.table_name = c.table_name and ct.table_type = 'BASE TABLE'
      join lateral (
        select x.table_schema, x.table_name from information_schema.tables x
         where (x.table_name = regexp_replace(c.column_name, '_id$', '') and x.table_schema in (c.table_schema, 'public'))
            or (c.column_name ~ '^cfg' and x.table_schema = 'cfg'
                and x.table_name = regexp_replace(substr(c.column_name, 4), '_id$', ''))
            or (c.column_name ~ '^core' and x.table_schema = 'core'
                and x.table_name = regexp_replace(substr(c.column_name, 5), '_id$', ''))
         order by (x.table_schema = c.table_schema) desc
         limit 1) b on true
     where c.table_schema in ('public', 'cfg', 'design', 'core') and c.column_name ~ '_id$'
       and exists (select 1 from information_schema.columns k
                    where k.table_schema = b.table_schema and k.table_name = b.table_name and k.column_name = 'id');
    update RefPairs set bs = 'public', bt = 'allarendatableview' where col = 'arenda_id';
    update RefPairs set bs = 'public', bt = 'allobjectsview' where t = 'hist' and col = 'hist_id';
    create temp view PartsOwners as select id from public.parts union select id from public.allobjectsview;
    update RefPairs set bs = 'pg_temp', bt = 'partsowners' where t in ('partsdesc', 'partsnazn') and col = 'parts_id';
    create temp table RefMisses (what text);
    do $$
    declare r record; n bigint; vals text;
    begin
      for r in select * from RefPairs order by s, t, col loop
        execute format(
          'select count(*), string_agg(distinct v::text, '','') from (select %I as v from %I.%I x
             where %I is not null and not exists (select 1 from %I.%I b where b.id = x.%I)
               and not (%L = ''spbase_id'' and %I = 0)) q',
          r.col, r.s, r.t, r.col, r.bs, r.bt, r.col, r.col, r.col) into n, vals;
        if n > 0 then
          insert into RefMisses values (format('%s.%s.%s -> %s.%s: %s rows (%s)', r.s, r.t, r.col, r.bs, r.bt, n, vals));
        end if;
      end loop;
    end $$;)";

std::string Misses(PGconn* c)
{
    PgExec(c, kMissesSql);
    return PgValue(c, "select coalesce(string_agg(what, E'\\n' order by what), '') from RefMisses");
}

} // namespace

TEST(DemoReferences, EveryBookCodeOfTheDemoRowsIsInItsBook)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    EXPECT_EQ(Misses(c.get()), "");
    // the walk covers the books, not a handful of columns
    EXPECT_GT(std::stoi(PgValue(c.get(), "select count(*) from RefPairs")), 300);
}

// A code missing from its book is reported with its table, column and value; the allowed values
// are not.
TEST(DemoReferences, WalkReportsAMissingCodeAndAllowsTheExceptions)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    PgExec(c.get(), R"(
        update Appart set SpPomType_ID = 9999 where ID = (select min(ID) from Appart);
        update Appart set SpBase_ID = 0 where ID = (select max(ID) from Appart);
        update ArObj set Arenda_ID = (select min(ID) from LArenda) where ID = (select min(ID) from ArObj);)");
    EXPECT_EQ(Misses(c.get()), "public.appart.sppomtype_id -> public.sppomtype: 1 rows (9999)");
}

// The program finds a register-tree item by its work name ("rSpFiz" for the persons' choice): each name
// stands for one item, or the look-up takes whichever comes first.
TEST(DemoReferences, EachWorkNameNamesOneItemOfTheRegisterTree)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    EXPECT_EQ(PgValue(c.get(),
                  "select coalesce(string_agg(w || ': ' || ids, E'\\n' order by w), '') from ("
                  "select upper(WorkName) as w, string_agg(ID::text, ',' order by ID) as ids from cfg.SpMenu "
                  "where coalesce(WorkName, '') <> '' and IsDel <> 'Y' group by upper(WorkName) "
                  "having count(*) > 1) d"),
        "");
    EXPECT_EQ(PgValue(c.get(), "select MenuName from cfg.SpMenu where WorkName = 'rSpFiz'"), "Граждане");
}
