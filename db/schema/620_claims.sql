-- Claims, their stages, parties and commission meetings.

-- Claims against tenants and other subjects; QFilter* hold the quick-search texts.
create table Isk (
  ID                         integer primary key,
  Name                       varchar(1024),
  SpIskState_ID              integer,
  User_ID                    integer,
  LastAccess                 timestamp default now(),
  ThirdFaces                 varchar(4096),
  arenda_id                  integer,
  DeloNum                    varchar(32),
  BegDat                     timestamp,
  ThirdPerson_id             integer,
  VeryImp                    smallint,
  ZadolgBegDat               timestamp,
  ZadolgEndDat               timestamp,
  prim                       varchar(4096),
  SpIskKat_id                integer,
  subj_id                    integer,
  ist_id                     integer,
  Obj_ID                     integer,
  zkMain_ID                  integer,
  PenaltyBegDat              timestamp,
  PenaltyEndDat              timestamp,
  AdmUsers_ID                integer,
  SpIskResult_ID             integer,
  EndDat                     timestamp,
  DopInfo                    varchar(1024),
  QFilterMain                varchar(8000),
  QFilterAdr                 varchar(8000),
  SumFI                      numeric(19,2),
  SumAP                      numeric(19,2),
  SumPeni                    numeric(19,2),
  SumUV                      numeric(19,2)
);
create index isk_arenda_id on Isk (Arenda_ID);
create index isk_subj_id on Isk (Subj_ID);
create index isk_obj_id on Isk (Obj_ID);
create index isk_zkmain_id on Isk (zkMain_ID);
create index isk_spiskstate_id on Isk (SpIskState_ID);
-- the register list's order
create index isk_begdat on Isk (BegDat);

-- Stages of a claim.
create table IskEtap (
  ID                         integer primary key,
  Isk_ID                     integer,
  SpIskEtap_ID               integer,
  Docs_ID                    integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  Prim                       varchar(4096),
  User_ID                    integer,
  ChangeDat                  timestamp,
  LastAccess                 timestamp default now(),
  RassmDate                  timestamp,
  SpSud_ID                   integer,
  AdmUsers_ID                integer,
  SudDataVst                 timestamp,
  SudResult                  varchar(1024),
  SpTemaBloka_ID             integer,
  judgeFIO                   varchar(64),
  DocsOUT_ID                 integer,
  CancelReq                  char(1),
  CancelFulfill              char(1),
  EvictionReq                char(1),
  EvictionFulfill            char(1),
  DopInfo                    varchar(256),
  BegDatAP                   timestamp,
  EndDatAp                   timestamp,
  BegDatPeni                 timestamp,
  EndDatPeni                 timestamp,
  SpSudFIO_ID                integer,
  SpIskEtapResolution_ID     integer,
  AddDat                     timestamp default now(),
  LegalCosts                 numeric(12,2),
  IsSpisDone                 char(1),
  Initiator_UrFiz_ID         integer,
  BegDatFI                   timestamp,
  EndDatFI                   timestamp,
  BegDatUV                   timestamp,
  EndDatUV                   timestamp,
  CadCost                    numeric(18,2),
  PlannedAppeal              char(1),
  SumAP                      numeric(19,2),
  SumPeni                    numeric(19,2),
  SumOplAP                   numeric(19,2),
  SumOplPE                   numeric(19,2),
  SumOplUV                   numeric(19,2),
  SumUV                      numeric(19,2),
  SumNU                      numeric(19,2),
  SumFI                      numeric(19,2),
  SumOplFI                   numeric(19,2),
  SumOplNU                   numeric(19,2),
  foreign key (Isk_ID) references Isk (ID)
);
create index isketap_isk_id on IskEtap (Isk_ID);
create index isketap_docs_id on IskEtap (Docs_ID);

create table IskEtapDocsLink (
  ID                         integer primary key,
  IskEtap_ID                 integer,
  Docs_ID                    integer,
  IsOsn                      char(1),
  LastAccess                 timestamp default now(),
  foreign key (IskEtap_ID) references IskEtap (ID)
);
create index isketapdocslink_isketap_id on IskEtapDocsLink (IskEtap_ID);
create index isketapdocslink_docs_id on IskEtapDocsLink (Docs_ID);

create table IskEtapDocsOutLink (
  ID                         integer primary key,
  IskEtap_ID                 integer,
  Docs_ID                    integer,
  IsOsn                      char(1),
  LastAccess                 timestamp default now(),
  foreign key (IskEtap_ID) references IskEtap (ID)
);
create index isketapdocsoutlink_isketap_id on IskEtapDocsOutLink (IskEtap_ID);
create index isketapdocsoutlink_docs_id on IskEtapDocsOutLink (Docs_ID);

create table IskPlaintiff (
  ID                         integer primary key,
  Isk_ID                     integer,
  Subj_ID                    integer,
  LastAccess                 timestamp default now(),
  User_ID                    integer,
  ChangeDat                  timestamp,
  IsMain                     char(1),
  foreign key (Isk_ID) references Isk (ID)
);
create index iskplaintiff_isk_id on IskPlaintiff (Isk_ID);
create index iskplaintiff_subj_id on IskPlaintiff (Subj_ID);

create table IskRespondent (
  ID                         integer primary key,
  Isk_ID                     integer,
  Subj_ID                    integer,
  LastAccess                 timestamp default now(),
  User_ID                    integer,
  ChangeDat                  timestamp,
  IsMain                     char(1),
  foreign key (Isk_ID) references Isk (ID)
);
create index iskrespondent_isk_id on IskRespondent (Isk_ID);
create index iskrespondent_subj_id on IskRespondent (Subj_ID);

create table IskThirdSide (
  ID                         integer primary key,
  Isk_ID                     integer,
  Subj_ID                    integer,
  LastAccess                 timestamp default now(),
  User_ID                    integer,
  ChangeDat                  timestamp,
  IsMain                     char(1),
  foreign key (Isk_ID) references Isk (ID)
);
create index iskthirdside_isk_id on IskThirdSide (Isk_ID);
create index iskthirdside_subj_id on IskThirdSide (Subj_ID);

-- Meetings of the claims commission.
create table IskMeeting (
  ID                         integer primary key,
  MNum                       integer,
  MDat                       timestamp,
  ProtocolDat                timestamp,
  AdmUsers_ID_Dir            integer,
  AdmUsers_ID_Leader         integer,
  LastAccess                 timestamp default now()
);
-- Meeting numbers run on a generator of their own.
create sequence gen.iskmeeting_mnum as integer minvalue 1 no cycle;

create table IskMeetingAgenda (
  ID                         integer primary key,
  IskMeeting_ID              integer,
  FIO                        varchar(512),
  UrFiz_ID                   integer,
  Adr                        varchar(512),
  Obj_ID                     integer,
  Subject                    varchar(2048),
  SpIskAgendaResult_ID       integer,
  ResultPrim                 varchar(1024),
  CourtName                  varchar(256),
  Prim                       varchar(1024),
  LastAccess                 timestamp default now(),
  foreign key (IskMeeting_ID) references IskMeeting (ID)
);
create index iskmeetingagenda_iskmeeting_id on IskMeetingAgenda (IskMeeting_ID);
create index iskmeetingagenda_urfiz_id on IskMeetingAgenda (UrFiz_ID);
create index iskmeetingagenda_obj_id on IskMeetingAgenda (Obj_ID);

create table IskMeetingMembers (
  ID                         integer primary key,
  IskMeeting_ID              integer,
  AdmUsers_ID_Member         integer,
  LastAccess                 timestamp default now(),
  foreign key (IskMeeting_ID) references IskMeeting (ID)
);
create index iskmeetingmembers_iskmeeting_id on IskMeetingMembers (IskMeeting_ID);

alter table UNachPlat add foreign key (Isk_ID) references Isk (ID);
