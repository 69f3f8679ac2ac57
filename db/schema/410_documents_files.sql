-- Documents and stored files of any card; documents of property accounting.

CREATE TABLE Docs (
  ID integer PRIMARY KEY,
  Key_ID integer,               -- the card; null for a document not yet attached
  QADE_ID uuid,                 -- the document in the outside document-exchange system
  NDoc varchar(128),
  DDoc timestamp,
  EndDat timestamp,
  OutNDoc varchar(128),
  NKar varchar(128),
  SpDocNapr_ID smallint,
  SpDocType_ID smallint,
  SpDocIst_ID smallint,
  SpDocState_ID smallint,
  Name varchar(8000),
  Prim varchar(8000),
  NReg varchar(128),
  DReg timestamp,
  ItemNum integer,
  Files_ID integer,
  SpDocsTemplate_ID integer,
  DELO_ID integer,
  ForArenda_ID integer,
  IsDel char(1) DEFAULT 'N',
  User_ID integer,
  ChangeDat timestamp,
  AddUser_ID integer,
  AddDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Docs_Key_ID ON Docs (Key_ID);
CREATE INDEX Docs_NDoc ON Docs (NDoc, DDoc);
CREATE INDEX Docs_SpDocsTemplate_ID ON Docs (SpDocsTemplate_ID);
CREATE INDEX Docs_QADE_ID ON Docs (QADE_ID);

-- Body holds the whole file as one zlib stream.
CREATE TABLE Files (
  ID integer PRIMARY KEY,
  Key_ID integer,
  Name varchar(256),
  Body bytea,
  Prim varchar(1024),
  AddDat timestamp,
  AddUser_ID integer,
  GUID uuid NOT NULL DEFAULT gen_random_uuid(),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Files_Key_ID ON Files (Key_ID);
CREATE UNIQUE INDEX Files_GUID ON Files (GUID);

CREATE TABLE DocsAcProperty (
  ID integer PRIMARY KEY,
  NDoc varchar(64),
  DDoc timestamp,
  OUCnt integer,
  LicCnt integer,
  RecChangeOUCnt integer,
  RecTerminationCnt integer,
  DocConfirmingCnt integer,
  TotalSheetsCnt integer,
  Subj_ID integer,
  Official_ID integer,          -- the user who received the documents
  Prim varchar(4096),
  AddDat timestamp,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX DocsAcProperty_Subj_ID ON DocsAcProperty (Subj_ID);
CREATE INDEX DocsAcProperty_DDoc ON DocsAcProperty (DDoc);

-- Correspondent types of the outside document-management system mapped to our document sources.
CREATE TABLE RecodeDeloDocSource (
  ID integer PRIMARY KEY,
  DELODocS_ID integer NOT NULL,
  OLVDocS_ID integer,
  LastAccess timestamp DEFAULT now()
);
CREATE UNIQUE INDEX RecodeDeloDocSource_DELODocS_ID ON RecodeDeloDocSource (DELODocS_ID);
