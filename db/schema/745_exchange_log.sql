-- The outside exchange: its log of what it did to the register's rows, shown on the cards (filled by
-- the exchange only), and the keys of its logins.

create table ioTable (
  TableDesc                  varchar(64) primary key,
  RuDesc                     varchar(32)
);

create table ioOper (
  ID                         integer primary key,
  Name                       varchar(1024)
);

create table ioFlag (
  ID                         integer primary key,
  Name                       varchar(1024)
);

create table ioLogObj (
  ID                         integer primary key,
  Key_ID                     integer,
  Dat                        timestamp,
  TableDesc                  varchar(64),
  ioOper                     integer,
  ioFlag                     integer,
  Rec_ID                     integer,
  Prim                       varchar(4096),
  LastAccess                 timestamp default now()
);
create index iologobj_key_id on ioLogObj (Key_ID);

-- Keys by which a user logs in to an outside service (the web map) without a password.
create table ioUserLogin (
  ID                         uuid primary key,
  User_ID                    integer not null,
  Service                    varchar(64),
  Dat                        timestamp default now()
);
