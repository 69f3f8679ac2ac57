-- Income forecast.

-- Income forecast by kind and year.
create table IncomeForecast (
  ID                         integer primary key,
  Year                       integer,
  SpIncomeForecast_ID        integer,
  Summa                      numeric(20,2),
  SummaNext                  numeric(20,2),
  SummaNextNext              numeric(20,2),
  TextSum                    varchar(8000),
  IsManual                   boolean,
  Prim                       varchar(8000),
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  Session_ID                 integer,
  LastAccess                 timestamp default now()
);

create unique index incomeforecast_year_kind on IncomeForecast (Year, SpIncomeForecast_ID);
