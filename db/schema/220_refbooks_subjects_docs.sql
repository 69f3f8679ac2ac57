-- Reference books share one leading column set, which core.CreateRefBook writes before a
-- book's own columns; tables of another shape are written out. Period histories are <Book>K
-- tables of (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

-- Organisational forms.
CALL core.CreateRefBook('SpOrgF', $$
    Litera varchar(32)
$$);

-- Kinds of activity.
CALL core.CreateRefBook('SpVidD', $$
    K numeric(27,17)
$$);

CALL core.CreateRefBookHistory('SpVidD', 'numeric(27,17)', 'SpVidD_K');

CALL core.CreateRefBook('SpRegOsn');

-- Kinds of contract party: 1 main, 2 sub-tenant, 10 previous, 11 co-owner.
CALL core.CreateRefBook('SpSubjType', $$
    SpAllArDogType_ID integer
$$);

CALL core.CreateRefBook('SpRepresentativeType', $$
    MayCross char(1)
$$);

CALL core.CreateRefBook('SpPaspType');

CALL core.CreateRefBook('SpPaspOrg', $$
    Code varchar(32)
$$);

CALL core.CreateRefBook('SpBank', $$
    Code varchar(64),
    KSH varchar(32),
    BIK varchar(16),
    MFO varchar(32)
$$);

-- Bankruptcy steps.
CALL core.CreateRefBook('SpBankrot', $$
    NoPenja varchar(1) default 'N'
$$);

CALL core.CreateRefBook('SpBankrotState');

-- Family relations.
CALL core.CreateRefBook('SpFamily');

CALL core.CreateRefBook('SpBalansCategory');

CALL core.CreateRefBook('SpBalansRazdel');

CALL core.CreateRefBook('SpBalansPeriod');

-- Lines of the balance sheet.
CALL core.CreateRefBook('SpBalans', $$
    Code varchar(64),
    SpBalansCategory_ID integer REFERENCES SpBalansCategory (ID),
    SpBalansRazdel_ID integer REFERENCES SpBalansRazdel (ID),
    SpBalansPeriod_ID integer REFERENCES SpBalansPeriod (ID),
    IsRazdelTotal varchar(1),
    IsCategoryTotal varchar(1)
$$);

CALL core.CreateRefBook('SpDolgReason');

-- Levels of document sources.
CALL core.CreateRefBook('SpDocUroven');

CALL core.CreateRefBook('SpDocType', $$
    UseItemNum char(1),
    Litera varchar(32)
$$);

-- Document sources.
CALL core.CreateRefBook('SpDocIst', $$
    Code varchar(64),
    SpDocUroven_ID integer REFERENCES SpDocUroven (ID)
$$);

-- Document directions; 1 inclusion, 2 exclusion, 4 balance, 5 legal registration, 6 right of use.
CALL core.CreateRefBook('SpDocNapr', $$
    UseRegInfo char(1),
    WithTime char(1),
    WithAdm char(1),
    DefSpDocType_ID integer REFERENCES SpDocType (ID),
    DefSpDocIst_ID integer REFERENCES SpDocIst (ID)
$$);

CALL core.CreateRefBook('SpDocState');

CALL core.CreateRefBook('SpDocName');

CALL core.CreateRefBook('SpDocPrim');

CALL core.CreateRefBook('SpDocOsnEntity');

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
CALL core.CreateRefBook('SpCom');

CALL core.CreateRefBook('SpComMember', $$
    SpCom_ID integer REFERENCES SpCom (ID)
$$);

CALL core.CreateRefBook('SpReportTheme', $$
    WithAdm varchar(1)
$$);

-- Report template formats: 1 old, 2 current.
CALL core.CreateRefBook('SpFormatReport');

CALL core.CreateRefBook('SpRepObj');

CALL core.CreateRefBook('SpProcBeforeReport', $$
    ProcName varchar(256)
$$);

CALL core.CreateRefBook('SpProcAfterReport', $$
    ProcName varchar(256),
    AutorunIfConditionTrue varchar(1)
$$);

-- Themes of the query library.
CALL core.CreateRefBook('qlSpTheme', $$
    TypeGUID varchar(38),
    WithAdm varchar(1)
$$);

-- Query parameter kinds: 1, 2 text, 3 integer, 4 date, 5 number, 6 list.
CALL core.CreateRefBook('SpQueryParamType');

CALL core.CreateRefBook('SpQueryObjType');

-- The query library's parameter kinds (1, 2 text, 3 integer, 4 date, 5 number, 6 list) and object kinds.
CALL core.CreateRefBook('qlSpParamType', v_namelen => 32);

CALL core.CreateRefBook('qlSpObjType', v_namelen => 64);

-- Outcome of a step: 0 done, 1 done with remarks, 2 refused.
CALL core.CreateRefBook('SpOperStatus');

-- Mass operations; Code is the fixed GUID callers look an operation up by.
CALL core.CreateRefBook('SpMassOper', $$
    Code varchar(38),
    ProcName varchar(256),
    ParamsCardName varchar(256),
    IsSystem char(1),
    Description varchar(4096),
    SpRepObj_ID integer REFERENCES SpRepObj (ID),
    BeforeSpRepObj_ID integer,
    SpReestrIDList varchar(4096),
    IsExternal char(1),
    OrderField integer
$$);

-- Default parameters of a mass operation: WorkName the parameter, VarType 1 integer, else text;
-- Val the value, ValStr its display text.
CALL core.CreateRefBook('SpMassOperParams', $$
    SpMassOper_ID integer REFERENCES SpMassOper (ID),
    VarType smallint,
    Val varchar(4096),
    ValStr varchar(4096),
    ReadOnly varchar(1) DEFAULT 'N'
$$);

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
