-- Change log: one row per changed field; tables and fields are kept in two
-- dictionaries so the log stays narrow.

CREATE TABLE aTable (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    LastAccess timestamp DEFAULT now()
);
CREATE UNIQUE INDEX aTable_Name_idx ON aTable (lower(Name));

CREATE TABLE aField (
    ID integer PRIMARY KEY,
    Table_ID integer NOT NULL REFERENCES aTable (ID),
    Name varchar(256) NOT NULL,
    LastAccess timestamp DEFAULT now()
);
CREATE UNIQUE INDEX aField_Table_Name_idx ON aField (Table_ID, lower(Name));

CREATE TABLE AUDIT (
    ID integer PRIMARY KEY,
    Field_ID integer NOT NULL REFERENCES aField (ID),
    -- 1 insert, 2 modify, 3 delete, 4 merge
    Oper_ID smallint NOT NULL,
    Rec_ID integer,
    Key_ID integer,
    User_ID integer,
    OldVal varchar(1024),
    NewVal varchar(1024),
    Transaction_ID bigint,
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX AUDIT_Key_ID_idx ON AUDIT (Key_ID);
CREATE INDEX AUDIT_Rec_ID_idx ON AUDIT (Rec_ID);
CREATE INDEX AUDIT_Field_ID_idx ON AUDIT (Field_ID);

-- "table" and "field" are reserved words, hence quoted.
CREATE VIEW AuditView AS
SELECT a.ID, a.LastAccess, a.User_ID, a.Oper_ID,
       t.Name AS "table", f.Name AS "field",
       a.OldVal, a.NewVal, a.Rec_ID, a.Key_ID, a.Transaction_ID
  FROM AUDIT a
  JOIN aField f ON f.ID = a.Field_ID
  JOIN aTable t ON t.ID = f.Table_ID;

CREATE TABLE SpUserOperType (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Operations named by work name (contract group moves and the like).
CREATE TABLE SpOper (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- User-operation log; times are kept to the minute by the writer.
CREATE TABLE UserOper (
    ID integer PRIMARY KEY,
    Key_ID integer,
    User_ID integer,
    Oper_ID integer,
    Dat timestamp,
    Docs_ID integer,
    SpState_ID smallint,
    SpReports_ID integer,
    qlMain_ID integer,
    cfgSpMenu_ID integer,
    Tables varchar(512),
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX UserOper_Key_ID_idx ON UserOper (Key_ID);
CREATE INDEX UserOper_User_ID_Dat_idx ON UserOper (User_ID, Dat);
