-- Saved window layouts and panels of the registers.

-- Per user: 1 form, 2 grid, 3 tree list.
CREATE TABLE design.UserStorage (
    User_ID integer NOT NULL,
    StorageName varchar(256) NOT NULL,
    SpStorageType_ID smallint NOT NULL,
    Body bytea,
    LastAccess timestamp DEFAULT now(),
    PRIMARY KEY (User_ID, StorageName, SpStorageType_ID)
);

-- Panels; an attribute group's panel has the group id + 1000000.
CREATE TABLE design.SpDocks (
    ID integer PRIMARY KEY,
    Name varchar(64),
    FullName varchar(64),
    Alias varchar(32),
    IsDel varchar(1) DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE design.ReestrDockLinks (
    ID integer NOT NULL UNIQUE,
    Reestr_ID integer NOT NULL,
    SpDocks_ID integer NOT NULL REFERENCES design.SpDocks (ID) ON DELETE CASCADE,
    DockName varchar(64),
    DockTitle varchar(64),
    ShowTitle boolean NOT NULL DEFAULT true,
    LastAccess timestamp DEFAULT now(),
    PRIMARY KEY (Reestr_ID, SpDocks_ID)
);

-- One row per register and menu node; a null node is the whole register.
CREATE TABLE design.DockLayouts (
    ID integer PRIMARY KEY,
    Reestr_ID integer NOT NULL,
    Layout bytea,
    LayoutDef bytea,
    ReestrMenuID integer,
    LastAccess timestamp DEFAULT now()
);
CREATE UNIQUE INDEX DockLayouts_Reestr_Menu_idx ON design.DockLayouts (Reestr_ID, coalesce(ReestrMenuID, 0));

CREATE TABLE design.UserDockLayouts (
    ID integer NOT NULL UNIQUE,
    User_ID integer NOT NULL,
    DockLayouts_ID integer NOT NULL REFERENCES design.DockLayouts (ID) ON DELETE CASCADE,
    Layout bytea,
    LastAccess timestamp DEFAULT now(),
    PRIMARY KEY (User_ID, DockLayouts_ID)
);

-- User design tabs; the ...Def table holds the shipped state to restore.
CREATE TABLE design.PageLayouts (
    ID integer PRIMARY KEY,
    Reestr_ID integer NOT NULL,
    PageControlName varchar(32) NOT NULL,
    PageAlias varchar(32),
    PageTitle varchar(32),
    PageIndex integer,
    LastAccess timestamp DEFAULT now(),
    ReestrMenuID integer
);
CREATE INDEX PageLayouts_Reestr_ID_idx ON design.PageLayouts (Reestr_ID);

CREATE TABLE design.PageLayoutsDef (LIKE design.PageLayouts INCLUDING ALL);
