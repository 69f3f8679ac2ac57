-- Id generators. Every table with an integer ID has a sequence gen.<lower-case table name>
-- (created beside the table); the books kept in cfg.SpType share gen.sptype, LKoef shares gen.koef,
-- LArSum shares gen.arsum.

-- The range of ids a generator may hand out in this database (both bounds optional).
create table gen.generators (
  Name     text primary key,  -- sequence name in schema gen, lower case
  BeginVal bigint,
  EndVal   bigint,
  check (Name = lower(Name))
);

-- Last numbers handed out, by name; DecrementGenValue gives the last one back.
create table public.Generators (
  Name text primary key,
  Val  integer not null default 0
);
