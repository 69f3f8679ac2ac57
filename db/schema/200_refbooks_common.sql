-- Reference books share one leading column set, which core.CreateRefBook writes before a
-- book's own columns; tables of another shape are written out. Period histories are <Book>K
-- tables of (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

-- Databases (branches) a row belongs to.
CALL core.CreateRefBook('SpBase', $$
    IsShow char(1),
    StartSpID integer,
    UseBase char(1),
    Velko_ID integer,
    UINEnabled varchar(1) default 'Y'
$$);

-- States of objects, subjects and contracts: 0 request, 1 new, 2 actual, 3 archive, 4 merged, 5 tax potential, 21 actual registered.
CALL core.CreateRefBook('SpState', $$
    Audit char(1)
$$);

-- Kinds of universal accounting cards.
CALL core.CreateRefBook('SpCardsType', $$
    qlMain_ID integer,
    cfgSpQueryName_ID integer,
    SpSloi_ID integer
$$);

-- Counters of register numbers; NCounter is the last number drawn.
CALL core.CreateRefBook('SpReestrCategoryNum', $$
    NCounter integer
$$, v_namelen => 256, v_fullnamelen => 256);

CALL core.CreateRefBook('SpReestrCategory', $$
    Litera varchar(32),
    NTemplate varchar(1024),
    SpReestrCategoryNum_ID integer REFERENCES SpReestrCategoryNum (ID)
$$, v_namelen => 256, v_fullnamelen => 256);

-- Per-base numbering of a register category.
CREATE TABLE SpReestrCategoryBase (
    ID integer PRIMARY KEY,
    SpReestrCategory_ID integer NOT NULL REFERENCES SpReestrCategory (ID),
    SpBase_ID integer NOT NULL,
    NTemplate varchar(1024),
    SpReestrCategoryNum_ID integer NOT NULL REFERENCES SpReestrCategoryNum (ID),
    LastAccess timestamp DEFAULT now(),
    UNIQUE (SpReestrCategory_ID, SpBase_ID)
);

-- Registers and sub-registers; Reestr_ID is the register of a sub-register.
CALL core.CreateRefBook('SpReestr', $$
    Reestr_ID integer,
    NameRPadeg varchar(512),
    SpReestrCategory_ID integer REFERENCES SpReestrCategory (ID),
    Litera varchar(16),
    Code varchar(64),
    MenuName varchar(64),
    NCode varchar(32),
    NotNeedChangeDocsID char(1),
    AdrMask varchar(1024),
    HideParts char(1),
    IsAdrRequired char(1),
    cfgSpQueryName_ID integer,
    Nach varchar(256),
    UrFiz_ID integer,
    ChoiceDenied char(1),
    krSpReestr_ID integer,
    zkSpReestr_ID integer,
    SpSloi_ID integer
$$, v_namelen => 512, v_fullnamelen => 1024, v_worknamelen => 512);

CALL core.CreateRefBook('SpAdrPrefix', $$
    Prefix varchar(32)
$$);

CALL core.CreateRefBook('SpGorodPrefix', $$
    Prefix varchar(32)
$$);

CALL core.CreateRefBook('SpStreetPrefix', $$
    Prefix varchar(32)
$$);

-- Areas; Main_ID is the area of the upper level (a top area is its own).
CALL core.CreateRefBook('SpArea', $$
    AREALEVEL smallint,
    SpAdrPrefix_ID integer REFERENCES SpAdrPrefix (ID),
    OfficialName varchar(1024),
    NCode varchar(32),
    IsMunObr char(1),
    MunObrName varchar(1024),
    Subj_ID integer,
    SpZona_ID integer,
    OKTMO varchar(11),
    OKATO varchar(11),
    OffName varchar(256),
    AOGUID varchar(36),
    PARENTGUID varchar(36),
    REGIONCODE varchar(2),
    Code varchar(17)
$$);

CALL core.CreateRefBook('SpGorod', $$
    SpArea_ID integer REFERENCES SpArea (ID),
    SpGorodPrefix_ID integer REFERENCES SpGorodPrefix (ID),
    DefZona_ID integer,
    SpZona_ID integer,
    NCode varchar(32),
    IsMunObr char(1),
    MunObrName varchar(1024),
    OKTMO varchar(11),
    OKATO varchar(11),
    K numeric(27,17),
    AOGUID varchar(36),
    PARENTGUID varchar(36),
    Code varchar(17),
    TelKod varchar(16)
$$);

CALL core.CreateRefBookHistory('SpGorod', 'numeric(27,17)');

-- Settlements.
CALL core.CreateRefBook('SpNP', $$
    SpGorod_ID integer REFERENCES SpGorod (ID),
    SpArea_ID integer REFERENCES SpArea (ID),
    SpGorodPrefix_ID integer REFERENCES SpGorodPrefix (ID),
    SpZona_ID integer,
    NCode varchar(32),
    IsMunObr char(1),
    MunObrName varchar(1024),
    OKTMO varchar(11),
    OKATO varchar(11),
    K numeric(27,17),
    AOGUID varchar(36),
    PARENTGUID varchar(36),
    Code varchar(17)
$$);

CALL core.CreateRefBookHistory('SpNP', 'numeric(27,17)');

-- Districts as payers see them.
CALL core.CreateRefBook('SpPlatRai', $$
    OKTMO varchar(11),
    Code varchar(64)
$$);

-- Town districts.
CALL core.CreateRefBook('SpRai', $$
    SpGorod_ID integer REFERENCES SpGorod (ID),
    SpPlatRai_ID integer REFERENCES SpPlatRai (ID),
    OKTMO varchar(11),
    OKATO varchar(11),
    K numeric(27,17)
$$);

CALL core.CreateRefBookHistory('SpRai', 'numeric(27,17)');

CALL core.CreateRefBook('SpStreet', $$
    SpStreetPrefix_ID integer REFERENCES SpStreetPrefix (ID),
    SpGorod_ID integer REFERENCES SpGorod (ID),
    SpNP_ID integer REFERENCES SpNP (ID),
    SpRai_ID integer REFERENCES SpRai (ID),
    Code varchar(64),
    OKTMO varchar(11),
    OKATO varchar(11),
    OffName varchar(256),
    SpPlanStruct_ID integer,
    AOGUID varchar(36),
    PARENTGUID varchar(36)
$$);

-- Address kinds: 0 main, 1 additional; WorkName CornerAdr for a corner address.
CALL core.CreateRefBook('SpAdrType');

-- Planning structure elements (micro-districts and the like).
CALL core.CreateRefBook('SpPlanStruct', $$
    SpAdrPrefix_ID integer REFERENCES SpAdrPrefix (ID),
    SpArea_ID integer REFERENCES SpArea (ID),
    SpGorod_ID integer REFERENCES SpGorod (ID),
    SpNP_ID integer REFERENCES SpNP (ID),
    OffName varchar(256),
    AOGUID varchar(36),
    PARENTGUID varchar(36),
    OKATO varchar(11),
    OKTMO varchar(11),
    Code varchar(17)
$$);

-- Houses of the streets, as taken from the address register (HOUSEGUID its id there).
CREATE TABLE SpDom (
    ID integer PRIMARY KEY,
    Num varchar(10),
    Korpus varchar(10),
    Stroen varchar(10),
    SpGorod_ID integer REFERENCES SpGorod (ID),
    SpNP_ID integer REFERENCES SpNP (ID),
    SpPlanStruct_ID integer REFERENCES SpPlanStruct (ID),
    SpStreet_ID integer REFERENCES SpStreet (ID),
    PostIndex varchar(6),
    OKATO varchar(11),
    OKTMO varchar(11),
    HOUSEGUID varchar(36),
    AOGUID varchar(36),
    SpDomEstStatus_ID integer,
    SpDomStroenStatus_ID integer,
    IsDel char(1) DEFAULT 'N',
    LastAccess timestamp DEFAULT now()
);
CREATE INDEX SpDom_SpStreet_ID_idx ON SpDom (SpStreet_ID);
CREATE INDEX SpDom_HOUSEGUID_idx ON SpDom (HOUSEGUID);

-- Cadastral quarters; Area is the number prefix.
CALL core.CreateRefBook('SpKvartal', $$
    Area varchar(64),
    S numeric(19,4)
$$, v_namelen => 64);

CALL core.CreateRefBook('SpOKTMO', $$
    Code varchar(11)
$$);

CALL core.CreateRefBook('SpMonth');

CALL core.CreateRefBook('SpTelType');

-- Kinds of phone owner; a post can make its holder the head or the chief accountant.
CALL core.CreateRefBook('SpTelVlad', $$
    IsDir char(1) DEFAULT 'N',
    IsBuh char(1) DEFAULT 'N'
$$);

CALL core.CreateRefBook('SpEdIzm', $$
    Code varchar(32)
$$);

-- Sexes; the subjects' lists show the letter.
CALL core.CreateRefBook('SpPol', $$
    Litera varchar(8)
$$);

CREATE INDEX SpReestrCategory_SpReestrCategoryNum_ID_idx ON SpReestrCategory (SpReestrCategoryNum_ID);
CREATE INDEX SpReestrCategoryBase_SpReestrCategory_ID_idx ON SpReestrCategoryBase (SpReestrCategory_ID);
CREATE INDEX SpReestrCategoryBase_SpReestrCategoryNum_ID_idx ON SpReestrCategoryBase (SpReestrCategoryNum_ID);
CREATE INDEX SpReestr_SpReestrCategory_ID_idx ON SpReestr (SpReestrCategory_ID);
CREATE INDEX SpArea_SpAdrPrefix_ID_idx ON SpArea (SpAdrPrefix_ID);
CREATE INDEX SpGorod_SpArea_ID_idx ON SpGorod (SpArea_ID);
CREATE INDEX SpGorod_SpGorodPrefix_ID_idx ON SpGorod (SpGorodPrefix_ID);
CREATE INDEX SpGorodK_Sp_ID_idx ON SpGorodK (Sp_ID);
CREATE INDEX SpNP_SpGorod_ID_idx ON SpNP (SpGorod_ID);
CREATE INDEX SpNP_SpArea_ID_idx ON SpNP (SpArea_ID);
CREATE INDEX SpNP_SpGorodPrefix_ID_idx ON SpNP (SpGorodPrefix_ID);
CREATE INDEX SpNPK_Sp_ID_idx ON SpNPK (Sp_ID);
CREATE INDEX SpRai_SpGorod_ID_idx ON SpRai (SpGorod_ID);
CREATE INDEX SpRai_SpPlatRai_ID_idx ON SpRai (SpPlatRai_ID);
CREATE INDEX SpRaiK_Sp_ID_idx ON SpRaiK (Sp_ID);
CREATE INDEX SpStreet_SpStreetPrefix_ID_idx ON SpStreet (SpStreetPrefix_ID);
CREATE INDEX SpStreet_SpGorod_ID_idx ON SpStreet (SpGorod_ID);
CREATE INDEX SpStreet_SpNP_ID_idx ON SpStreet (SpNP_ID);
CREATE INDEX SpStreet_SpRai_ID_idx ON SpStreet (SpRai_ID);
CREATE INDEX SpPlanStruct_SpAdrPrefix_ID_idx ON SpPlanStruct (SpAdrPrefix_ID);
CREATE INDEX SpPlanStruct_SpArea_ID_idx ON SpPlanStruct (SpArea_ID);
CREATE INDEX SpPlanStruct_SpGorod_ID_idx ON SpPlanStruct (SpGorod_ID);
CREATE INDEX SpPlanStruct_SpNP_ID_idx ON SpPlanStruct (SpNP_ID);
