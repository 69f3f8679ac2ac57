-- Capital-repair contributions.

-- Periods an object belongs to a capital-repair programme.
create table krObj (
  ID                         integer primary key,
  Obj_ID                     integer,
  krSpReestr_ID              integer,
  krSpSubj_ID                integer,
  Docs_ID                    integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  LastAccess                 timestamp default now(),
  Account                    varchar(32),
  Prim                       varchar(4096)
);
create index krobj_obj_id on krObj (Obj_ID);
create index krobj_krspsubj_id on krObj (krSpSubj_ID);

-- Journal of contribution runs (accrual, payment distribution, inclusion and exclusion of objects).
create table krPlatOper (
  ID                         integer primary key,
  DatOper                    timestamp,
  SpPlatOperType_ID          smallint,
  Dat                        timestamp,
  Prim                       varchar(1024),
  User_ID                    integer,
  God                        integer,
  EndGod                     integer,
  SpPeriod_ID                integer,
  EndPeriod_ID               integer,
  krSpReestr_ID              integer,
  krSpSubj_ID                integer,
  LastAccess                 timestamp default now(),
  Obj_ID                     integer,
  Subj_ID                    integer
);
create index krplatoper_krspreestr_id_datoper on krPlatOper (krSpReestr_ID, DatOper);

-- Objects handled by a contribution run.
create table krProtocol (
  ID                         integer primary key,
  krPlatOper_ID              integer,
  Obj_ID                     integer,
  SpOperStatus_ID            smallint,
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  Rec_ID                     integer,
  Subj_ID                    integer,
  krSpSubj_ID                integer,
  Table_ID                   smallint,
  krppJournal_ID             integer,
  Summa                      numeric(18,2),
  SummaPrim                  varchar(1024),
  AddSumma                   numeric(18,2),
  AddSummaPrim               varchar(2048),
  SpArProtocol_ID            smallint,
  foreign key (krPlatOper_ID) references krPlatOper (ID)
);
create index krprotocol_krplatoper_id_obj_id on krProtocol (krPlatOper_ID, Obj_ID);

-- Contribution payment documents.
create table krppJournal (
  ID                         integer primary key,
  krSpReestr_ID              integer,
  PlatNum                    varchar(256),
  Dat                        timestamp,
  Summa                      numeric(18,2),
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  krSpSubj_ID                integer,
  OnDat                      timestamp,
  krSpNPType_ID              integer
);
create index krppjournal_krspreestr_id_dat on krppJournal (krSpReestr_ID, Dat);

-- Contribution accruals and payments of an object (SpUNPState_ID 2 = distributed).
create table krNachPlat (
  ID                         integer primary key,
  Obj_ID                     integer,
  Subj_ID                    integer,
  krSpReestr_ID              integer,
  krSpNPType_ID              integer,
  SpPeriod_ID                integer,
  God                        integer,
  Dat                        timestamp,
  Summa                      numeric(18,2),
  SummaPrim                  varchar(1024),
  AddSumma                   numeric(18,2),
  AddSummaPrim               varchar(2048),
  IsManual                   char(1),
  IsBlocked                  char(1),
  Prim                       varchar(4096),
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  LastAccess                 timestamp default now(),
  krppJournal_ID             integer,
  krPlatOper_ID              integer,
  SpUnpState_id              integer,
  Docs_id                    integer,
  krSpSubj_ID                integer,
  foreign key (krppJournal_ID) references krppJournal (ID),
  foreign key (krPlatOper_ID) references krPlatOper (ID)
);
create index krnachplat_obj_id_krspreestr_id on krNachPlat (Obj_ID, krSpReestr_ID);
create index krnachplat_subj_id on krNachPlat (Subj_ID);
create index krnachplat_krppjournal_id on krNachPlat (krppJournal_ID);
create index krnachplat_krplatoper_id on krNachPlat (krPlatOper_ID);

-- Hand-overs of the contribution data to the operator.
create table krFixOper (
  ID                         integer primary key,
  DatOper                    timestamp,
  Prim                       varchar(4096),
  User_ID                    integer,
  krSpReestr_ID              integer,
  krSpSubj_ID                integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  IsDel                      char(1) default 'N',
  LastAccess                 timestamp default now(),
  krFixOper_ID_Pred          integer,
  DelUser_ID                 integer,
  DelDat                     timestamp,
  AdmUser_ID                 integer
);

-- Objects handed over; such an object may not be deleted.
create table krFix (
  ID                         integer primary key,
  krFixOper_ID               integer,
  Obj_ID                     integer,
  LastAccess                 timestamp default now(),
  Obj_BegDat                 timestamp,
  Obj_EndDat                 timestamp,
  S                          numeric(18,2),
  S_BegDat                   timestamp,
  S_EndDat                   timestamp,
  LivingS                    numeric(18,2),
  livings_begdat             timestamp,
  livings_enddat             timestamp,
  GorodPrefix                varchar(32),
  Gorod                      varchar(64),
  StreetPrefix               varchar(16),
  Street                     varchar(64),
  Dom                        varchar(128),
  Litera                     varchar(64),
  Korpus                     varchar(32),
  Kv                         varchar(32),
  Room                       varchar(32),
  Place_Num                  varchar(32),
  Kazna_ID                   integer,
  kazna_begdat               timestamp,
  kazna_enddat               timestamp,
  krobj_id                   integer,
  krobj_begdat               timestamp,
  krobj_enddat               timestamp,
  krSpSubj_ID                integer,
  krSpReestr_ID              integer,
  krBegDat                   timestamp,
  krEndDat                   timestamp,
  SpState_ID                 smallint,
  krstartdat                 timestamp,
  krfinishdat                timestamp,
  isstavkachanged            varchar(1),
  Prim                       varchar(4096),
  foreign key (krFixOper_ID) references krFixOper (ID)
);
create index krfix_krfixoper_id on krFix (krFixOper_ID);
create index krfix_obj_id on krFix (Obj_ID);

create table krPlat (
  ID                         integer primary key,
  krSpReestr_ID              integer,
  krSpSubj_ID                integer,
  Obj_ID                     integer,
  krppJournal_ID             integer,
  Summa                      numeric(18,2),
  Dat                        timestamp,
  LastAccess                 timestamp default now(),
  foreign key (krppJournal_ID) references krppJournal (ID)
);
create index krplat_obj_id on krPlat (Obj_ID);
create index krplat_krppjournal_id on krPlat (krppJournal_ID);

-- Source documents of the contribution data, one per address.
create table krSourceDoc (
  ID                         integer primary key,
  SpGorod_ID                 integer,
  SpStreet_ID                integer,
  Dom                        varchar(50),
  Prim                       varchar(4096),
  BegDat                     timestamp,
  EndDat                     timestamp,
  krSpSourceDocIn_ID         integer,
  krSpSourceDocOut_ID        integer,
  AddDat                     timestamp default now(),
  AddUser_ID                 integer,
  ChangeDat                  timestamp,
  ChangeUser_ID              integer,
  LastAccess                 timestamp default now(),
  DocRecNum                  varchar(64),
  DocAdr                     varchar(1024),
  DocDom                     varchar(64),
  Appart_ID                  integer,
  IsDel                      varchar(1) default 'N',
  DelUser_ID                 integer,
  DelDat                     timestamp
);
create index krsourcedoc_appart_id on krSourceDoc (Appart_ID);

create table krSourceDocRevision (
  ID                         integer primary key,
  krSpSourceDoc_ID           integer,
  AdrStr                     varchar(256),
  SpGorod_ID                 integer,
  SpStreet_ID                integer,
  Dom                        varchar(64),
  Prim                       varchar(2048),
  AddDat                     timestamp default now(),
  AddUser_ID                 integer,
  ChangeDat                  timestamp,
  ChangeUser_ID              integer,
  LastAccess                 timestamp default now(),
  IsDel                      varchar(1) default 'N',
  DelUser_ID                 integer,
  DelDat                     timestamp
);
create index krsourcedocrevision_krspsourcedoc_id on krSourceDocRevision (krSpSourceDoc_ID);

-- What a fixing found changed since the previous one: objects come in (krChangeIn) or go out
-- (krChangeOut), areas (krChangeS) and addresses (krChangeAdr) change; krFixStavka keeps the
-- contribution rates in force over the fixed period.
create table krChangeIn (
  ID                         integer primary key,
  krFixOper_ID               integer not null,
  Obj_ID                     integer not null,
  Obj_BegDat                 timestamp,
  Obj_EndDat                 timestamp,
  krBegDat                   timestamp,
  krEndDat                   timestamp,
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  foreign key (krFixOper_ID) references krFixOper (ID)
);
create index krchangein_krfixoper_id on krChangeIn (krFixOper_ID);

create table krChangeOut (
  ID                         integer primary key,
  krFixOper_ID               integer not null,
  krFixOper_ID_Pred          integer,
  Obj_ID                     integer not null,
  Obj_BegDat                 timestamp,
  Obj_EndDat                 timestamp,
  krBegDat                   timestamp,
  krEndDat                   timestamp,
  OutDocOsn                  varchar(1024),
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  foreign key (krFixOper_ID) references krFixOper (ID)
);
create index krchangeout_krfixoper_id on krChangeOut (krFixOper_ID);

create table krChangeS (
  ID                         integer primary key,
  krFixOper_ID               integer not null,
  Obj_ID                     integer not null,
  S                          numeric(18,2),
  S_BegDat                   timestamp,
  S_EndDat                   timestamp,
  LivingS                    numeric(18,2),
  LivingS_BegDat             timestamp,
  LivingS_EndDat             timestamp,
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  foreign key (krFixOper_ID) references krFixOper (ID)
);
create index krchanges_krfixoper_id on krChangeS (krFixOper_ID);

create table krChangeAdr (
  ID                         integer primary key,
  krFixOper_ID               integer not null,
  Obj_ID                     integer not null,
  GorodPrefix                varchar(32),
  Gorod                      varchar(64),
  StreetPrefix               varchar(16),
  Street                     varchar(64),
  Dom                        varchar(128),
  Litera                     varchar(64),
  Korpus                     varchar(32),
  Kv                         varchar(32),
  Room                       varchar(32),
  Place_Num                  varchar(32),
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  foreign key (krFixOper_ID) references krFixOper (ID)
);
create index krchangeadr_krfixoper_id on krChangeAdr (krFixOper_ID);

create table krFixStavka (
  ID                         integer primary key,
  krFixOper_ID               integer not null,
  Obj_ID                     integer,
  Main_ID                    integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  Val                        numeric(18,7),
  LastAccess                 timestamp default now(),
  foreign key (krFixOper_ID) references krFixOper (ID)
);
create index krfixstavka_krfixoper_id on krFixStavka (krFixOper_ID);

-- Postings of the contributions and the periods closed for them, by register and operator.
create table krBuhTrans (
  ID                         integer primary key,
  Key_ID                     integer,
  krSpReestr_ID              integer,
  krSpSubj_ID                integer,
  SpUNPState_ID              smallint,
  DT_ID                      smallint,
  KT_ID                      smallint,
  Summa                      numeric(18,2),
  Dat                        timestamp,
  Subj_ID                    integer,
  Obj_ID                     integer,
  Docs_ID                    integer,
  Name                       varchar(512),
  Prim                       varchar(4096),
  IsStorn                    varchar(1) default 'N',
  krBuhSpTrans_ID            smallint,
  AddUser_ID                 integer,
  AddDat                     timestamp,
  DelUser_ID                 integer,
  DelDat                     timestamp,
  IsDel                      varchar(1) default 'N',
  LastAccess                 timestamp default now()
);
create index krbuhtrans_key_id on krBuhTrans (Key_ID);
create index krbuhtrans_obj_id on krBuhTrans (Obj_ID);

create table krBuhBlock (
  ID                         integer primary key,
  krSpReestr_ID              integer,
  krSpSubj_ID                integer,
  Dat                        timestamp not null,
  AddUser_ID                 integer,
  AddDat                     timestamp,
  IsDel                      varchar(1) default 'N',
  LastAccess                 timestamp default now()
);
