-- Transfers of property, housing <-> non-housing transfers, requests for state registration of contracts.

CREATE TABLE TransferenceEstate (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,
  Name varchar(512),
  Dat timestamp,
  Docs_ID integer,
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX TransferenceEstate_Key_ID ON TransferenceEstate (Key_ID);

-- The handler deletes these rows before their transfer, so the reference can be enforced.
CREATE TABLE TransferedEstate (
  ID integer PRIMARY KEY,
  TransferenceEstate_ID integer NOT NULL REFERENCES TransferenceEstate (ID),
  Key_ID integer NOT NULL,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX TransferedEstate_TransferenceEstate_ID ON TransferedEstate (TransferenceEstate_ID);
CREATE INDEX TransferedEstate_Key_ID ON TransferedEstate (Key_ID);

CREATE TABLE TransferGNG (
  ID integer PRIMARY KEY,
  TransferType integer CHECK (TransferType IS NULL OR TransferType IN (1, 2, 3)),
  SpTransferGNGState_ID integer,
  NGObj_ID integer,
  UrFiz_ID integer,
  UrFizName varchar(256),
  Descript varchar(4096),
  NGNum varchar(32),
  Docs_ID integer,
  DocsAct_ID integer,
  AdmUsers_ID integer,
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX TransferGNG_NGObj_ID ON TransferGNG (NGObj_ID);

CREATE TABLE ObjTransferGNG (
  ID integer PRIMARY KEY,
  Key_ID integer NOT NULL,      -- the TransferGNG row
  Obj_ID integer NOT NULL,
  IsOsn char(1) DEFAULT 'N',
  Prim varchar(4096),
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX ObjTransferGNG_Key_ID ON ObjTransferGNG (Key_ID);
CREATE INDEX ObjTransferGNG_Obj_ID ON ObjTransferGNG (Obj_ID);

CREATE TABLE RegRosreestr (
  ID integer PRIMARY KEY,
  UFSKKDirectionDat timestamp,
  PreDeliveryDat timestamp,
  RequestNum varchar(32),
  ReceiptNum varchar(32),
  AdmUsers_ID_Registrator integer,
  Prim varchar(1024),
  LastAccess timestamp DEFAULT now()
);

-- Deleted before their request by the handler's cascade.
CREATE TABLE RegRosreestrDog (
  ID integer PRIMARY KEY,
  RegRosreestr_ID integer NOT NULL REFERENCES RegRosreestr (ID),
  Arenda_ID integer NOT NULL,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX RegRosreestrDog_RegRosreestr_ID ON RegRosreestrDog (RegRosreestr_ID);
CREATE INDEX RegRosreestrDog_Arenda_ID ON RegRosreestrDog (Arenda_ID);

-- Scanned bar codes of cards; a scan filters the open register by the card that carries the code.
CREATE TABLE BarCode (
  ID integer PRIMARY KEY,
  Owner_ID integer NOT NULL,
  BarCode varchar(128) NOT NULL,
  LastAccess timestamp DEFAULT now()
);
CREATE INDEX BarCode_BarCode ON BarCode (BarCode);
CREATE INDEX BarCode_Owner_ID ON BarCode (Owner_ID);
