-- System constants. A row with SpBase_ID null or 0 holds the value for every base; a row of a base
-- overrides it for that base.
create table public.Const (
  ID             integer primary key,
  WorkName       varchar(100) not null,
  Val            varchar(4000),
  SpBase_ID      integer,
  SpConstType_ID integer
);
create unique index Const_WorkName_Base on public.Const (lower(WorkName), coalesce(SpBase_ID, 0));
create sequence gen.const;
