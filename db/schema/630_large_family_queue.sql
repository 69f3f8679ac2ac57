-- Large-family queue for land plots.

-- Queue of large families for land plots (SpState_ID 2 waiting, 3 archive).
create table CitizensManyChildren (
  ID                         integer primary key,
  SpCMCKind_ID               integer,
  UrFiz_ID                   integer not null,
  Number                     integer,
  SpState_ID                 smallint,
  DatIn                      timestamp,
  DatOut                     timestamp,
  SpCMCReasonIn_ID           integer,
  SpCMCReasonOut_ID          integer,
  DocCollectionDat           timestamp,
  DocsIn_ID                  integer,
  DocsOut_ID                 integer,
  Prim                       varchar(2048),
  SpCMCKatLgot_ID            integer,
  Obj_ID                     integer,
  SpCMCIncomingWay_ID        integer,
  SpCMCDocCompleteness_ID    integer,
  EGRPSpCMCRequestForm_ID    integer,
  EGRPDatOut                 timestamp,
  EGRPDatIn                  timestamp,
  ZUSpCMCRequestForm_ID      integer,
  ZUDatOut                   timestamp,
  ZUDatIn                    timestamp,
  NReestr                    integer,
  LastAccess                 timestamp default now(),
  KatLgot                    varchar(4000),
  FamilyComposition          integer,
  ObjS                       numeric(18,4),
  FirstNumber                integer
);
create index citizensmanychildren_urfiz_id on CitizensManyChildren (UrFiz_ID);
create index citizensmanychildren_spcmckind_id_spstate_id_number on CitizensManyChildren (SpCMCKind_ID, SpState_ID, Number);
-- the register list's order, for one queue kind or for several
create index citizensmanychildren_spcmckind_id_number on CitizensManyChildren (SpCMCKind_ID, Number);
create index citizensmanychildren_number on CitizensManyChildren (Number);
create index citizensmanychildren_obj_id on CitizensManyChildren (Obj_ID);

create table CMCApplicant (
  ID                         integer primary key,
  Key_ID                     integer,
  UrFiz_ID                   integer,
  IsOsn                      char(1),
  LastAccess                 timestamp default now(),
  BegDat                     timestamp,
  EndDat                     timestamp,
  SpCMCReasonOut_ID          integer,
  Prim                       varchar(4096),
  DocsIn_ID                  integer,
  DocsOut_ID                 integer,
  foreign key (Key_ID) references CitizensManyChildren (ID)
);
create index cmcapplicant_key_id on CMCApplicant (Key_ID);
create index cmcapplicant_urfiz_id on CMCApplicant (UrFiz_ID);

-- Sessions of plot distribution.
create table CMCSession (
  ID                         integer primary key,
  Name                       varchar(256),
  SpClassification_ID        integer,
  SpCMCKind_ID               integer,
  BegDate                    timestamp,
  EndDate                    timestamp,
  LastAccess                 timestamp default now()
);

create table CMCStage (
  ID                         integer primary key,
  Key_ID                     integer,
  SpCMCStage_ID              integer,
  Obj_ID                     integer,
  Descript                   varchar(4096),
  BegDat                     timestamp,
  EndDat                     timestamp,
  SpCMCStageResult_ID        integer,
  DocsIn_ID                  integer,
  DocsOut_ID                 integer,
  LastAccess                 timestamp default now(),
  CMCSession_ID              integer,
  foreign key (Key_ID) references CitizensManyChildren (ID),
  foreign key (CMCSession_ID) references CMCSession (ID)
);
create index cmcstage_key_id on CMCStage (Key_ID);
create index cmcstage_obj_id on CMCStage (Obj_ID);

create table CMCObj (
  ID                         integer primary key,
  Obj_ID                     integer,
  CMCSession_ID              integer,
  LastAccess                 timestamp default now(),
  foreign key (CMCSession_ID) references CMCSession (ID)
);
create index cmcobj_cmcsession_id on CMCObj (CMCSession_ID);
create index cmcobj_obj_id on CMCObj (Obj_ID);

create table CMCSubj (
  ID                         integer primary key,
  CMC_ID                     integer,
  CMCSession_ID              integer,
  LastAccess                 timestamp default now(),
  foreign key (CMCSession_ID) references CMCSession (ID),
  foreign key (CMC_ID) references CitizensManyChildren (ID)
);
create index cmcsubj_cmcsession_id on CMCSubj (CMCSession_ID);
create index cmcsubj_cmc_id on CMCSubj (CMC_ID);

-- Renumberings of a queue kind (Key_ID).
create table CMCReNumbering (
  ID                         integer primary key,
  Dat                        timestamp,
  User_ID                    integer,
  Key_ID                     integer,
  ReasonText                 varchar(2048),
  ReasonPrim                 varchar(2048),
  LastAccess                 timestamp default now()
);
create index cmcrenumbering_key_id on CMCReNumbering (Key_ID);

create table CMCReNumProtocol (
  ID                         integer primary key,
  CMCReNumbering_ID          integer,
  Key_ID                     integer,
  OldNum                     integer,
  NewNum                     integer,
  LastAccess                 timestamp default now(),
  foreign key (CMCReNumbering_ID) references CMCReNumbering (ID),
  foreign key (Key_ID) references CitizensManyChildren (ID)
);
create index cmcrenumprotocol_cmcrenumbering_id on CMCReNumProtocol (CMCReNumbering_ID);
create index cmcrenumprotocol_key_id on CMCReNumProtocol (Key_ID);


