// core.CreateRefBook: the common book columns first, in their order, then the book's own.
#include "PgTestDatabase.h"

#include <gtest/gtest.h>

#include <string>

using namespace ormel::test;

namespace {

// "name type[ not null][ = default]" per column, in column order.
std::string Columns(PGconn* c, const std::string& table)
{
    // The ::regclass cast folds an unquoted name to lower case and raises an error when no such
    // table exists, so a missing table cannot pass as an empty list. Positive attnum leaves out
    // the system columns, and attisdropped those removed later.
    return PgValue(c,
        "select string_agg(a.attname || ' ' || format_type(a.atttypid, a.atttypmod)"
        " || case when a.attnotnull then ' not null' else '' end"
        " || coalesce(' = ' || pg_get_expr(d.adbin, d.adrelid), ''), ', ' order by a.attnum)"
        "  from pg_attribute a left join pg_attrdef d on d.adrelid = a.attrelid and d.adnum = a.attnum"
        " where a.attrelid = '"
            + table + "'::regclass and a.attnum > 0 and not a.attisdropped");
}

// Types and defaults are spelled as format_type and pg_get_expr print them, hence 'Y'::bpchar for
// a character default. %N, %F and %W hold the places of the three widths a call can set.
const std::string Common
    = "id integer not null, main_id integer, parent_id integer, spcardstype_id integer, spbase_id integer, "
      "spstate_id integer, name character varying(%N), fullname character varying(%F), "
      "workname character varying(%W), begdat timestamp without time zone, enddat timestamp without time zone, "
      "prim character varying(8000), canmodify character(1) not null = 'Y'::bpchar, "
      "isdel character(1) not null = 'N'::bpchar, lastaccess timestamp without time zone = now()";

std::string CommonWith(const std::string& n, const std::string& f, const std::string& w)
{
    // Works on a copy, so Common keeps its placeholders for the next call. Each placeholder must
    // be present: find would otherwise give npos and replace would throw.
    std::string s = Common;
    s.replace(s.find("%N"), 2, n);
    s.replace(s.find("%F"), 2, f);
    s.replace(s.find("%W"), 2, w);
    return s;
}

} // namespace

TEST(RefBookMaker, CommonColumnsThenOwnWithWidthsAndConstraints)
{
    // Declared before the connection, so the connection is destroyed first and the database after
    // it.
    PgTestDatabase db;
    PgConn c = db.Connect();
    // Must come before TstOwn, whose foreign key refers to this table. With no further arguments
    // it also shows the default widths.
    PgExec(c.get(), "call core.CreateRefBook('TstBare')");
    PgExec(c.get(), R"(call core.CreateRefBook('TstOwn', $$
        Kod varchar(32) NOT NULL DEFAULT 'x',
        TstBare_ID integer REFERENCES TstBare (ID),
        UNIQUE (Kod, SpBase_ID)
    $$, v_namelen => 256, v_worknamelen => 32))");

    // Unquoted names: the tables answer to any spelling, like hand-written ones.
    EXPECT_EQ(Columns(c.get(), "tstbare"), CommonWith("2048", "4096", "128"));
    // Only the name and work name widths were passed, so FullName stays at 4096. The book's own
    // columns come after lastaccess, the last common one.
    EXPECT_EQ(Columns(c.get(), "TSTOWN"),
        CommonWith("256", "4096", "32") + ", kod character varying(32) not null = 'x'::character varying, tstbare_id integer");
    // Sorting by constraint name fixes the order of the joined text, so a changed constraint name
    // can move its part.
    EXPECT_EQ(PgValue(c.get(),
                  "select string_agg(pg_get_constraintdef(oid), '; ' order by conname) from pg_constraint"
                  " where conrelid = 'tstown'::regclass"),
        "UNIQUE (kod, spbase_id); PRIMARY KEY (id); FOREIGN KEY (tstbare_id) REFERENCES tstbare(id)");
}

TEST(RefBookMaker, RefusesNamesThatAreNotPlainIdentifiers)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    // Each entry is a whole SQL literal with its quotes, which lets null be passed bare beside the
    // empty string.
    for (const char* name :
        {"'x (ID integer); drop table SpBase; create table y'", "'\"Quoted\"'", "'cfg.Tst'", "''", "'1Tst'", "null"}) {
        EXPECT_THROW(PgExec(c.get(), std::string("call core.CreateRefBook(") + name + ")"), std::runtime_error)
            << "name: " << name;
    }
    // The first name carries a drop of SpBase; the table still being there shows that no part of
    // it took effect.
    EXPECT_EQ(PgValue(c.get(), "select to_regclass('public.spbase') is not null"), "t");
}

TEST(RefBookMaker, HistoryTablesKeepOneValuePerPeriodOfABookRow)
{
    PgTestDatabase db;
    PgConn c = db.Connect();
    PgExec(c.get(), "call core.CreateRefBook('TstBook')");
    // Without a third argument the history table gets the book's name with a K added, here
    // TstBookK; the next call names its table itself, so one book can have several histories.
    PgExec(c.get(), "call core.CreateRefBookHistory('TstBook', 'numeric(27,17)')");
    PgExec(c.get(), "call core.CreateRefBookHistory('TstBook', 'varchar(64)', 'TstBook_H')");
    const std::string tail = ", begdat timestamp without time zone, enddat timestamp without time zone, "
                             "prim character varying(4096), lastaccess timestamp without time zone = now()";
    EXPECT_EQ(Columns(c.get(), "tstbookk"), "id integer not null, sp_id integer not null, val numeric(27,17)" + tail);
    EXPECT_EQ(Columns(c.get(), "tstbook_h"), "id integer not null, sp_id integer not null, val character varying(64)" + tail);
    EXPECT_EQ(PgValue(c.get(),
                  "select pg_get_constraintdef(oid) from pg_constraint where conrelid = 'tstbookk'::regclass and contype = 'f'"),
        "FOREIGN KEY (sp_id) REFERENCES tstbook(id)");
    // In turn: a type with a second statement, no type, a book name with a space, and a history
    // table name that is no identifier.
    for (const char* call :
        {"'TstBook', 'int; drop table SpBase'", "'TstBook', null", "'Tst Book', 'integer'", "'TstBook', 'integer', 'x;y'"}) {
        EXPECT_THROW(PgExec(c.get(), std::string("call core.CreateRefBookHistory(") + call + ")"), std::runtime_error) << call;
    }
    EXPECT_EQ(PgValue(c.get(), "select to_regclass('public.spbase') is not null"), "t");
}
