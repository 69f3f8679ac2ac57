-- Dated details of accounting objects; Key_ID is the card the row belongs to, Parts_ID a part of premises.

-- Parts of premises.
CREATE TABLE Parts (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Arenda_ID integer,
  ArObj_ID integer,             -- null: the object's own part, else a part of a lease object
  SpPartsName_ID smallint,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Parts_Key_ID ON Parts (Key_ID);
CREATE INDEX Parts_ArObj_ID ON Parts (ArObj_ID);

-- Coefficients (areas, lengths, counts ...) of objects, parts and owner rows; LKoef the same for land.
CREATE TABLE Koef (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Arenda_ID integer,
  ArObj_ID integer,
  Owners_ID integer,
  Docs_ID integer,
  SpKoef_ID smallint,
  Val numeric(19,8),
  S numeric(9,2),
  OnDat timestamp,
  BegDat timestamp,
  EndDat timestamp,
  RoundedTo smallint,
  UVvicePE char(1),
  sysSpGroup_ID integer,
  FixStavkaOnRDat char(1),
  BasedOfDaysYear char(1),
  Equal_Parts boolean,
  Prim varchar(4096),
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now(),
  SpKoefOther_ID smallint
);
CREATE INDEX Koef_Key_ID ON Koef (Key_ID, SpKoef_ID);
CREATE INDEX Koef_ArObj_ID ON Koef (ArObj_ID);
CREATE INDEX Koef_Owners_ID ON Koef (Owners_ID);
-- whether rows of a coefficient exist at all (the log-in's adaptation of the texts asks it)
CREATE INDEX Koef_SpKoef_ID ON Koef (SpKoef_ID);

CREATE TABLE LKoef (LIKE Koef INCLUDING DEFAULTS INCLUDING CONSTRAINTS);
ALTER TABLE LKoef ADD PRIMARY KEY (ID);
CREATE INDEX LKoef_Key_ID ON LKoef (Key_ID, SpKoef_ID);
CREATE INDEX LKoef_ArObj_ID ON LKoef (ArObj_ID);
CREATE INDEX LKoef_Owners_ID ON LKoef (Owners_ID);

-- Purposes of a part or an object (Parts_ID) with their coefficient.
CREATE TABLE PartsNazn (
  ID integer PRIMARY KEY,
  Parts_ID integer NOT NULL,
  SpNazn_ID integer,
  Val numeric(9,2) CHECK (Val IS NULL OR Val > 0),
  BegDat timestamp,
  EndDat timestamp,
  Arenda_ID integer,
  ArObj_ID integer,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX PartsNazn_Parts_ID ON PartsNazn (Parts_ID);

-- Purposes of the parts of premises as the part card keeps them (Parts_ID), with their coefficient.
CREATE TABLE Nazn (
  ID integer PRIMARY KEY,
  Parts_ID integer NOT NULL,
  SpNazn_ID integer,
  Val numeric(9,2),
  BegDat timestamp,
  EndDat timestamp,
  Arenda_ID integer,
  ArObj_ID integer,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Nazn_Parts_ID ON Nazn (Parts_ID);

-- Characteristics (amenities) of a part or an object.
CREATE TABLE PartsDesc (
  ID integer PRIMARY KEY,
  Parts_ID integer NOT NULL,
  SpPartsHar_ID integer,
  PartsType smallint,
  ArObj_ID integer,
  Arenda_ID integer,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX PartsDesc_Parts_ID ON PartsDesc (Parts_ID);

-- Purposes of land plots (Key_ID = Land.ID), also per lease object and owner row.
CREATE TABLE LNazn (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Arenda_ID integer,
  ArObj_ID integer,
  Owners_ID integer,
  SpLComNazn_ID integer,
  SpLOblNazn_ID integer,
  SpLNazn_ID integer,
  SpLKNazn_ID integer,
  SpLZNazn_ID integer,
  SpLZNaznNlg_ID integer,
  SpLZNazn1_ID integer,
  Val numeric(13,2),
  Dolja_Up numeric(19,4),
  Dolja_Down numeric(19,4),
  BegDat timestamp,
  EndDat timestamp,
  Prim varchar(2048),
  LastAccess timestamp DEFAULT now(),
  SpLArDogType_ID smallint
);
CREATE INDEX LNazn_Key_ID ON LNazn (Key_ID);
CREATE INDEX LNazn_ArObj_ID ON LNazn (ArObj_ID);
CREATE INDEX LNazn_Owners_ID ON LNazn (Owners_ID);

-- Costs (book value, residual value, cadastral cost ...).
CREATE TABLE Cost (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpCost_ID smallint,
  ForCost_ID smallint,
  Summa numeric(20,5),
  Dat_In timestamp,
  Kazna_ID integer,             -- the treasury owner row the cost belongs to
  Docs_ID integer,
  Prim varchar(4096),
  User_ID integer,
  ChangeDat timestamp,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Cost_Key_ID ON Cost (Key_ID, SpCost_ID);
CREATE INDEX Cost_Kazna_ID ON Cost (Kazna_ID);

-- Technical codes and registration numbers of any card.
CREATE TABLE Code (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpCode_ID smallint,
  Val varchar(4096),
  Prim varchar(2048),
  BegDat timestamp,
  EndDat timestamp,
  Docs_ID integer,
  User_ID integer,
  ChangeDat timestamp,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Code_Key_ID ON Code (Key_ID, SpCode_ID);
CREATE INDEX Code_Val ON Code (SpCode_ID, Val);

-- Commissions of objects and contracts.
CREATE TABLE Com (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Num varchar(32),
  Dat timestamp,
  Content varchar(2048),
  Result varchar(2048),
  Prim varchar(8000),
  IsRemovedControl char(1),
  QNum varchar(128),
  SpQType_ID smallint,
  NKar varchar(128),
  User_ID integer,
  ChangeDat timestamp,
  IsDel char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Com_Key_ID ON Com (Key_ID);

-- Links of a card to the cards it came from (merges, splits).
CREATE TABLE Hist (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Hist_ID integer,
  Hist_Name varchar(512),
  Prim varchar(512),
  IsDel char(1) NOT NULL DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Hist_Key_ID ON Hist (Key_ID);
CREATE INDEX Hist_Hist_ID ON Hist (Hist_ID);

-- Pictures, kept as they are (not compressed).
CREATE TABLE Pict (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Pict bytea,
  PictDesc varchar(1024),
  PictDat timestamp,
  FileName varchar(128) NOT NULL,
  FileExt varchar(10) NOT NULL,
  IsPublic char(1) DEFAULT 'N',
  zkMain_ID integer,
  zkPhotoNum integer,
  zkObj_ID integer,
  LastAccess timestamp DEFAULT now(),
  CONSTRAINT Pict_FileExt CHECK (FileExt = lower(FileExt) AND left(FileExt, 1) = '.')
);
CREATE INDEX Pict_Key_ID ON Pict (Key_ID);
CREATE INDEX Pict_zkMain_ID ON Pict (zkMain_ID);

-- Older image and status tables still cleared when premises are deleted.
CREATE TABLE Images (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Image bytea,
  Prim varchar(1024),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Images_Key_ID ON Images (Key_ID);
CREATE TABLE StatusK (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Dat timestamp,
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX StatusK_Key_ID ON StatusK (Key_ID);
CREATE TABLE CommentK (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Dat timestamp,
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX CommentK_Key_ID ON CommentK (Key_ID);

-- Zones of town-planning value by period, of an object or a lease object.
CREATE TABLE Zona (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Arenda_ID integer,
  ArObj_ID integer,
  SpZona_ID smallint,
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Zona_Key_ID ON Zona (Key_ID);
CREATE INDEX Zona_ArObj_ID ON Zona (ArObj_ID);

-- Identity documents of a person.
CREATE TABLE Pasp (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpPaspType_ID integer,
  PaspSer varchar(32),
  PaspNum varchar(32),
  PaspDat timestamp,
  PaspOrg varchar(512),
  PaspOrgCode varchar(32),
  Prim varchar(2048),
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Pasp_Key_ID ON Pasp (Key_ID);

-- Land categories of a plot.
CREATE TABLE KatZem (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpKatZem_ID smallint,
  Docs_ID integer,
  BegDat timestamp,
  EndDat timestamp,
  User_ID integer,
  ChangeDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX KatZem_Key_ID ON KatZem (Key_ID);

-- Shares of an object held by the municipality.
CREATE TABLE ObjDolja (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Dolja_Up numeric(19,4),
  Dolja_Down numeric(19,4),
  Docs_ID integer,
  BegDat timestamp,
  EndDat timestamp,
  Prim varchar(1024),
  LastAccess timestamp DEFAULT now(),
  CONSTRAINT ObjDolja_Fraction CHECK (Dolja_Down IS NULL OR Dolja_Down > 0)
);
CREATE INDEX ObjDolja_Key_ID ON ObjDolja (Key_ID);

-- Issuer details of a joint-stock company held as shares (ID = the object).
CREATE TABLE AppartADP (
  ID integer PRIMARY KEY,
  Emitent_ID integer,
  RegistName varchar(256),
  RegistAdr varchar(256),
  RegistTel varchar(128),
  RevisorName varchar(256),
  RevisorTel varchar(128),
  AuditorName varchar(256),
  AuditorTel varchar(128),
  GenDirName varchar(256),
  GenDirTel varchar(128),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX AppartADP_Emitent_ID ON AppartADP (Emitent_ID);

-- Cultural heritage registration of an object.
CREATE TABLE Memorial (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpMemorialKat_ID integer,
  RegNum varchar(128),
  Name varchar(1024),
  Prim varchar(8000),
  BegDat timestamp,
  EndDat timestamp,
  Docs_ID integer,
  IsReligious char(1) DEFAULT 'N',
  IsEnsemble char(1) DEFAULT 'N',
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Memorial_Key_ID ON Memorial (Key_ID);

-- Changes of an object (reconstruction, re-planning) and their documents.
CREATE TABLE Changes (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Content varchar(6144),
  Remark varchar(1024),
  Docs_ID integer,
  Dat timestamp,
  Prim varchar(1024),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Changes_Key_ID ON Changes (Key_ID);
CREATE TABLE ChangesDocsLink (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,      -- the Changes row
  Docs_ID integer,
  IsOsn char(1) DEFAULT 'N',
  User_ID integer,
  ChangeDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX ChangesDocsLink_Key_ID ON ChangesDocsLink (Key_ID);
CREATE INDEX ChangesDocsLink_Docs_ID ON ChangesDocsLink (Docs_ID);

-- Attribute marks and events of a card.
CREATE TABLE Checks (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpCheckName_ID integer,
  Prim varchar(8000),
  ChangeUser_ID integer,
  ChangeDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Checks_Key_ID ON Checks (Key_ID, SpCheckName_ID);
CREATE INDEX Checks_SpCheckName_ID ON Checks (SpCheckName_ID);
CREATE TABLE Dates (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpDateName_ID integer,
  Dat timestamp,
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX Dates_Key_ID ON Dates (Key_ID, SpDateName_ID);

-- Land plots under an object.
CREATE TABLE ObjLand (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Land_ID integer NOT NULL,
  Prim varchar(4096),
  BegDat timestamp,
  EndDat timestamp,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX ObjLand_Key_ID ON ObjLand (Key_ID);
CREATE INDEX ObjLand_Land_ID ON ObjLand (Land_ID);

-- Locks of a card (arrest, court ban ...).
CREATE TABLE CardLock (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  SpCardLockReason_ID integer,
  Docs_ID integer,
  DocsOut_ID integer,
  Prim varchar(4096),
  BegDat timestamp,
  EndDat timestamp,
  AddDat timestamp,
  AddUser_ID integer,
  ChangeDat timestamp,
  ChangeUser_ID integer,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX CardLock_Key_ID ON CardLock (Key_ID);
