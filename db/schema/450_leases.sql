-- Lease contracts of both kinds and the tables shared by them.

-- Property lease, loan, pledge and tax-potential contracts with their supplementary agreements (Parent_ID).
create table Arenda (
  ID                         integer primary key,
  Group_ID                   integer,
  DogNum                     varchar(64),
  DogDat                     timestamp,
  Osob                       varchar(8000),
  BegDat                     timestamp,
  PlanEndDat                 timestamp,
  EndDat                     timestamp,
  EndReason                  varchar(1024),
  NachBegDat                 timestamp,
  IsDopSogl                  smallint default 0 not null,
  SpNapr_ID                  smallint,
  SpArType_ID                smallint,
  Parent_ID                  integer,
  SpState_ID                 smallint,
  Main_ID                    integer,
  SpArForm_ID                smallint,
  SpArDogType_ID             smallint,
  SpNazn_ID                  integer,
  PrintDat                   timestamp,
  FirstDayPenja              smallint,
  IsDolg                     char(1),
  Dolg_Dat                   timestamp,
  Dolg_Prim                  varchar(4096),
  Dolg_User_ID               integer,
  Dolg_PrintDat              timestamp,
  LastAccess                 timestamp default now(),
  SpUNPThreme_ID             integer,
  NoPenja                    char(1),
  CreateDat                  timestamp,
  StrahDat                   timestamp,
  TehDat                     timestamp,
  PredArenda_ID              integer,
  UstRegNum                  varchar(128),
  UstRegDat                  timestamp,
  DeliveryDat                timestamp,
  SpKBK_ID                   integer,
  SpOrgF_ID                  integer,
  R_FirstPercent             numeric(5,2),
  R_MonthCount               smallint,
  R_IsShiftSchedule          char(1),
  R_FPDay                    smallint,
  R_FPMonth                  smallint,
  R_NPDay                    smallint,
  R_NPMonth                  smallint,
  FactEndDat                 timestamp,
  SpBase_ID                  integer,
  Years                      smallint,
  R_FirstPayDat              timestamp,
  R_FirstSumma               numeric(18,2),
  InvestProjName             varchar(1024),
  SpDogTypeCategoryNC_ID     integer,
  SimpleNumber               integer,
  Prim                       varchar(8000),
  QADE_ID                    uuid,
  SpBegMoment_ID             integer,
  LArenda_ID                 integer,
  IsClosed                   char(1),
  Descript                   varchar(4096),
  R_SumInPer                 numeric(18,2),
  SpArhReason_ID             integer,
  R_ManualStartDat           timestamp,
  AdmUsers_ID                integer,
  IsDel                      char(1) default 'N',
  SpHozVed_ID                smallint,
  SpVidSob_ID                integer,
  SpUNPReestr_ID             smallint,
  DogRegNum                  varchar(32),
  ArSum                      numeric(18,2),
  ArLgotSum                  numeric(18,2),
  ArDatSum                   timestamp,
  ArTextSum                  varchar(4096),
  ArSTextSum                 varchar(512),
  ArBegDatSum                timestamp,
  ArEndDatSum                timestamp,
  BMSum                      numeric(18,2),
  BMSumDat                   timestamp,
  BMSumBegDat                timestamp,
  BMSumEndDat                timestamp,
  FullBegSum                 numeric(18,2),
  FullSumBegDat              timestamp,
  FullSumEndDat              timestamp,
  FullBegTextSum             varchar(2048),
  ArCreditSum                numeric(18,2),
  ArCreditSumDat             timestamp,
  ArCreditTextSum            varchar(1024),
  QFilterMain                varchar(8000) not null default ',',
  QFilterAdr                 varchar(8000) not null default ',',
  foreign key (Parent_ID) references Arenda (ID)
);
create index arenda_main_id on Arenda (Main_ID);
create index arenda_parent_id on Arenda (Parent_ID);
create index arenda_group_id on Arenda (Group_ID);
create index arenda_predarenda_id on Arenda (PredArenda_ID);
create index arenda_larenda_id on Arenda (LArenda_ID);
create index arenda_spardogtype_id_spstate_id on Arenda (SpArDogType_ID, SpState_ID);
create index arenda_dognum on Arenda (DogNum);

-- Land lease, land pledge and land tax-potential contracts; their ids lie at or above 700000000.
create table LArenda (
  ID                         integer primary key,
  DogNum                     varchar(64),
  DogDat                     timestamp,
  DogRegNum                  varchar(32),
  DogRegDat                  timestamp,
  UstRegNum                  varchar(128),
  UstRegDat                  timestamp,
  NachPerBegDat              timestamp,
  BegDat                     timestamp,
  PlanEndDat                 timestamp,
  EndDat                     timestamp,
  Years                      smallint,
  CreateDat                  timestamp,
  DeliveryDat                timestamp,
  PrintDat                   timestamp,
  Main_ID                    integer,
  Descript                   varchar(1024),
  EndReason                  varchar(1024),
  PredArenda_ID              integer,
  SpState_ID                 smallint,
  DogSubNum                  varchar(4),
  Parent_ID                  integer,
  Group_ID                   integer,
  NachPerEndDat              timestamp,
  NachBegDat                 timestamp,
  FirstDayPenja              smallint,
  SpKBK_ID                   integer,
  SpLArDogType_ID            smallint,
  IsDopSogl                  smallint default 0 not null,
  IsDolg                     char(1),
  Dolg_Dat                   timestamp,
  Dolg_User_ID               integer,
  Dolg_PrintDat              timestamp,
  LastAccess                 timestamp default now(),
  Dolg_Prim                  varchar(512),
  SpLBegMoment_ID            smallint,
  SpUNPThreme_ID             integer,
  NoPenja                    char(1),
  AutoProlong                char(1),
  SpPodReestr_ID             smallint,
  SpLArType_ID               smallint,
  SpOrgF_ID                  integer,
  R_FirstPercent             numeric(5,2),
  R_MonthCount               smallint,
  R_IsShiftSchedule          char(1),
  R_FPDay                    smallint,
  R_FPMonth                  smallint,
  R_NPDay                    smallint,
  R_NPMonth                  smallint,
  FactEndDat                 timestamp,
  SpBase_ID                  integer,
  R_FirstPayDat              timestamp,
  R_FirstSumma               numeric(18,2),
  SpDogTypeCategoryNC_ID     integer,
  SimpleNumber               integer,
  Prim                       varchar(8000),
  QADE_ID                    uuid,
  IsClosed                   char(1),
  Osob                       varchar(8000),
  Limitation                 varchar(8000),
  SpKatZem_ID                smallint,
  R_SumInPer                 numeric(18,2),
  AdmUsers_ID                integer,
  SpArhReason_ID             integer,
  R_ManualStartDat           timestamp,
  IsDel                      char(1) default 'N',
  InvestProjName             varchar(1024),
  SpHozVed_ID                smallint,
  SpVidSob_ID                integer,
  SpArForm_ID                smallint,
  ArSum                      numeric(18,2),
  ArLgotSum                  numeric(18,2),
  ArDatSum                   timestamp,
  ArTextSum                  varchar(4096),
  ArSTextSum                 varchar(512),
  ArBegDatSum                timestamp,
  ArEndDatSum                timestamp,
  FullBegSum                 numeric(18,2),
  FullSumBegDat              timestamp,
  FullSumEndDat              timestamp,
  FullBegTextSum             varchar(2048),
  QFilterMain                varchar(8000) not null default ',',
  QFilterAdr                 varchar(8000) not null default ',',
  foreign key (Parent_ID) references LArenda (ID)
);
create index larenda_main_id on LArenda (Main_ID);
create index larenda_parent_id on LArenda (Parent_ID);
create index larenda_group_id on LArenda (Group_ID);
create index larenda_predarenda_id on LArenda (PredArenda_ID);
create index larenda_splardogtype_id_spstate_id on LArenda (SpLArDogType_ID, SpState_ID);
create index larenda_dognum on LArenda (DogNum);

-- Objects of a contract of either table (Key_ID); Arenda_ID is the agreement that added the row.
create table ArObj (
  ID                         integer primary key,
  Key_ID                     integer,
  Arenda_ID                  integer,
  Obj_ID                     integer,
  S                          numeric(18,4),
  IsOsn                      char(1),
  LastAccess                 timestamp default now(),
  BegDat                     timestamp,
  EndDat                     timestamp,
  FromTo                     boolean default false,
  Parent_ID                  integer,
  Location                   varchar(4096),
  SpZona_ID                  smallint,
  IsDel                      varchar(1) default 'N'
);
create index arobj_key_id on ArObj (Key_ID);
create index arobj_arenda_id on ArObj (Arenda_ID);
create index arobj_obj_id on ArObj (Obj_ID);

-- Rent formulas.
create table Formula (
  ID                         integer primary key,
  Name                       varchar(128),
  LastAccess                 timestamp default now(),
  IsDel                      char(1) default 'N',
  Prim                       varchar(4096),
  ForNalog                   char(1),
  IsSeasonal                 char(1),
  BegDay                     smallint,
  BegMonth                   smallint,
  EndDay                     smallint,
  EndMonth                   smallint
);

create table Formula_Koef (
  ID                         integer primary key,
  SpKoef_ID                  integer,
  LastAccess                 timestamp default now(),
  Key_ID                     integer,
  IsMain                     char(1),
  NumOrder                   integer,
  IsDel                      varchar(1) default 'N',
  foreign key (Key_ID) references Formula (ID)
);
create index formula_koef_key_id on Formula_Koef (Key_ID);

-- Normative documents a formula rests on.
create table Formula_Docs (
  ID                         integer primary key,
  Formula_ID                 integer,
  Description                varchar(8000),
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now(),
  Docs_ID                    integer,
  foreign key (Formula_ID) references Formula (ID)
);
create index formula_docs_formula_id on Formula_Docs (Formula_ID);

create table ArObj_Formula (
  ID                         integer primary key,
  Key_ID                     integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now(),
  Formula_ID                 integer,
  BegDay                     smallint,
  BegMonth                   smallint,
  EndDay                     smallint,
  EndMonth                   smallint,
  IsDel                      varchar(1) default 'N',
  -- Key_ID is a contract object, or the contract's Main_ID for a formula of the whole contract
  foreign key (Formula_ID) references Formula (ID)
);
create index arobj_formula_key_id on ArObj_Formula (Key_ID);
create index arobj_formula_formula_id on ArObj_Formula (Formula_ID);

create table ArObj_Dolja (
  ID                         integer primary key,
  Key_ID                     integer,
  Arenda_ID                  integer,
  Dolja_Up                   numeric(19,4),
  Dolja_Down                 numeric(19,4),
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now(),
  Dolja_Prim                 varchar(1024),
  foreign key (Key_ID) references ArObj (ID)
);
create index arobj_dolja_key_id on ArObj_Dolja (Key_ID);
create index arobj_dolja_arenda_id on ArObj_Dolja (Arenda_ID);

-- Parties of a contract of either table: 1 main tenant, 2 sub-tenant, 10 previous tenant or heir, 11 co-owner.
create table arSubj (
  ID                         integer primary key,
  Key_ID                     integer,
  Subj_ID                    integer,
  LastAccess                 timestamp default now(),
  SpSubjType_ID              smallint,
  Arenda_ID                  integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  IsTestator                 char(1),
  IsAssignDatAsEndDat        char(1),
  Docs_ID                    integer,
  Dolja_Up                   numeric(19,4),
  Dolja_Down                 numeric(19,4),
  IsDel                      char(1) default 'N',
  Parent_ID                  integer,
  Dolja                      varchar(6)
);
create index arsubj_key_id on ArSubj (Key_ID);
create index arsubj_arenda_id on ArSubj (Arenda_ID);
create index arsubj_subj_id on ArSubj (Subj_ID);

-- Sub-lease of parts of a property object.
create table SubAr (
  ID                         integer primary key,
  ArSubj_ID                  integer,
  Parts_ID                   integer,
  S                          numeric(7,2),
  K                          numeric(5,2),
  IsDel                      char(1) default 'N',
  LastAccess                 timestamp default now(),
  ArSum                      numeric(12,2),
  NaznVal                    numeric(9,2),
  SpNazn_ID                  integer,
  foreign key (ArSubj_ID) references ArSubj (ID)
);
create index subar_arsubj_id on SubAr (ArSubj_ID);
create index subar_parts_id on SubAr (Parts_ID);

-- Sub-lease of land-plot areas.
create table LSubAr (
  ID                         integer primary key,
  ArSubj_ID                  integer,
  ArObj_ID                   integer,
  S                          numeric(13,2),
  SpLNazn_ID                 integer,
  LastAccess                 timestamp default now(),
  Dolja_Up                   numeric(19,4),
  Dolja_Down                 numeric(19,4),
  SpLZNaznNlg_ID             integer,
  SpLZNazn1_ID               integer,
  SpLZNazn_ID                integer,
  SpLKNazn_ID                integer,
  K                          numeric(27,17),
  NaznVal                    numeric(9,2),
  IsDel                      varchar(1) default 'N',
  foreign key (ArSubj_ID) references ArSubj (ID),
  foreign key (ArObj_ID) references ArObj (ID)
);
create index lsubar_arsubj_id on LSubAr (ArSubj_ID);
create index lsubar_arobj_id on LSubAr (ArObj_ID);

-- Recipients of the rent of a contract and their shares.
create table ArPoluch (
  ID                         integer primary key,
  Key_ID                     integer,
  LastAccess                 timestamp default now(),
  Poluch_ID                  integer,
  SpPoluchType_ID            smallint,
  Dolja                      numeric(9,2),
  BegDat                     timestamp,
  EndDat                     timestamp,
  IsDel                      varchar(1) default 'N'
);
create index arpoluch_key_id on ArPoluch (Key_ID);
create index arpoluch_poluch_id on ArPoluch (Poluch_ID);


-- Accrual scheme history of a contract.
create table UNPThreme (
  ID                         integer primary key,
  Key_ID                     integer,
  SpUNPThreme_ID             integer,
  BegDat                     timestamp,
  EndDat                     timestamp,
  LastAccess                 timestamp default now(),
  User_ID                    integer,
  Arenda_ID                  integer
);
create index unpthreme_key_id on UNPThreme (Key_ID);
create index unpthreme_arenda_id on UNPThreme (Arenda_ID);
