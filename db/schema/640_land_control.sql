-- Land control: plans, inspections, stages, violations and prescriptions.

-- Inspection plans.
create table zkPlan (
  ID                         integer primary key,
  zkSpReestr_ID              integer not null,
  Year                       smallint not null,
  SpPeriod_ID                integer,
  Num                        varchar(64),
  Dat                        timestamp,
  zkSpPlanState_ID           integer,
  Prim                       varchar(8000),
  LastAccess                 timestamp default now(),
  NumPeriod                  integer
);
create index zkplan_zkspreestr_id_year on zkPlan (zkSpReestr_ID, Year);

-- Land-control inspections.
create table zkMain (
  ID                         integer primary key,
  Parent_ID                  integer,
  zkSpReestr_ID              integer,
  Year                       integer,
  SpPeriod_ID                integer,
  zkSpForm_ID                integer,
  zkSpKat_ID                 integer,
  zkSpState_ID               integer,
  zkSpPlanDuration_ID        integer,
  SpMonth_ID                 smallint,
  Descript                   varchar(8000),
  InitiatorStr               varchar(1024),
  Subj_ID                    integer,
  NoticePostDat              timestamp,
  zkSpNoticeType_ID          integer,
  NoticeHandingDat           timestamp,
  zkSpResult_ID              integer,
  ResultText                 varchar(8000),
  ResultDocs_ID              integer,
  FReestrNum                 varchar(64),
  CrossOrgName               varchar(1024),
  Kurator_ID                 integer,
  Inspector_ID               integer,
  Prim                       varchar(8000),
  PlanBegDat                 timestamp,
  PlanEndDat                 timestamp,
  PoruchEndDat               timestamp,
  BegDat                     timestamp,
  EndDat                     timestamp,
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  LastAccess                 timestamp default now(),
  zkPlan_ID                  integer,
  foreign key (zkPlan_ID) references zkPlan (ID)
);
create index zkmain_parent_id on zkMain (Parent_ID);
create index zkmain_zkspreestr_id_year on zkMain (zkSpReestr_ID, Year);
create index zkmain_subj_id on zkMain (Subj_ID);
create index zkmain_zkplan_id on zkMain (zkPlan_ID);

create table zkObj (
  ID                         integer primary key,
  zkMain_ID                  integer,
  Obj_ID                     integer,
  Arenda_ID                  integer,
  MeasureMade_ID             integer,
  zkSpToolsMeasure_ID        integer,
  MeasureS                   numeric(19,4),
  MeasureSpecNotes           varchar(8000),
  InspectionPrim             varchar(8000),
  ViolationText              varchar(8000),
  FineSum                    numeric(15,2),
  Prim                       varchar(8000),
  LastAccess                 timestamp default now(),
  foreign key (zkMain_ID) references zkMain (ID)
);
create index zkobj_zkmain_id on zkObj (zkMain_ID);
create index zkobj_obj_id on zkObj (Obj_ID);
create index zkobj_arenda_id on zkObj (Arenda_ID);

create table zkEtap (
  ID                         integer primary key,
  zkMain_ID                  integer,
  zkSpEtap_ID                integer,
  Descript                   varchar(8000),
  Executor_ID                integer,
  zkSpEtapResult_ID          integer,
  ResultText                 varchar(8000),
  Prim                       varchar(8000),
  Docs_ID                    integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  LastAccess                 timestamp default now(),
  foreign key (zkMain_ID) references zkMain (ID)
);
create index zketap_zkmain_id on zkEtap (zkMain_ID);

create table zkEtapDocsLink (
  ID                         integer primary key,
  zkEtap_ID                  integer,
  Docs_ID                    integer,
  IsOsn                      char(1),
  LastAccess                 timestamp default now(),
  foreign key (zkEtap_ID) references zkEtap (ID)
);
create index zketapdocslink_zketap_id on zkEtapDocsLink (zkEtap_ID);
create index zketapdocslink_docs_id on zkEtapDocsLink (Docs_ID);

create table zkViolation (
  ID                         integer primary key,
  zkObj_ID                   integer,
  zkSpViolation_ID           integer,
  LastAccess                 timestamp default now(),
  foreign key (zkObj_ID) references zkObj (ID)
);
create index zkviolation_zkobj_id on zkViolation (zkObj_ID);

create table zkPrescript (
  ID                         integer primary key,
  zkObj_ID                   integer,
  zkSpPrescriptType_ID       integer,
  zkSpPrescript_ID           integer,
  PrescriptText              varchar(8000),
  ExpiryDat                  timestamp,
  Sum                        numeric(15,2),
  SumP                       numeric(15,2),
  ExecutionText              varchar(8000),
  ExecutionDat               timestamp,
  PaySum                     numeric(15,2),
  PaySumP                    numeric(15,2),
  Docs_ID                    integer,
  IsRevoked                  char(1),
  RevokedDat                 timestamp,
  RevokedDocs_ID             integer,
  Prim                       varchar(8000),
  LastAccess                 timestamp default now(),
  foreign key (zkObj_ID) references zkObj (ID)
);
create index zkprescript_zkobj_id on zkPrescript (zkObj_ID);

create table zkCrossOrg (
  ID                         integer primary key,
  zkMain_ID                  integer,
  zkSpCrossOrg_ID            integer,
  LastAccess                 timestamp default now(),
  foreign key (zkMain_ID) references zkMain (ID)
);
create index zkcrossorg_zkmain_id on zkCrossOrg (zkMain_ID);

-- Stage reminders a user has read.
create table zkUserEtapReminderRead (
  ID                         integer primary key,
  AdmUsers_ID                integer,
  zkEtap_ID                  integer,
  zkSpEtapReminder_ID        integer,
  ReadDat                    timestamp,
  LastAccess                 timestamp default now(),
  foreign key (zkEtap_ID) references zkEtap (ID)
);
create index zkuseretapreminderread_admusers_id_zketap_id on zkUserEtapReminderRead (AdmUsers_ID, zkEtap_ID);
