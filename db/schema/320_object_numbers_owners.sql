-- Registry numbers, sub-registers, rights holders with their documents and encumbrances, classification.

CREATE TABLE NReestr (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Docs_ID integer,
  NReestr varchar(32) NOT NULL,
  DReestr timestamp NOT NULL,
  BegDat timestamp,
  EndDat timestamp,
  Prim varchar(1024),
  SimpleNumber integer,         -- set only when the number was drawn automatically
  SpReestrCategoryNum_ID integer,
  UrFiz_ID integer,             -- balance holder whose counter numbered it
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX NReestr_Key_ID ON NReestr (Key_ID);
CREATE INDEX NReestr_NReestr ON NReestr (NReestr);
CREATE INDEX NReestr_Counter ON NReestr (SpReestrCategoryNum_ID, SimpleNumber);

CREATE TABLE PodReestr (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpPodReestr_ID smallint NOT NULL,
  BegDat timestamp,
  EndDat timestamp,
  Docs_ID integer,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX PodReestr_Key_ID ON PodReestr (Key_ID);

-- Rights holders by period; the treasury row is (SpOwnerType_ID 1, SpOwner_ID = constant Kazna_ID).
CREATE TABLE Owners (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Docs_ID integer,
  DocsOut_ID integer,
  SpOwner_ID integer,
  SpOwnerType_ID smallint,
  BegDat timestamp,
  EndDat timestamp,
  Prim varchar(1024),
  SpHozVed_ID smallint,
  SpVidSob_ID smallint,
  InvNum varchar(64),
  BalIn_ID integer,             -- Cost rows: book and residual value on entry and on leaving
  OstIn_ID integer,
  BalOut_ID integer,
  OstOut_ID integer,
  buhSpKOSGUIN_ID integer,
  buhSpKOSGUOUT_ID integer,
  IsSpisOut char(1) DEFAULT 'N',
  Dolja_Up numeric(19,4),
  Dolja_Down numeric(19,4),
  ForArenda_ID integer,
  SpFamily_ID integer,
  SpOwnerEndReason_ID integer,
  IsTemporary char(1) DEFAULT 'N',
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now(),
  CONSTRAINT Owners_Fraction CHECK (Dolja_Down IS NULL OR Dolja_Down > 0)
);
CREATE INDEX Owners_Key_ID ON Owners (Key_ID, SpOwnerType_ID);
CREATE INDEX Owners_SpOwner_ID ON Owners (SpOwner_ID);
CREATE INDEX Owners_ForArenda_ID ON Owners (ForArenda_ID);
-- whether rows of an owner kind exist at all (the log-in's adaptation of the texts asks it)
CREATE INDEX Owners_SpOwnerType_ID ON Owners (SpOwnerType_ID);

CREATE TABLE OwnersDocsLink (
  ID integer PRIMARY KEY,
  Owners_ID integer NOT NULL,
  Docs_ID integer NOT NULL,
  IsOsn char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX OwnersDocsLink_Owners_ID ON OwnersDocsLink (Owners_ID);
CREATE INDEX OwnersDocsLink_Docs_ID ON OwnersDocsLink (Docs_ID);
CREATE TABLE OwnersDocsOutLink (LIKE OwnersDocsLink INCLUDING DEFAULTS INCLUDING CONSTRAINTS);
ALTER TABLE OwnersDocsOutLink ADD PRIMARY KEY (ID);
CREATE INDEX OwnersDocsOutLink_Owners_ID ON OwnersDocsOutLink (Owners_ID);
CREATE INDEX OwnersDocsOutLink_Docs_ID ON OwnersDocsOutLink (Docs_ID);

-- Encumbrances of an owner row or of a lease.
CREATE TABLE Servitude (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Owners_ID integer,
  Arenda_ID integer,
  ArSubj_ID integer,
  SpServitudeReason_ID integer,
  Subj_ID integer,
  SubjName varchar(1024),
  S numeric(19,4),
  Docs_ID integer,
  Descript varchar(4096),
  Prim varchar(4096),
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Servitude_Key_ID ON Servitude (Key_ID);
CREATE INDEX Servitude_Owners_ID ON Servitude (Owners_ID);
CREATE INDEX Servitude_Arenda_ID ON Servitude (Arenda_ID);

CREATE TABLE Classification (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpClassificationCategory_ID integer,
  SpClassification_ID integer,
  Docs_ID integer,
  DocsOut_ID integer,
  BegDat timestamp,
  EndDat timestamp,
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Classification_Key_ID ON Classification (Key_ID, SpClassificationCategory_ID);
CREATE INDEX Classification_SpClassification_ID ON Classification (SpClassification_ID);
CREATE INDEX Classification_SpClassificationCategory_ID ON Classification (SpClassificationCategory_ID);

CREATE TABLE ClassificationDocsLink (
  ID integer PRIMARY KEY,
  Classification_ID integer NOT NULL,
  Docs_ID integer NOT NULL,
  IsOsn char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX ClassificationDocsLink_Classification_ID ON ClassificationDocsLink (Classification_ID);
CREATE TABLE ClassificationDocsOutLink (LIKE ClassificationDocsLink INCLUDING DEFAULTS INCLUDING CONSTRAINTS);
ALTER TABLE ClassificationDocsOutLink ADD PRIMARY KEY (ID);
CREATE INDEX ClassificationDocsOutLink_Classification_ID ON ClassificationDocsOutLink (Classification_ID);

-- Documents of creation (inclusion) and of archiving (exclusion) of a card.
CREATE TABLE CreateDocsInLink (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Docs_ID integer NOT NULL,
  IsOsn char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX CreateDocsInLink_Key_ID ON CreateDocsInLink (Key_ID);
CREATE INDEX CreateDocsInLink_Docs_ID ON CreateDocsInLink (Docs_ID);
CREATE TABLE ArhDocsOutLink (LIKE CreateDocsInLink INCLUDING DEFAULTS INCLUDING CONSTRAINTS);
ALTER TABLE ArhDocsOutLink ADD PRIMARY KEY (ID);
CREATE INDEX ArhDocsOutLink_Key_ID ON ArhDocsOutLink (Key_ID);
CREATE INDEX ArhDocsOutLink_Docs_ID ON ArhDocsOutLink (Docs_ID);

-- Ordinals of a register-number counter that were drawn or given back but are not used by any
-- saved number; drawn again before the counter moves on.
CREATE TABLE ReestrCategoryNumHole (
  ID integer PRIMARY KEY,
  SpReestrCategoryNum_ID integer,
  SimpleNumber integer NOT NULL,
  User_ID integer,
  AddDat timestamp
);
CREATE INDEX ReestrCategoryNumHole_Num_Simple ON ReestrCategoryNumHole (SpReestrCategoryNum_ID, SimpleNumber);
