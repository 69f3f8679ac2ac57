-- Configuration of the client: settings, register tree and menus, extra
-- query fields, saved and default filters, attribute groups.

-- One row.
CREATE TABLE cfg.Settings (
    ID integer PRIMARY KEY,
    LastAccess timestamp DEFAULT now(),
    -- 0 or less: no limit
    LimitUserAttemptConnection integer NOT NULL DEFAULT 0,
    -- minutes; 0 or less counts as 10
    PeriodUserAttemptConnection integer NOT NULL DEFAULT 10,
    LockedUserAfterLimitAttemptCon boolean NOT NULL DEFAULT false,
    -- minutes of idleness before the client locks
    AppLockTimeOut integer NOT NULL DEFAULT 0
);

-- Switches of database-side triggers. One row.
CREATE TABLE Triggers (
    ID integer PRIMARY KEY,
    QuickFilter boolean NOT NULL DEFAULT true,
    UNachPlat_UIN integer NOT NULL DEFAULT 0,
    FAdressMask boolean NOT NULL DEFAULT true,
    LastAccess timestamp DEFAULT now(),
    UNachPlat_CurrentDolg boolean,
    Credit_PlatDistrib boolean,
    UnachPlat_UINAutoKvitir boolean,
    FullAdrStr boolean,
    krBuhEnabled boolean
);

CREATE TABLE cfg.SpTableName (
    ID integer PRIMARY KEY,
    Name varchar(128) NOT NULL,
    Description varchar(1024),
    TableName varchar(128),
    WorkName varchar(128),
    LastAccess timestamp DEFAULT now()
);

-- System queries; ID is the query kind the client knows.
CREATE TABLE cfg.SpQueryName (
    ID integer PRIMARY KEY,
    Name varchar(128) NOT NULL,
    -- null: a query over several tables
    cfgSpTableName_ID integer REFERENCES cfg.SpTableName (ID),
    WorkName varchar(128),
    SpReestrFieldName varchar(1024),
    QryCompName varchar(128),
    DisableMenu boolean NOT NULL DEFAULT false,
    LastAccess timestamp DEFAULT now()
);

-- Register types: ids shared with the register, contract-type, payment-
-- register, queue-kind, land-control, capital-repair and card-type books.
CREATE TABLE cfg.SpType (
    ID integer PRIMARY KEY,
    Name varchar(1024) NOT NULL,
    cfgSpQueryName_ID integer REFERENCES cfg.SpQueryName (ID),
    cfgSpTableName_ID integer REFERENCES cfg.SpTableName (ID),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE cfg.SpMenuGroup (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Register tree and user menus; group 1 is the register tree.
CREATE TABLE cfg.SpMenu (
    ID integer PRIMARY KEY,
    cfgSpMenuGroup_ID integer NOT NULL REFERENCES cfg.SpMenuGroup (ID),
    Main_ID integer NOT NULL,
    -- checked at commit: a save of the register tree carries its nodes and their links in one transaction,
    -- nodes first, so a node deleted with its links would otherwise refuse
    Parent_ID integer REFERENCES cfg.SpMenu (ID) DEFERRABLE INITIALLY DEFERRED,
    OrderBy integer NOT NULL DEFAULT 0,
    Description varchar(1024),
    IsFolder boolean NOT NULL DEFAULT false,
    IsGroup boolean NOT NULL DEFAULT false,
    MenuName varchar(64) NOT NULL,
    MenuNameHint varchar(128),
    CaptionSpisFrm varchar(128),
    CaptionCardFrm varchar(128),
    FilterSQL varchar(8000),
    FilterStr varchar(1024),
    FilterDescription varchar(2048),
    IsDel char(1) NOT NULL DEFAULT 'N',
    IsVirtual char(1) NOT NULL DEFAULT 'N',
    WorkName varchar(128),
    LastAccess timestamp DEFAULT now(),
    ImmediateOpen boolean NOT NULL DEFAULT false,
    InitMassOper boolean NOT NULL DEFAULT false,
    SpSloi_ID integer
);
CREATE INDEX SpMenu_Group_Parent_idx ON cfg.SpMenu (cfgSpMenuGroup_ID, Parent_ID);

-- Register types behind a menu node.
CREATE TABLE cfg.SpMenuReestr (
    ID integer PRIMARY KEY,
    cfgSpMenu_ID integer NOT NULL REFERENCES cfg.SpMenu (ID) DEFERRABLE INITIALLY DEFERRED,
    cfgSpType_ID integer NOT NULL REFERENCES cfg.SpType (ID),
    OrderByForAdd integer,
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX SpMenuReestr_cfgSpMenu_ID_idx ON cfg.SpMenuReestr (cfgSpMenu_ID);
CREATE INDEX SpMenuReestr_cfgSpType_ID_idx ON cfg.SpMenuReestr (cfgSpType_ID);

-- Extra fields added to server queries.
CREATE TABLE cfg.SpMoreFields (
    ID integer PRIMARY KEY,
    cfgSpQueryName_ID integer REFERENCES cfg.SpQueryName (ID),
    -- 1 integer, 2 numeric, 3 text, 4 timestamp, 5 boolean
    coreSpDataType_ID integer,
    -- 2: value-to-colour list
    coreSpColumnKind_ID integer,
    Caption varchar(512),
    FieldText varchar(8000),
    JoinText varchar(8000),
    Prim varchar(8000),
    Precision integer,
    Size integer,
    WorkName varchar(64),
    Visible boolean NOT NULL DEFAULT true,
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE cfg.SpMoreFieldsItems (
    ID integer PRIMARY KEY,
    SpMoreFields_ID integer NOT NULL REFERENCES cfg.SpMoreFields (ID),
    DataValueInt integer,
    -- colour
    ItemValueInt integer,
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX SpMoreFieldsItems_SpMoreFields_ID_idx ON cfg.SpMoreFieldsItems (SpMoreFields_ID);

CREATE TABLE cfg.SavedFilter (
    ID integer PRIMARY KEY,
    AdmUsers_ID integer NOT NULL REFERENCES AdmUsers (ID),
    cfgSpMenu_ID integer REFERENCES cfg.SpMenu (ID),
    WhereSQL text,
    FilterSTR varchar(4096),
    Description varchar(4096),
    IsPrevious boolean NOT NULL DEFAULT false,
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX SavedFilter_User_Menu_idx ON cfg.SavedFilter (AdmUsers_ID, cfgSpMenu_ID);

CREATE TABLE cfg.SpDefFilter (
    ID integer PRIMARY KEY,
    cfgSpMenu_ID integer REFERENCES cfg.SpMenu (ID),
    cfgSpQueryName_ID integer REFERENCES cfg.SpQueryName (ID),
    Name varchar(256) NOT NULL,
    FilterSQL text,
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE cfg.DefFilter (
    ID integer PRIMARY KEY,
    AdmUsers_ID integer NOT NULL REFERENCES AdmUsers (ID),
    cfgSpMenu_ID integer REFERENCES cfg.SpMenu (ID),
    cfgSpQueryName_ID integer REFERENCES cfg.SpQueryName (ID),
    cfgSpDefFilter_ID integer NOT NULL REFERENCES cfg.SpDefFilter (ID),
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX DefFilter_AdmUsers_ID_idx ON cfg.DefFilter (AdmUsers_ID);
CREATE INDEX DefFilter_cfgSpDefFilter_ID_idx ON cfg.DefFilter (cfgSpDefFilter_ID);

-- Attribute kinds: 1 coefficient, 2 code, 3 value, 4 date, 5 mark,
-- 6 classification.
CREATE TABLE sysSpAttributesKind (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    NameForUrFiz varchar(256),
    WorkName varchar(128),
    FixedValue char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE cfgSpAttributeGroups (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    Prim varchar(1024),
    WorkName varchar(128),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE cfgSpAttributesInGroup (
    ID integer PRIMARY KEY,
    cfgSpAttributeGroups_ID integer NOT NULL REFERENCES cfgSpAttributeGroups (ID),
    sysSpAttributesKind_ID integer NOT NULL REFERENCES sysSpAttributesKind (ID),
    Sp_ID integer NOT NULL,
    HideIfEmpty char(1) NOT NULL DEFAULT 'N',
    OrderBy integer,
    LastAccess timestamp DEFAULT now(),
    UNIQUE (cfgSpAttributeGroups_ID, sysSpAttributesKind_ID, Sp_ID)
);

-- Register types a reference record applies to; none means all.
CREATE TABLE sysSpTypeIDList (
    ID integer PRIMARY KEY,
    SpTableName varchar(128) NOT NULL,
    Sp_ID integer NOT NULL,
    AdmSpType_ID integer NOT NULL,
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX sysSpTypeIDList_Table_Sp_idx ON sysSpTypeIDList (lower(SpTableName), Sp_ID);

-- Register menu of the old main window and the user profiles built on it.
CREATE TABLE SpReestrMenu (
    ID integer PRIMARY KEY,
    IsGroup char(1) NOT NULL DEFAULT 'N',
    Name varchar(256) NOT NULL,
    MenuName varchar(256),
    WorkName varchar(128),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpProfile (
    ID integer PRIMARY KEY,
    Name varchar(256) NOT NULL,
    FullName varchar(1024),
    WorkName varchar(128),
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE ProfileReestrMenu (
    ID integer PRIMARY KEY,
    Parent_ID integer REFERENCES ProfileReestrMenu (ID),
    SpProfile_ID integer REFERENCES SpProfile (ID),
    AdmSpType_ID integer REFERENCES AdmSpType (ID),
    Name varchar(256),
    OrderField integer,
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX ProfileReestrMenu_SpProfile_ID_idx ON ProfileReestrMenu (SpProfile_ID);
