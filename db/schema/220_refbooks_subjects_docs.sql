-- Reference books share one column set (ID, Main_ID, Parent_ID, SpCardsType_ID,
-- SpBase_ID, SpState_ID, Name, FullName, WorkName, BegDat, EndDat, Prim,
-- CanModify, IsDel, LastAccess); period histories are <Book>K tables of
-- (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

-- Organisational forms.
CREATE TABLE SpOrgF (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Litera varchar(32)
);

-- Kinds of activity.
CREATE TABLE SpVidD (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    K numeric(27,17)
);

CREATE TABLE SpVidD_K (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpVidD (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpRegOsn (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Kinds of contract party: 1 main, 2 sub-tenant, 10 previous, 11 co-owner.
CREATE TABLE SpSubjType (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    SpAllArDogType_ID integer
);

CREATE TABLE SpRepresentativeType (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    MayCross char(1)
);

CREATE TABLE SpPaspType (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpPaspOrg (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Code varchar(32)
);

CREATE TABLE SpBank (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Code varchar(64),
    KSH varchar(32),
    BIK varchar(16),
    MFO varchar(32)
);

-- Bankruptcy steps.
CREATE TABLE SpBankrot (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpBankrotState (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Family relations.
CREATE TABLE SpFamily (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpBalansCategory (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpBalansRazdel (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpBalansPeriod (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Lines of the balance sheet.
CREATE TABLE SpBalans (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Code varchar(64),
    SpBalansCategory_ID integer REFERENCES SpBalansCategory (ID),
    SpBalansRazdel_ID integer REFERENCES SpBalansRazdel (ID),
    SpBalansPeriod_ID integer REFERENCES SpBalansPeriod (ID)
);

CREATE TABLE SpDolgReason (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Levels of document sources.
CREATE TABLE SpDocUroven (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpDocType (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    UseItemNum char(1)
);

-- Document sources.
CREATE TABLE SpDocIst (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Code varchar(64),
    SpDocUroven_ID integer REFERENCES SpDocUroven (ID)
);

-- Document directions; 1 inclusion, 2 exclusion, 4 balance, 5 legal registration, 6 right of use.
CREATE TABLE SpDocNapr (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    UseRegInfo char(1),
    WithTime char(1),
    WithAdm char(1),
    DefSpDocType_ID integer REFERENCES SpDocType (ID),
    DefSpDocIst_ID integer REFERENCES SpDocIst (ID)
);

CREATE TABLE SpDocState (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpDocName (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpDocPrim (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpDocOsnEntity (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Document templates; documents made from one take its fields unless CanDocsEdit.
CREATE TABLE SpDocsTemplate (
    ID integer PRIMARY KEY,
    NDoc varchar(128),
    DDoc timestamp,
    EndDat timestamp,
    OutNDoc varchar(128),
    SpDocNapr_ID smallint NOT NULL,
    SpDocType_ID smallint,
    SpDocIst_ID smallint,
    SpDocState_ID smallint,
    Name varchar(1024),
    Prim varchar(4096),
    NReg varchar(128),
    DReg timestamp,
    ItemNum integer,
    Files_ID integer,
    QADE_ID uuid,
    DELO_ID integer,
    WorkName varchar(64),
    IsDel char(1) NOT NULL DEFAULT 'N',
    CanDocsEdit char(1),
    LastAccess timestamp DEFAULT now()
);

-- Register types a template serves.
CREATE TABLE SpDocsTemplateR (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpDocsTemplate (ID),
    SpReestr_ID integer NOT NULL,
    LastAccess timestamp DEFAULT now()
);


-- Commissions.
CREATE TABLE SpCom (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpComMember (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    SpCom_ID integer REFERENCES SpCom (ID)
);

CREATE TABLE SpReportTheme (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Report template formats: 1 old, 2 current.
CREATE TABLE SpFormatReport (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpRepObj (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpProcBeforeReport (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    ProcName varchar(256)
);

CREATE TABLE SpProcAfterReport (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    ProcName varchar(256)
);

-- Themes of the query library.
CREATE TABLE qlSpTheme (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    TypeGUID varchar(38)
);

-- Query parameter kinds: 1, 2 text, 3 integer, 4 date, 5 number, 6 list.
CREATE TABLE SpQueryParamType (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpQueryObjType (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Outcome of a step: 0 done, 1 done with remarks, 2 refused.
CREATE TABLE SpOperStatus (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);

-- Mass operations; Code is the fixed GUID callers look an operation up by.
CREATE TABLE SpMassOper (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Code varchar(38),
    ProcName varchar(256),
    ParamsCardName varchar(256),
    IsSystem char(1),
    Description varchar(4096),
    SpRepObj_ID integer REFERENCES SpRepObj (ID),
    BeforeSpRepObj_ID integer,
    SpReestrIDList varchar(4096),
    IsExternal char(1)
);

CREATE TABLE SpMassOperParams (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(2048),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    SpMassOper_ID integer REFERENCES SpMassOper (ID),
    ParamName varchar(128),
    ParamValue varchar(4096)
);

CREATE INDEX SpVidD_K_Sp_ID_idx ON SpVidD_K (Sp_ID);
CREATE INDEX SpBalans_SpBalansCategory_ID_idx ON SpBalans (SpBalansCategory_ID);
CREATE INDEX SpBalans_SpBalansRazdel_ID_idx ON SpBalans (SpBalansRazdel_ID);
CREATE INDEX SpBalans_SpBalansPeriod_ID_idx ON SpBalans (SpBalansPeriod_ID);
CREATE INDEX SpDocIst_SpDocUroven_ID_idx ON SpDocIst (SpDocUroven_ID);
CREATE INDEX SpDocNapr_DefSpDocType_ID_idx ON SpDocNapr (DefSpDocType_ID);
CREATE INDEX SpDocNapr_DefSpDocIst_ID_idx ON SpDocNapr (DefSpDocIst_ID);
CREATE INDEX SpDocsTemplateR_Sp_ID_idx ON SpDocsTemplateR (Sp_ID);
CREATE INDEX SpComMember_SpCom_ID_idx ON SpComMember (SpCom_ID);
CREATE INDEX SpMassOper_SpRepObj_ID_idx ON SpMassOper (SpRepObj_ID);
CREATE INDEX SpMassOperParams_SpMassOper_ID_idx ON SpMassOperParams (SpMassOper_ID);
