-- Books the provider catalogue publishes that no area had kept yet: the sub-systems of the
-- register with the object kinds each serves, and the generator catalogue of the dynamic rights
-- window (schema adm), whose rows describe how a branch of right nodes is generated.
CALL core.CreateRefBook('SpSubSys');
CALL core.CreateRefBook('SpSubSysObj', $$
    SpSubSys_ID integer REFERENCES SpSubSys (ID),
    SpReestr_ID integer
$$);
CREATE INDEX SpSubSysObj_SpSubSys_ID_idx ON SpSubSysObj (SpSubSys_ID);

CREATE SCHEMA IF NOT EXISTS adm;
CREATE TABLE adm.SpUserRights (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer NOT NULL DEFAULT 0,
    Name varchar(1024),
    SpTypeTableName varchar(4096),
    SpMainOperTableName varchar(4096),
    SpStateTableName varchar(4096),
    SpElementTableName varchar(4096),
    SpOperTableName varchar(4096),
    Left_ID integer,
    WithBase boolean NOT NULL DEFAULT false,
    LastAccess timestamp DEFAULT now()
);
