-- System constants, found by WorkName; a row with SpBase_ID set overrides
-- the common row for that base.

CREATE TABLE SpConstType (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    SpBase_ID integer,
    Prim varchar(8000),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE Const (
    ID integer PRIMARY KEY,
    SpConstType_ID integer REFERENCES SpConstType (ID),
    Name varchar(256),
    WorkName varchar(32) NOT NULL,
    Val varchar(8000),
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    SpBase_ID integer,
    LastAccess timestamp DEFAULT now()
);
-- one row per work name and base: GetConstForBase must not have to choose between two
CREATE UNIQUE INDEX Const_WorkName_Base ON Const (lower(WorkName), coalesce(SpBase_ID, 0));
