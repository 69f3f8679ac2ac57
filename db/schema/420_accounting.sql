-- Accounting transactions and the closed accounting periods by budget classification code.

CREATE TABLE buhTrans (
  ID integer PRIMARY KEY,
  Key_ID integer,               -- the accrual/payment row or payment document behind it
  SpUNPState_ID smallint,       -- 3: deleted
  SpUNPReestr_ID smallint,
  DT_ID smallint,
  KT_ID smallint,
  Summa numeric(18,2),
  Dat timestamp,
  DatIsp timestamp,
  Subj_ID integer,
  Arenda_ID integer,
  Obj_ID integer,
  Owners_ID integer,
  SpKBK_ID integer,
  DT_SpKBK_ID integer,
  KT_SpKBK_ID integer,
  SpPlatState_ID integer,
  Docs_ID integer,
  ManualDocInfo varchar(128),
  Name varchar(512),
  Prim varchar(4096),
  IsStorn char(1) DEFAULT 'N',
  buhSpTrans_ID smallint,
  AddUser_ID integer,
  AddDat timestamp,
  ChangeUser_ID integer,
  ChangeDat timestamp,
  DelUser_ID integer,
  DelDat timestamp,
  LastAccess timestamp DEFAULT now(),
  IsDel varchar(1) default 'N'
);
CREATE INDEX buhTrans_Key_ID ON buhTrans (Key_ID);
CREATE INDEX buhTrans_Arenda_ID ON buhTrans (Arenda_ID);
CREATE INDEX buhTrans_Subj_ID ON buhTrans (Subj_ID);
CREATE INDEX buhTrans_KBK_Dat ON buhTrans (SpKBK_ID, Dat);

CREATE TABLE BuhBlock (
  ID integer PRIMARY KEY,
  SpKBK_ID integer NOT NULL,
  Dat timestamp NOT NULL,       -- end of the closed period
  Dolg numeric(19,2),
  Pere numeric(19,2),
  AddUser_ID integer,
  AddDat timestamp,
  IsDel char(1) DEFAULT 'N',
  DelUser_ID integer,
  DelDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX BuhBlock_SpKBK_ID ON BuhBlock (SpKBK_ID, Dat);

CREATE TABLE BuhBlockSum (
  ID integer PRIMARY KEY,
  SpKBK_ID integer NOT NULL,
  Dat timestamp NOT NULL,
  SpUNPReestr_ID integer,
  SummaAll numeric(17,2),
  SummaPE numeric(17,2),
  SummaSpisAll numeric(17,2),
  SummaSpisPE numeric(17,2),
  SummaDT numeric(17,2),
  SummaKT numeric(17,2),
  AddUser_ID integer,
  AddDat timestamp,
  IsDel char(1) DEFAULT 'N',
  DelUser_ID integer,
  DelDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX BuhBlockSum_SpKBK_ID ON BuhBlockSum (SpKBK_ID, Dat);

-- Planned accruals and payments of a budget code for a year, by month.
CREATE TABLE BuhPlan (
  ID integer PRIMARY KEY,
  SpKBK_ID integer NOT NULL,
  Year smallint CHECK (Year BETWEEN 1900 AND 2079),
  NachYear numeric(17,2),
  PlatYear numeric(17,2),
  IsSame varchar(1),
  SpUNPReestr_ID integer,
  Nach01 numeric(17,2), Nach02 numeric(17,2), Nach03 numeric(17,2), Nach04 numeric(17,2),
  Nach05 numeric(17,2), Nach06 numeric(17,2), Nach07 numeric(17,2), Nach08 numeric(17,2),
  Nach09 numeric(17,2), Nach10 numeric(17,2), Nach11 numeric(17,2), Nach12 numeric(17,2),
  AddUser_ID integer,
  AddDat timestamp,
  IsDel varchar(50),
  DelUser_ID integer,
  DelDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX BuhPlan_SpKBK_ID_Year ON BuhPlan (SpKBK_ID, Year);

-- Whether the postings triggers write (1) or not (0).
CREATE TABLE BuhTrigger (
  ID integer PRIMARY KEY,
  TriggerEnabled smallint NOT NULL DEFAULT 1
);
