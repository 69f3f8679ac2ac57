-- Users and groups share one table: IsUser 'Y' is an account, 'N' a group.

CREATE TABLE AdmSpUserOtdel (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    Nach varchar(256),
    SpBase_ID integer,
    Prim varchar(8000),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE AdmUsers (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    AdmSpUserOtdel_ID integer REFERENCES AdmSpUserOtdel (ID),
    -- "$pbkdf2-sha512$..." (salted hash); older stored forms are rewritten at log-in
    Password varchar(256),
    Dolg varchar(256),
    Tel varchar(64),
    IsUser char(1) NOT NULL DEFAULT 'Y',
    Prim varchar(1024),
    PreambleText varchar(4096),
    SpBase_ID integer,
    ReestrWithoutSections char(1) DEFAULT 'N',
    AddUser_ID integer,
    AddDat timestamp,
    ChangeUser_ID integer,
    ChangeDat timestamp,
    IsDel char(1) NOT NULL DEFAULT 'N',
    DelUser_ID integer,
    DelDat timestamp,
    IsActive char(1) NOT NULL DEFAULT 'Y',
    ActivateUser_ID integer,
    ActivateDat timestamp,
    LastAccess timestamp DEFAULT now(),
    AutoRunqlMain_ID integer,
    LastAutoRunqlMainDat timestamp,
    cfgSpMenuGroup_ID integer,
    IsLocked boolean NOT NULL DEFAULT false,
    LockedDat timestamp,
    LockedReason varchar(4096),
    EMail varchar(255),
    IsGrandAdmin char(1) NOT NULL DEFAULT 'N'
);
-- the log-in looks an account up by name among live rows
CREATE INDEX AdmUsers_Name_idx ON AdmUsers (Name);

-- Legacy account table, read only when the server runs in the old rights mode.
CREATE TABLE Users (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    SpUserRole_ID integer,
    Tel varchar(64),
    Dolg varchar(256),
    Password varchar(256),
    SpOrgF_ID integer,
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE AdmUserLogs (
    ID integer PRIMARY KEY,
    AdmUser_ID integer,
    UserName varchar(64),
    LogIn timestamp,
    LogInOK char(1),
    LogOut timestamp,
    LogOutOK char(1),
    LocalIP varchar(16),
    DomainName varchar(128),
    LocalComputerName varchar(128),
    LocalUserName varchar(128),
    RDM_ID integer,
    Prim varchar(8000),
    Other_Info varchar(128),
    LastAccess timestamp DEFAULT now()
);
-- failed attempts are counted per name within the last minutes
CREATE INDEX AdmUserLogs_UserName_LogIn_idx ON AdmUserLogs (UserName, LogIn);
CREATE INDEX AdmUserLogs_AdmUser_ID_idx ON AdmUserLogs (AdmUser_ID);

CREATE TABLE AdmUserGroups (
    ID integer PRIMARY KEY,
    AdmUser_ID integer NOT NULL REFERENCES AdmUsers (ID),
    AdmGroup_ID integer NOT NULL REFERENCES AdmUsers (ID),
    AddUser_ID integer,
    AddDat timestamp,
    DelUser_ID integer,
    DelDat timestamp,
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX AdmUserGroups_AdmUser_ID_idx ON AdmUserGroups (AdmUser_ID);
CREATE INDEX AdmUserGroups_AdmGroup_ID_idx ON AdmUserGroups (AdmGroup_ID);

CREATE TABLE AdmSpMainOper (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE AdmSpOper (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE AdmSpCategory (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    SpReestrObjTable_ID integer,
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE AdmSpType (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    MenuName varchar(256),
    AdmSpCategory_ID integer REFERENCES AdmSpCategory (ID),
    -- a type that shares the rights of another type
    AdmMainType_ID integer,
    NoMain char(1) DEFAULT 'N',
    User_ID integer,
    ChangeDat timestamp,
    ReestrMenuName varchar(256),
    HideInIdentReestr char(1) DEFAULT 'N',
    HideInReestrMenu char(1) DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Catalogue of rights, a tree: Main_ID is the root, Parent_ID the parent.
CREATE TABLE AdmSpUserRights (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    Name varchar(128) NOT NULL,
    WorkName varchar(64),
    SpReestr_ID integer,
    AdmSpMainOper_ID smallint,
    SpState_ID smallint,
    AdmSpOper_ID integer,
    TableName varchar(32),
    SpTableName varchar(32),
    SpCDSName varchar(64),
    Prim varchar(1024),
    Icon_ID integer,
    LastAccess timestamp DEFAULT now(),
    -- 0 common to all bases, 1 per base, 2 both
    WithBase smallint NOT NULL DEFAULT 0
);
CREATE INDEX AdmSpUserRights_Main_ID_idx ON AdmSpUserRights (Main_ID);
CREATE INDEX AdmSpUserRights_SpReestr_ID_idx ON AdmSpUserRights (SpReestr_ID);

CREATE TABLE AdmUserRights (
    ID integer PRIMARY KEY,
    AdmUser_ID integer NOT NULL REFERENCES AdmUsers (ID),
    AdmSpUserRight_ID integer NOT NULL REFERENCES AdmSpUserRights (ID),
    -- 0: the right is not bound to one reference record
    Sp_ID integer NOT NULL DEFAULT 0,
    IsDeny char(1) NOT NULL DEFAULT 'N',
    Prim varchar(1024),
    AddUser_ID integer,
    AddDat timestamp,
    DelUser_ID integer,
    DelDat timestamp,
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    -- 0: common to all bases
    SpBase_ID integer NOT NULL DEFAULT 0
);
CREATE INDEX AdmUserRights_AdmUser_ID_idx ON AdmUserRights (AdmUser_ID, AdmSpUserRight_ID);
CREATE INDEX AdmUserRights_AdmSpUserRight_ID_idx ON AdmUserRights (AdmSpUserRight_ID);

-- Effective rights of every user: own live rows, and the live rows of every
-- live group the user belongs to through a live membership.
CREATE VIEW AdmUserRightsView AS
SELECT r.ID, r.AdmUser_ID, r.AdmSpUserRight_ID, r.SpBase_ID, r.Sp_ID, r.IsDeny,
       'N'::char(1) AS FromGroup, r.IsDel
  FROM AdmUserRights r
 WHERE coalesce(r.IsDel, 'N') <> 'Y'
UNION ALL
SELECT r.ID, g.AdmUser_ID, r.AdmSpUserRight_ID, r.SpBase_ID, r.Sp_ID, r.IsDeny,
       'Y'::char(1) AS FromGroup, r.IsDel
  FROM AdmUserRights r
  JOIN AdmUserGroups g ON g.AdmGroup_ID = r.AdmUser_ID
  JOIN AdmUsers grp ON grp.ID = g.AdmGroup_ID
 WHERE coalesce(r.IsDel, 'N') <> 'Y'
   AND coalesce(g.IsDel, 'N') <> 'Y'
   AND coalesce(grp.IsDel, 'N') <> 'Y';
