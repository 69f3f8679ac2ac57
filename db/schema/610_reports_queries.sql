-- Reports and the query library.

-- Report catalogue with the report templates.
create table SpReports (
  ID                         integer primary key,
  Name                       varchar(256),
  Body                       bytea,
  Prim                       varchar(8000),
  SpReportTheme_ID           integer,
  IsShow                     char(1),
  LastAccess                 timestamp default now(),
  SpFormatReport_ID          smallint,
  WorkName                   varchar(64),
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  SpProcAfterReport_ID       integer,
  LinkedSpReport_ID          integer,
  IsSaveAfterView            char(1),
  SaveFilePath               varchar(1024),
  SaveFileName               varchar(1024),
  ForQADE                    char(1),
  SpProcBeforeReport_ID      integer,
  IsDel                      char(1) default 'N',
  ForSyncZEREV               char(1),
  DefExportType              integer,
  ExportToZEREVAsPDF         char(1)
);
create index spreports_spreporttheme_id on SpReports (SpReportTheme_ID);
create index spreports_workname on SpReports (WorkName);

-- Object kinds a report is offered for.
create table RepObj (
  ID                         integer primary key,
  WorkName                   varchar(50),
  SpReports_ID               integer,
  SpRepObj_Id                smallint,
  Desk                       varchar(50),
  LastAccess                 timestamp default now(),
  LastAcess                  timestamp default now(),
  foreign key (SpReports_ID) references SpReports (ID)
);
create index repobj_spreports_id on RepObj (SpReports_ID);
create index repobj_sprepobj_id on RepObj (SpRepObj_ID);

-- Parameters handed to the procedure run after a report, per report session.
create table ProcAfterReportParams (
  ID                         integer primary key,
  Session_ID                 varchar(64) not null,
  SpReports_ID               integer,
  Name                       varchar(128),
  Val                        varchar(8000),
  LastAccess                 timestamp default now()
);
create index procafterreportparams_session_id on ProcAfterReportParams (Session_ID);

-- Query library.
create table qlMain (
  ID                         integer primary key,
  name                       varchar(256),
  qlSpTheme_ID               smallint,
  qlSpObjType_ID             smallint,
  SpRepObj_ID                smallint,
  IDName                     varchar(32),
  Body                       text,
  ParsedBody                 text,
  Delimiter                  char(1),
  LastAccess                 timestamp default now(),
  Prim                       varchar(2048),
  WorkName                   varchar(64),
  AddUser_ID                 integer,
  AddDat                     timestamp default now(),
  ChangeUser_ID              integer,
  ChangeDat                  timestamp,
  ResultFileName             varchar(256),
  IsDel                      char(1) default 'N',
  TypeGUID                   varchar(38)
);
create index qlmain_qlsptheme_id on qlMain (qlSpTheme_ID);
create index qlmain_workname on qlMain (WorkName);

-- Parameters of a library query (qlSpParamType_ID 1,2 text, 3 integer, 4 date, 5 number, 6 list).
create table qlParams (
  ID                         integer primary key,
  qlMain_ID                  integer,
  Name                       varchar(128),
  qlSpParamType_ID           smallint,
  SpravSql                   varchar(4000),
  StrPos                     integer,
  UseFlag                    smallint,
  UseDelimiter               smallint,
  IsRequired                 char(1),
  DefaultValue               varchar(512),
  Prim                       varchar(128),
  OrderNum                   integer,
  LastAccess                 timestamp default now(),
  foreign key (qlMain_ID) references qlMain (ID)
);
create index qlparams_qlmain_id on qlParams (qlMain_ID);
