-- State payment system identifiers, received payments and their reconciliation.

-- Identifiers issued for accruals; the newest row of an accrual (largest ID) is the current one.
create table UIN (
  ID                         integer primary key,
  Key_ID                     integer,
  GUID                       uuid not null,
  Subj_ID                    integer,
  Arenda_ID                  integer,
  GOD                        smallint,
  SpPeriod_ID                integer,
  ForNach_ID                 integer,
  UIN                        varchar(25),
  IsDel                      char(1) default 'N',
  LastAccess                 timestamp default now(),
  Storned_By_UIN_ID          integer,
  Version_Dialog             smallint,
  SMEV_GUID                  varchar(36),
  foreign key (Key_ID) references UNachPlat (ID)
);
create index uin_key_id on UIN (Key_ID);
create index uin_uin on UIN (UIN);
create index uin_arenda_id on UIN (Arenda_ID);

create unique index uin_guid on UIN (GUID);

-- Export state of an identifier; AmountToPay is kept in hundredths.
create table UIN_Log (
  ID                         integer primary key,
  UIN_GUID                   uuid,
  ExportSum                  numeric(19,2),
  ExportDat                  timestamp,
  LoadDat                    timestamp,
  PlatDat                    timestamp,
  UINSpStatus_ID             integer,
  UINSpState_ID              integer not null,
  UINSpKvitir_ID             integer,
  User_ID                    integer,
  Type_message               varchar(256),
  Text_response              text,
  Text_error                 text,
  IsRevoked                  char(1),
  DateRevoked                timestamp,
  AmountToPay                bigint,
  IsDel                      char(1) default 'N',
  LastAccess                 timestamp default now(),
  NeedReSend                 varchar(1),
  Resp_Package_Id            varchar(64)
);
create index uin_log_uin_guid on UIN_log (UIN_GUID);

-- Payments received from the state payment system.
create table UIP (
  ID                         integer primary key,
  UIN                        varchar(25),
  Narrative                  varchar(4096),
  Amount                     numeric(19,2),
  Bank                       varchar(512),
  BIK                        varchar(16),
  UIP                        varchar(32),
  AccDocNo                   varchar(128),
  AccDocDate                 timestamp,
  PayerIdentifier            varchar(32),
  PayerName                  varchar(1024),
  KBK                        varchar(32),
  OKTMO                      varchar(16),
  LastAccess                 timestamp default now(),
  GUID                       uuid
);
create index uip_uin on UIP (UIN);
create index uip_uip on UIP (UIP);

-- Reconciliation of identifiers with received payments.
create table UIN_UIP (
  ID                         integer primary key,
  UIN_ID                     integer,
  UIP_ID                     integer,
  Summa                      numeric(19,2),
  LastAccess                 timestamp default now(),
  FromTrigger                char(1),
  ExportDat                  timestamp,
  FromUINAutoKvitir          char(1),
  UINSpStatus_id             integer,
  UINSpState_id              integer,
  Status                     varchar(32),
  foreign key (UIN_ID) references UIN (ID),
  foreign key (UIP_ID) references UIP (ID)
);
create index uin_uip_uin_id on UIN_UIP (UIN_ID);
create index uin_uip_uip_id on UIN_UIP (UIP_ID);

-- Accrual rows deleted after an identifier had been given to them, kept for the exchange.
create table UIN_UnachPlat_Del (
  like UNachPlat including defaults,
  DelDat                     timestamp default now(),
  DelUser_ID                 integer
);
create index uin_unachplat_del_id on UIN_UNachPlat_Del (ID);

-- Weights of the characters of an identifier for its check digit.
create table UIN_code (
  Char                       varchar(1) primary key,
  Ves                        integer not null
);
