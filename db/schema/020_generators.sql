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

