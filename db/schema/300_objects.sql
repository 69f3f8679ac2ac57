-- Accounting objects: premises and property objects, land plots, buildings, other cards, addresses.
-- Appart, Land, Build, Cards and UrFiz draw their ids from one shared space, so a detail row's Key_ID
-- names exactly one card.

CREATE TABLE Appart (
  ID integer PRIMARY KEY,
  Main_ID integer,
  Parent_ID integer,
  Obj_ID integer,               -- the property object a premises belongs to
  MainObj_ID integer,
  Build_ID integer,
  Land_ID integer,
  NKar varchar(128),
  FullName varchar(8000),
  Name varchar(1024),
  SpState_ID smallint,
  SpReestr_ID smallint,
  SpBase_ID integer,
  Location varchar(8000),
  OtherInfo varchar(8000),
  SpPomType_ID smallint,
  SpPomKind_ID smallint,
  SpNazn_ID integer,
  SpKatBuild_ID integer,
  Build_Year smallint,
  Prim varchar(8000),
  Memorial char(1) DEFAULT 'N',
  NArh varchar(10),
  BegDat timestamp,
  EndDat timestamp,
  Kadastr varchar(512),
  SpKvartal_ID integer,
  KNum varchar(128),
  KNum2 varchar(32),
  KNum3 varchar(32),
  KNumPrim varchar(2048),
  KNumDat timestamp,
  DocsKNum_ID integer,
  NormalKNum varchar(128),
  Appartment varchar(16),
  SpCreateReason_ID smallint,
  DocsIn_ID integer,
  SpArhReason_ID smallint,
  DocsOut_ID integer,
  IsSKB char(1) DEFAULT 'N',
  IsNoReg char(1) DEFAULT 'N',
  IsSMBusiness char(1) DEFAULT 'N',
  AdmUsers_ID_Curator integer,
  NaznPrim varchar(4096),
  FAdressMask varchar(8000),    -- main address text kept by the address triggers
  IsDel char(1) DEFAULT 'N',
  AddUser_ID integer,
  AddDat timestamp,
  ChangeUser_ID integer,
  ChangeDat timestamp,
  DelUser_ID integer,
  DelDat timestamp,
  LastAccess timestamp DEFAULT now(),
  InKazna varchar(1),
  SpPodReestr_ID smallint,
  QFilterMain varchar(8000) not null default ',',
  QFilterAdr varchar(8000) not null default ','
);
CREATE INDEX Appart_Main_ID ON Appart (Main_ID);
CREATE INDEX Appart_Parent_ID ON Appart (Parent_ID);
CREATE INDEX Appart_Obj_ID ON Appart (Obj_ID);
CREATE INDEX Appart_MainObj_ID ON Appart (MainObj_ID);
CREATE INDEX Appart_Build_ID ON Appart (Build_ID);
CREATE INDEX Appart_Land_ID ON Appart (Land_ID);
CREATE INDEX Appart_SpReestr_ID ON Appart (SpReestr_ID, SpState_ID);
-- the register list's order: its first page read off the index, for one register or for several
CREATE INDEX Appart_SpReestr_ID_FullName ON Appart (SpReestr_ID, FullName, ID);
CREATE INDEX Appart_FullName ON Appart (FullName, ID);
CREATE INDEX Appart_NKar ON Appart (NKar);

CREATE TABLE Land (
  ID integer PRIMARY KEY,
  Main_ID integer,
  Parent_ID integer,
  Obj_ID integer,               -- the plot a share belongs to
  NKar varchar(128),
  SpState_ID smallint,
  SpReestr_ID smallint,
  SpBase_ID integer,
  Prim varchar(8000),
  OtherInfo varchar(512),
  BegDat timestamp,
  EndDat timestamp,
  SpCreateReason_ID smallint,
  DocsIn_ID integer,
  NArh varchar(6),
  SpArhReason_ID smallint,
  DocsOut_ID integer,
  SpKvartal_ID integer,
  KNum varchar(7),              -- number within the cadastral quarter
  NormalKNum varchar(128),
  KNumPrim varchar(2048),
  KNumDat timestamp,
  DocsKNum_ID integer,
  Kadastr varchar(512),
  Descript varchar(4096),
  JilStroy char(1) DEFAULT 'N',
  IndJilStroy char(1) DEFAULT 'N',
  IsNoReg char(1) DEFAULT 'N',
  IsSMBusiness char(1) DEFAULT 'N',
  ForIFNS char(1) DEFAULT 'N',
  IFNSUnloadDat timestamp,
  PositionDKK varchar(2),
  InSeveralMO char(1) DEFAULT 'N',
  FAdressMask varchar(8000),
  IsDel char(1) DEFAULT 'N',
  AddUser_ID integer,
  AddDat timestamp,
  ChangeUser_ID integer,
  ChangeDat timestamp,
  DelUser_ID integer,
  DelDat timestamp,
  LastAccess timestamp DEFAULT now(),
  SpKatZem_ID smallint,
  SpZona_ID smallint,
  SpHozVed_ID smallint,
  QFilterMain varchar(8000) not null default ',',
  QFilterAdr varchar(8000) not null default ','
);
CREATE INDEX Land_Main_ID ON Land (Main_ID);
CREATE INDEX Land_Parent_ID ON Land (Parent_ID);
CREATE INDEX Land_Obj_ID ON Land (Obj_ID);
CREATE INDEX Land_SpReestr_ID ON Land (SpReestr_ID, SpState_ID);
CREATE INDEX Land_Kvartal ON Land (SpKvartal_ID, KNum);

-- Address objects (the buildings register); the address itself lives in Adr.
CREATE TABLE Build (
  ID integer PRIMARY KEY,
  Total_S numeric(9,2),
  Build_Year smallint,
  K_Terr numeric(5,2),
  SpBase_ID integer,
  SpKatBuild_ID integer,
  Prim varchar(8000),
  LastAccess timestamp DEFAULT now(),
  SpAdrType_ID smallint,
  SpArea_ID integer,
  SpGorod_ID integer,
  SpRai_ID smallint,
  SpNP_ID integer,
  SpStreet_ID integer,
  PostIndex integer,
  Dom varchar(128),
  Litera varchar(64),
  AdrOther varchar(8000)
);

-- Cards of other kinds (kind in SpCardsType_ID).
CREATE TABLE Cards (
  ID integer PRIMARY KEY,
  Main_ID integer,
  Parent_ID integer,
  SpCardsType_ID integer,
  SpBase_ID integer,
  SpState_ID smallint,
  Name varchar(1024),
  FullName varchar(8000),
  BegDat timestamp,
  EndDat timestamp,
  Prim varchar(8000),
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Cards_Main_ID ON Cards (Main_ID);
CREATE INDEX Cards_SpCardsType_ID ON Cards (SpCardsType_ID);

-- Addresses of any card (object, plot, building, subject); type 0 is the main address.
CREATE TABLE Adr (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpAdrType_ID smallint NOT NULL DEFAULT 0,
  SpArea_ID integer,
  SpGorod_ID integer,
  SpNP_ID integer,
  SpRai_ID smallint,
  SpStreet_ID integer,
  PostIndex integer,
  Dom varchar(128),
  Litera varchar(64),
  Korpus varchar(32),
  Kv varchar(32),
  Room varchar(32),
  AdrOther varchar(8000),
  Code varchar(128),
  DopField1 varchar(128),
  DopField2 varchar(128),
  SequenceCorner smallint,
  SpDom_ID integer,
  SpPlanStruct_ID integer,
  SpAreaRegion_ID integer,
  SpAreaRaion_ID integer,
  SpAreaSelsovet_ID integer,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now(),
  Region varchar(152),
  RegionPrefix varchar(10),
  Raion varchar(152),
  RaionPrefix varchar(10),
  Selsovet varchar(64),
  SelsovetPrefix varchar(10),
  Gorod varchar(96),
  GorodPrefix varchar(32),
  Rai varchar(32),
  NP varchar(96),
  NPPrefix varchar(32),
  PlanStruct varchar(96),
  PlanStructPrefix varchar(10),
  Street varchar(96),
  StreetPrefix varchar(32),
  FullAdrStr varchar(8000),
  CONSTRAINT Adr_PostIndex CHECK (PostIndex IS NULL OR PostIndex BETWEEN 0 AND 999999),
  CONSTRAINT Adr_SequenceCorner CHECK (SequenceCorner IS NULL OR SequenceCorner BETWEEN 0 AND 255)
);
CREATE INDEX Adr_Key_ID ON Adr (Key_ID, SpAdrType_ID);
CREATE INDEX Adr_SpStreet_ID ON Adr (SpStreet_ID);
