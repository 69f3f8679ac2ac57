-- Payment documents, automatic runs, accruals and payments.

-- Journal of automatic accrual and payment runs and imports; PlatOperOtkat_ID is the run that rolled it back (0 or null: not rolled back).
create table UPlatOper (
  ID                         integer primary key,
  DatOper                    timestamp,
  SpPlatOperType_ID          smallint,
  Dat                        timestamp,
  Arenda_ID                  integer,
  Prim                       varchar(1024),
  User_ID                    integer,
  PlatOperOtkat_ID           integer,
  OtkatDat                   timestamp,
  Subj_ID                    integer,
  SpKBK_ID                   integer,
  God                        smallint,
  SpUNPReestr_ID             smallint,
  SpUNPState_ID              smallint,
  SpUNPThreme_ID             integer,
  EndGod                     smallint,
  SpPeriod_ID                integer,
  EndPeriod_ID               integer,
  FileName                   varchar(8000),
  SpReestr_ID                integer,
  SpRepObj_ID                smallint,
  LastAccess                 timestamp default now()
);
create index uplatoper_spunpreestr_id_datoper on UPlatOper (SpUNPReestr_ID, DatOper);
-- the journal's order, latest first
create index uplatoper_datoper_id on UPlatOper (DatOper, ID);
create index uplatoper_arenda_id on UPlatOper (Arenda_ID);
create index uplatoper_subj_id on UPlatOper (Subj_ID);
create index uplatoper_platoperotkat_id on UPlatOper (PlatOperOtkat_ID);

-- Files loaded by an import run (Type is the exchange format, e.g. ED108).
create table UPlatOperFilesTmp (
  ID                         integer primary key,
  UPlatOper_ID               integer,
  Type                       varchar(256),
  Name                       varchar(4096),
  Body                       bytea,
  LastAccess                 timestamp default now(),
  foreign key (UPlatOper_ID) references UPlatOper (ID)
);
create index uplatoperfilestmp_uplatoper_id on UPlatOperFilesTmp (UPlatOper_ID);

-- Payment documents (bank statements, treasury files, corrections); Summa is negative for refunds and cancellations.
create table UppJournal (
  ID                         integer primary key,
  SpPlatState_ID             smallint,
  SpPlatDocType_ID           smallint,
  Dat                        timestamp,
  Summa                      numeric(15,2),
  INN                        varchar(12),
  Name                       varchar(512),
  PlatNum                    varchar(32),
  PlatNazn                   varchar(8000),
  Adr                        varchar(512),
  OKATO                      varchar(20),
  OFK                        varchar(32),
  KBK                        varchar(32),
  LastAccess                 timestamp default now(),
  Prim                       varchar(8000),
  KPP                        varchar(20),
  Arenda_ID                  integer,
  UPlatOper_ID               integer,
  SpUNPReestr_ID             integer,
  DatePost                   timestamp,
  PlatBIK                    varchar(15),
  PlatAccount                varchar(25),
  PoluchName                 varchar(500),
  PoluchAccount              varchar(25),
  PoluchBIK                  varchar(15),
  OsnNP                      varchar(5),
  NalPeriod                  varchar(12),
  PoluchINN                  varchar(15),
  PoluchKPP                  varchar(15),
  Docs_ID                    integer,
  NomUFK                     varchar(16),
  DateUFK                    timestamp,
  OVNomZayav                 varchar(16),
  OVDateZayav                timestamp,
  OVPrichPereplati           varchar(256),
  OVPrim                     varchar(512),
  TotalSum                   numeric(15,2),
  PlatBank                   varchar(512),
  UVNum                      varchar(128),
  UVDat                      timestamp,
  UFKGUID                    varchar(64),
  VidPP                      varchar(32),
  BankAccount                varchar(25),
  PredPPJournal_ID           integer,
  DatePlatDoc                timestamp,
  OsnPlat                    varchar(128),
  Num_Dok                    varchar(128),
  Date_Dok                   timestamp,
  InfoUsl                    varchar(256),
  UIN                        varchar(20),
  NumVozvrat                 varchar(64),
  PoluchBank                 varchar(512),
  PoluchLSH                  varchar(20),
  DatForUnachPlat            timestamp,
  UIP                        varchar(32),
  SpBase_ID                  integer,
  PSumma                     numeric(15,2),
  OSumma                     numeric(15,2),
  OKTMO                      varchar(20),
  NDoc                       varchar(128),
  DDoc                       timestamp,
  Kvartal                    smallint,
  God                        smallint,
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ImportPlatTypeStr          varchar(50),
  DogNum                     varchar(32),
  SpReestr_ID                integer,
  PlatOper_ID                integer,
  foreign key (UPlatOper_ID) references UPlatOper (ID),
  foreign key (PredPPJournal_ID) references UppJournal (ID)
);
create index uppjournal_spunpreestr_id_dat on UppJournal (SpUNPReestr_ID, Dat);
-- the journal's order, latest first
create index uppjournal_dat_id on UppJournal (Dat, ID);
create index uppjournal_uplatoper_id on UppJournal (UPlatOper_ID);
create index uppjournal_predppjournal_id on UppJournal (PredPPJournal_ID);
create index uppjournal_arenda_id on UppJournal (Arenda_ID);
create index uppjournal_inn on UppJournal (INN);
create index uppjournal_kbk on UppJournal (KBK);
-- the import's duplicate checks: the same number and date, the same treasury GUID
create index uppjournal_platnum_dat on UppJournal (PlatNum, Dat);
create index uppjournal_ufkguid on UppJournal (UFKGUID);

-- Clarification notices on a payment document.
create table UppJournalUv (
  ID                         integer primary key,
  Key_ID                     integer,
  NumUv                      varchar(32),
  DatUv                      timestamp,
  Summa                      numeric(15,2),
  SpKBK_ID                   integer,
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  User_ID                    integer,
  LastAccess                 timestamp default now(),
  foreign key (Key_ID) references UppJournal (ID)
);
create index uppjournaluv_key_id on UppJournalUv (Key_ID);

-- Operations of the older payment journal.
create table PlatOper (
  ID                         integer primary key,
  SpPlatOperType_ID          smallint,
  User_ID                    integer,
  DatOper                    timestamp,
  Dat                        timestamp,
  Prim                       varchar(1024),
  LastAccess                 timestamp default now()
);

-- Older payment-document journal.
create table ppJournal (
  ID                         integer primary key,
  Summa                      numeric(19,2),
  SpPlatDocType_ID           smallint,
  SpPlatState_ID             smallint,
  PlatNum                    varchar(32),
  Dat                        timestamp,
  PlatNazn                   varchar(8000),
  INN                        varchar(20),
  Name                       varchar(512),
  KBK                        varchar(32),
  OKATO                      varchar(20),
  Prim                       varchar(8000),
  PlatOper_ID                integer,
  LastAccess                 timestamp default now(),
  foreign key (PlatOper_ID) references PlatOper (ID)
);
create index ppjournal_platoper_id on ppJournal (PlatOper_ID);
create index ppjournal_dat on ppJournal (Dat);

-- Payments of a lease contract in the older journal.
create table ArPlat (
  ID                         integer primary key,
  Key_ID                     integer,
  PPJournal_ID               integer,
  PlatOper_ID                integer,
  SpPlatDocType_ID           smallint,
  PlatNum                    varchar(32),
  Dat                        timestamp,
  Summa                      numeric(13,2),
  PlatNazn                   varchar(8000),
  INN                        varchar(20),
  Name                       varchar(512),
  KBK                        varchar(32),
  OKATO                      varchar(20),
  Prim                       varchar(8000),
  LastAccess                 timestamp default now(),
  foreign key (PPJournal_ID) references ppJournal (ID),
  foreign key (PlatOper_ID) references PlatOper (ID)
);
create index arplat_key_id on ArPlat (Key_ID);
create index arplat_ppjournal_id on ArPlat (PPJournal_ID);

-- Per-contract protocol of an automatic run (SpOperStatus_ID 0 done, 1 remarks, 2 refused).
create table ArProtocol (
  ID                         integer primary key,
  PlatOper_ID                integer,
  UPlatOper_ID               integer,
  Key_ID                     integer,
  Arenda_ID                  integer,
  Subj_ID                    integer,
  SpOperStatus_ID            smallint,
  Summa                      numeric(19,2),
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  foreign key (UPlatOper_ID) references UPlatOper (ID)
);
create index arprotocol_uplatoper_id on ArProtocol (UPlatOper_ID);
create index arprotocol_platoper_id on ArProtocol (PlatOper_ID);
create index arprotocol_arenda_id on ArProtocol (Arenda_ID);

-- Accruals and payments of a register (SpUNPState_ID 2 = live row).
create table UNachPlat (
  ID                         integer primary key,
  Arenda_ID                  integer,
  Subj_ID                    integer,
  SpPlatDocType_ID           smallint,
  PlatNum                    varchar(64),
  Dat                        timestamp,
  Summa                      numeric(19,2),
  SpKBK_ID                   integer,
  IsManual                   char(1),
  LastAccess                 timestamp default now(),
  User_ID                    integer,
  ChangeDat                  timestamp,
  UPlatOper_ID               integer,
  UPPJournal_ID              integer,
  God                        smallint,
  SpUNPReestr_ID             smallint,
  SpUNPState_ID              smallint,
  SpUNPType_ID               smallint,
  Prim                       varchar(8000),
  Docs_ID                    integer,
  DatePlatDoc                timestamp,
  SummaDolg                  numeric(19,2),
  SummaProcent               numeric(19,2),
  ProcentDay                 integer,
  ProcentPrim                varchar(8000),
  SpPeriod_ID                integer,
  Isk_ID                     integer,
  UseProcent                 char(1),
  UsePenja                   char(1),
  UsePenjaStartDat           timestamp,
  DatNach                    timestamp,
  SaldoBegDat                timestamp,
  SaldoEndDat                timestamp,
  UPlatOper_ID_Last          integer,
  DolgProsroch               numeric(17,2),
  foreign key (UPlatOper_ID) references UPlatOper (ID),
  foreign key (UPPJournal_ID) references UppJournal (ID)
);
create index unachplat_arenda_id_spunpreestr_id on UNachPlat (Arenda_ID, SpUNPReestr_ID);
create index unachplat_subj_id_spunpreestr_id on UNachPlat (Subj_ID, SpUNPReestr_ID);
create index unachplat_uplatoper_id on UNachPlat (UPlatOper_ID);
create index unachplat_platnum_dat on UNachPlat (PlatNum, Dat);
create index unachplat_uppjournal_id on UNachPlat (UPPJournal_ID);
create index unachplat_isk_id on UNachPlat (Isk_ID);
create index unachplat_docs_id on UNachPlat (Docs_ID);

create table UNachPlatDocsLink (
  ID                         integer primary key,
  UNachPlat_ID               integer,
  Docs_ID                    integer,
  IsOsn                      char(1),
  LastAccess                 timestamp default now(),
  foreign key (UNachPlat_ID) references UNachPlat (ID)
);
create index unachplatdocslink_unachplat_id on UNachPlatDocsLink (UNachPlat_ID);
create index unachplatdocslink_docs_id on UNachPlatDocsLink (Docs_ID);

-- Lines of the protocols of the accrual, penalty, distribution and import runs: which contract,
-- subject and row (Table_ID 150 accruals, 151 payment documents; Ar_ID the row) came out how.
create table uArProtocol (
  ID                         integer primary key,
  UPlatOper_ID               integer,
  Arenda_ID                  integer,
  Subj_ID                    integer,
  Table_ID                   smallint,
  Ar_ID                      integer,
  UppJournal_ID              integer,
  Summa                      numeric(19,2),
  SpArProtocol_ID            smallint,
  SpOperStatus_ID            smallint,
  Prim                       varchar(4096),
  LastAccess                 timestamp default now()
);
create index uarprotocol_uplatoper_id on UArProtocol (UPlatOper_ID);
create index uarprotocol_arenda_id on UArProtocol (Arenda_ID);

-- Copies of the accrual rows a run wrote, by run session, for the run's report.
create table UNachPlatLog (
  Session_ID                 integer not null,
  like UNachPlat including defaults
);
create index unachplatlog_session_id on UNachPlatLog (Session_ID);

-- Working copies of accrual rows of a payment document being changed; emptied when it is deleted.
create table UnachPlatTMP (
  like UNachPlat including defaults,
  primary key (ID)
);
create index unachplattmp_uppjournal_id on UnachPlatTMP (UPPJournal_ID);

-- How each penalty sum of a run was reached: debt, payments and days per period.
create table Penja_Protocol (
  ID                         integer primary key,
  Session_ID                 integer,
  SpUNPReestr_ID             smallint,
  Arenda_ID                  integer,
  Subj_ID                    integer,
  SpKBK_ID                   integer,
  SpUNPType_ID               smallint,
  Nach_ID                    integer,
  AllNachSum                 numeric(19,2),
  Plat_ID                    integer,
  AllPlatSum                 numeric(19,2),
  BegDat                     timestamp,
  EndDat                     timestamp,
  Days                       integer,
  DolgSum                    numeric(19,2),
  PlatSum                    numeric(19,2),
  PenjaSum                   numeric(19,2),
  PenjaSumStr                varchar(1024),
  IsFirstNachRec             varchar(1),
  UVvicePE                   varchar(1),
  LastAccess                 timestamp default now()
);
create index penja_protocol_session_id on Penja_Protocol (Session_ID);

-- Bank statements of the treasury's electronic format, one row per payment line; sums in kopecks.
create table UppJournal_ED108 (
  ID                         integer primary key,
  UPlatOper_ID               integer,
  User_ID                    integer,
  GUID_FK                    varchar(40),
  NOM_EL_MES                 varchar(1024),
  DATE_EL_MES                timestamp,
  ID_EL_MES                  varchar(1024),
  NOM_PP                     varchar(1024),
  DATE_PP                    timestamp,
  SUM_PP                     bigint,
  INN_PLAT_PP                varchar(20),
  KPP_PLAT_PP                varchar(20),
  KBK                        varchar(50),
  OKATO                      varchar(50),
  PURPOSE_PP                 varchar(4096),
  INN_RCV_PP                 varchar(20),
  KPP_RCV_PP                 varchar(1024),
  ID_KO                      varchar(1024),
  KOD_TOFK                   varchar(1024),
  FIO_ISP                    varchar(512),
  TEL_ISP                    varchar(50),
  NOM_LINE                   varchar(1024),
  DATE_PAY_DOC               timestamp,
  DATE_REESTR_PP             timestamp,
  SUM_REESTR_PP              bigint,
  ID_OPER                    varchar(1024),
  PAYMENT_ID                 varchar(1024),
  ID_PLAT                    varchar(1024),
  INN_PLAT                   varchar(20),
  FIO_PLAT                   varchar(128),
  ADRESS_PLAT                varchar(1024),
  NOM_LS_PLAT                varchar(1024),
  NAME_PLAT                  varchar(1024),
  INN_RCV                    varchar(20),
  NOM_LS_RCV                 varchar(1024),
  NAME_RCV                   varchar(1024),
  PURPOSE                    varchar(4096),
  PAYSTATUS                  varchar(1024),
  OSNPLAT                    varchar(1024),
  NAL_PER                    varchar(1024),
  NUM_DOK                    varchar(1024),
  TYPE_PL                    varchar(1024),
  TRANSAC_INFO               varchar(1024),
  DATE_DOK                   timestamp
);
create index uppjournal_ed108_uplatoper_id on UppJournal_ED108 (UPlatOper_ID);

-- Layouts of payment files to import: the scheme, its elements (Svz) and the element dictionary (Params).
create table formulaImp (
  ID                         integer primary key,
  Name                       varchar(250) not null,
  Type                       varchar(50),
  pazd                       varchar(5),
  Up                         integer,
  Down                       integer,
  Money                      varchar(16),
  Data                       varchar(16),
  Data_Format                varchar(50),
  WithoutStr                 varchar(32),
  DelSubStr                  varchar(1024),
  SpPlatState_ID             smallint,
  FileMask                   varchar(16)
);

create table Params (
  ID                         integer primary key,
  Name                       varchar(50) not null,
  Sokr                       varchar(15),
  uppjournal_name            varchar(512)
);

create table Svz (
  ID                         integer primary key,
  ID_Form                    integer not null,
  ID_elem                    integer not null,
  Poz_el                     integer,
  Length_el                  integer,
  PozLen_el                  integer,
  foreign key (ID_Form) references formulaImp (ID) on delete cascade,
  foreign key (ID_elem) references Params (ID)
);
create index svz_id_form on Svz (ID_Form);

-- Working days of the calendar (days off are the dates not listed or marked deleted).
create table Workdays (
  WorkDate                   timestamp primary key,
  IsDel                      varchar(1) default 'N',
  LastAccess                 timestamp default now()
);

-- The switches of the database's triggers as they were before a maintenance run stopped them.
create table Triggers_When_Stop (
  like Triggers including defaults
);
