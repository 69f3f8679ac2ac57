-- Subjects (organisations, entrepreneurs, persons) and their details.

CREATE TABLE UrFiz (
  ID integer PRIMARY KEY,
  Main_ID integer,
  Parent_ID integer,
  NKar varchar(128),
  SpState_ID smallint,
  Papka varchar(10),
  SpReestr_ID smallint,
  SpBase_ID integer,
  Name varchar(512),
  FullName varchar(900),
  Hist_Name varchar(512),
  Hist_ID integer,
  INN varchar(20),
  EMail varchar(255),
  SpOrgF_ID integer,
  SpVidD_ID smallint,
  SpVidSob_ID smallint,
  SpPlatRai_ID smallint,
  Dir varchar(512),
  DirPost varchar(512),
  Buh varchar(40),
  Modif varchar(256),
  Appar varchar(256),
  ObjName varchar(512),
  Prim varchar(4096),
  NArh varchar(6),
  BegDat timestamp,
  EndDat timestamp,
  SpCreateReason_ID smallint,
  DocsIn_ID integer,
  SpArhReason_ID smallint,
  DocsOut_ID integer,
  SpDolgReason_ID integer,
  SpPaspType_ID integer,
  PaspSer varchar(32),
  PaspNum varchar(32),
  PaspDat timestamp,
  PaspOrg varchar(512),
  PaspOrgCode varchar(32),
  DatR timestamp,
  PlaceR varchar(512),
  SpPol_ID smallint,
  SurName varchar(256),
  FirstName varchar(64),
  Patronymic varchar(64),
  DeathDat timestamp,
  NIsDolg char(1) DEFAULT 'N',
  NDolg_Prim varchar(2048),
  NDolg_Dat timestamp,
  NDolg_User_ID integer,
  NSpDolgReason_ID integer,
  LIsDolg char(1) DEFAULT 'N',
  LDolg_Prim varchar(2048),
  LDolg_Dat timestamp,
  LDolg_User_ID integer,
  LSpDolgReason_ID integer,
  UNP_Ar char(1) DEFAULT 'N',
  IsRequiredAccount char(1) DEFAULT 'N',
  IsSMBusiness char(1) DEFAULT 'N',
  BalObjINCounter integer,      -- counters of identification numbers of the objects on its balance
  BalDIObjINCounter integer,
  FAdressMask varchar(8000),
  IsDel char(1) DEFAULT 'N',
  AddUser_ID integer,
  AddDat timestamp,
  ChangeUser_ID integer,
  ChangeDat timestamp,
  DelUser_ID integer,
  DelDat timestamp,
  LastAccess timestamp DEFAULT now(),
  QFilterMain varchar(8000) not null default ',',
  QFilterPasp varchar(8000) not null default ',',
  QFilterAdr varchar(8000) not null default ','
);
CREATE INDEX UrFiz_Main_ID ON UrFiz (Main_ID);
CREATE INDEX UrFiz_Parent_ID ON UrFiz (Parent_ID);
CREATE INDEX UrFiz_INN ON UrFiz (INN);
CREATE INDEX UrFiz_Name ON UrFiz (Name);
CREATE INDEX UrFiz_SpReestr_ID ON UrFiz (SpReestr_ID, SpState_ID);
-- the register list's order: its first page read off the index, for one register or for several
CREATE INDEX UrFiz_SpReestr_ID_FullName ON UrFiz (SpReestr_ID, FullName, ID);
CREATE INDEX UrFiz_FullName ON UrFiz (FullName, ID);

CREATE TABLE Tel (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpTelType_ID smallint,
  SpTelVlad_ID smallint,
  TelNum varchar(128),
  Prim varchar(2048),
  BegDat timestamp,
  EndDat timestamp,
  Docs_ID integer,
  FIO varchar(256),
  TelVladPrim varchar(4096),
  DatR timestamp,
  IsDir char(1) DEFAULT 'N',
  IsBuh char(1) DEFAULT 'N',
  ContractPeriod smallint,
  ContractDat timestamp,
  EMail varchar(255),
  LastAccess timestamp DEFAULT now(),
  IsDel varchar(1) default 'N',
  User_ID integer,
  ChangeDat timestamp
);
CREATE INDEX Tel_Key_ID ON Tel (Key_ID);

CREATE TABLE UrFizNameHist (
  ID integer PRIMARY KEY,
  UrFiz_ID integer NOT NULL,
  Name varchar(256),
  FullName varchar(1024),
  SurName varchar(256),
  FirstName varchar(64),
  Patronymic varchar(64),
  BegDat timestamp,
  EndDat timestamp,
  Prim varchar(8000),
  Docs_ID integer,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX UrFizNameHist_UrFiz_ID ON UrFizNameHist (UrFiz_ID);

-- Financial results by year and period.
CREATE TABLE Balans (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpBalans_ID smallint,
  Summa numeric(18,2),
  PredSumma1 numeric(18,2),
  PredSumma2 numeric(18,2),
  SpBalansPeriod_ID smallint,
  God smallint,
  Docs_ID integer,
  Prim varchar(4096),
  User_ID integer,
  ChangeDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Balans_Key_ID ON Balans (Key_ID, God);

-- Bank accounts.
CREATE TABLE Bank (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpBank_ID smallint,
  BegDat timestamp,
  EndDat timestamp,
  LSH varchar(25),
  RSH varchar(25),
  Poluch varchar(1024),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Bank_Key_ID ON Bank (Key_ID);

-- Family members of a subject or of a queue card: a linked subject or their own name and birth date.
CREATE TABLE Family (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  UrFiz_ID integer,
  SpFamily_ID smallint,
  SpPol_ID smallint,
  DatR timestamp,
  Fm varchar(32),
  Im varchar(32),
  Ot varchar(32),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Family_Key_ID ON Family (Key_ID);
CREATE INDEX Family_UrFiz_ID ON Family (UrFiz_ID);
CREATE TABLE FamilyDocsLink (
  ID integer PRIMARY KEY,
  Key_ID integer,
  Family_ID integer NOT NULL,
  Docs_ID integer NOT NULL,
  IsOsn char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX FamilyDocsLink_Family_ID ON FamilyDocsLink (Family_ID);

-- Bankruptcy cases, their steps, creditors' meetings and the sessions of a step.
CREATE TABLE BankrotMain (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpBankrotState_ID smallint,
  BegDat timestamp,
  EndDat timestamp,
  DeloNum varchar(32),
  Prim varchar(8000),
  AdmUser_ID_Responsible integer,
  LastAccess timestamp DEFAULT now(),
  IsDel varchar(1) default 'N',
  User_ID integer,
  ChangeDat timestamp,
  AddUser_ID integer,
  AddDat timestamp
);
CREATE INDEX BankrotMain_Key_ID ON BankrotMain (Key_ID);
CREATE TABLE BankrotStep (
  ID integer PRIMARY KEY,
  BankrotMain_ID integer NOT NULL,
  SpBankrot_ID smallint,
  BegDat timestamp,
  EndDat timestamp,
  Docs_ID integer,
  Prim varchar(4096),
  User_ID integer,
  ChangeDat timestamp,
  Org_ID integer,
  Manager_ID integer,
  Kreditor_ID integer,
  ConventionDat timestamp,
  ConventionQ varchar(4096),
  SummZadolgFirst numeric(12,2),
  SummZadolgSecond numeric(12,2),
  SummZadolgThird numeric(12,2),
  SummAll numeric(14,2),
  Kolvo integer,
  ReestrPrim varchar(1024),
  DvigImvoSum numeric(12,2),
  NedvigImvoSum numeric(12,2),
  ZemUchastkiSum numeric(12,2),
  DebitZadolgSum numeric(12,2),
  ImvoZalogSum numeric(12,2),
  DvigImvoPrim varchar(4096),
  NedvigImvoPrim varchar(4096),
  ZemUchastkiPrim varchar(4096),
  DebitZadolgPrim varchar(4096),
  ImvoZalogPrim varchar(4096),
  BankruptcyPublishedDat timestamp,
  BankruptcyPublishedNum varchar(32),
  BankruptcyPublishedSMI varchar(1024),
  NoPenja char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX BankrotStep_BankrotMain_ID ON BankrotStep (BankrotMain_ID);
CREATE TABLE BankrotSK (
  ID integer PRIMARY KEY,
  BankrotMain_ID integer NOT NULL,
  SpBankrot_ID smallint,
  PlanDat timestamp,
  Dat timestamp,
  Povestka varchar(2048),
  Members varchar(2048),
  Result varchar(2048),
  Prim varchar(2048),
  User_ID integer,
  ChangeDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX BankrotSK_BankrotMain_ID ON BankrotSK (BankrotMain_ID);
CREATE TABLE BankrotStepConv (
  ID integer PRIMARY KEY,
  BankrotStep_ID integer NOT NULL,
  ConventionDat timestamp,
  ConventionQ varchar(4096),
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX BankrotStepConv_BankrotStep_ID ON BankrotStepConv (BankrotStep_ID);

-- Boards of directors and revision commissions of a company held as shares, and their members.
CREATE TABLE DirCouncil (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Name varchar(256),
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX DirCouncil_Key_ID ON DirCouncil (Key_ID);
CREATE TABLE DirectorsCouncil (
  ID integer PRIMARY KEY,
  Key_ID integer,
  DirCouncil_ID integer NOT NULL,
  FIO varchar(128),
  Post varchar(256),
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX DirectorsCouncil_DirCouncil_ID ON DirectorsCouncil (DirCouncil_ID);
CREATE TABLE RevCom (LIKE DirCouncil INCLUDING DEFAULTS INCLUDING CONSTRAINTS);
ALTER TABLE RevCom ADD PRIMARY KEY (ID);
CREATE INDEX RevCom_Key_ID ON RevCom (Key_ID);
CREATE TABLE RevisionCom (
  ID integer PRIMARY KEY,
  Key_ID integer,
  RevCom_ID integer NOT NULL,
  FIO varchar(128),
  Post varchar(256),
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX RevisionCom_RevCom_ID ON RevisionCom (RevCom_ID);

CREATE TABLE DirCouncilMeeting (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Dat timestamp,
  Agenda varchar(4096),
  Result varchar(4096),
  IsInternally char(1) DEFAULT 'N',
  PrFiles_ID integer,           -- the file of the minutes
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX DirCouncilMeeting_Key_ID ON DirCouncilMeeting (Key_ID);
CREATE TABLE ShareholdGenMeeting (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Dat timestamp,
  Agenda varchar(4096),
  Result varchar(4096),
  IsExtraordinary char(1) DEFAULT 'N',
  IsInternally char(1) DEFAULT 'N',
  PrFiles_ID integer,
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX ShareholdGenMeeting_Key_ID ON ShareholdGenMeeting (Key_ID);

-- Representatives of a card (subject or contract).
CREATE TABLE Representative (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpRepresentativeType_ID integer,
  UrFiz_ID integer,
  Docs_ID integer,
  Prim varchar(4096),
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Representative_Key_ID ON Representative (Key_ID);
CREATE INDEX Representative_UrFiz_ID ON Representative (UrFiz_ID);
