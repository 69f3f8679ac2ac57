-- Reference books share one leading column set, which core.CreateRefBook writes before a
-- book's own columns; tables of another shape are written out. Period histories are <Book>K
-- tables of (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

CALL core.CreateRefBook('SpPomType', $$
    NCode varchar(32)
$$);

CALL core.CreateRefBook('SpPomKind');

-- Purposes of premises.
CALL core.CreateRefBook('SpNazn', $$
    K numeric(27,17),
    Ur smallint,
    ChoiceDenied char(1)
$$);

CALL core.CreateRefBookHistory('SpNazn', 'numeric(27,17)');

-- Coefficients and indicators; rows with Ur 4 or 41 are the part-characteristic types.
CALL core.CreateRefBook('SpKoef', $$
    Litera varchar(16),
    CanLgotS char(1),
    Ur smallint,
    ValFromSpr char(1),
    IsLgotK char(1),
    K numeric(27,17),
    SpReestr_ID integer,
    ISFixArSum char(1),
    IsSeasonK char(1),
    MayCross char(1),
    IsReestrOnly char(1),
    UseOnDat char(1),
    SpArDogType_ID integer,
    CanMultiSelect char(1),
    SpElitKoef_ID smallint
$$);

CALL core.CreateRefBookHistory('SpKoef', 'numeric(27,17)');

CALL core.CreateRefBook('SpKoefOther', $$
    K numeric(27,17)
$$);

-- Coefficients of imported sums.
CALL core.CreateRefBook('ImpKoef', $$
    K numeric(27,17)
$$);

-- Kinds of value: 1 balance, 2 residual, cadastral.
CALL core.CreateRefBook('SpCost', $$
    Format varchar(128),
    EditFormatRegExp varchar(1024),
    IsEmergencySystem char(1)
$$);

CALL core.CreateRefBook('SpCode', $$
    Ur smallint,
    MayCross char(1),
    Format varchar(128)
$$, v_namelen => 32, v_fullnamelen => 128, v_worknamelen => 32);

CALL core.CreateRefBook('SpPartsType');

CALL core.CreateRefBook('SpPartsName', $$
    K numeric(27,17),
    SpPartsType_ID integer REFERENCES SpPartsType (ID),
    SpReestr_ID integer
$$);

CALL core.CreateRefBookHistory('SpPartsName', 'numeric(27,17)');

-- Minimal and base values of part names by period.
CREATE TABLE SpPartsNameMin (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpPartsName (ID),
    pMin numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpPartsNameBaz (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpPartsName (ID),
    pBaz numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Characteristics of parts; their types are rows of SpKoef.
CALL core.CreateRefBook('SpPartsHar', $$
    SpPartsTypeHar_ID integer REFERENCES SpKoef (ID),
    K numeric(5,2),
    Nal char(1)
$$);

CALL core.CreateRefBookHistory('SpPartsHar', 'numeric(5,2)');

-- Characteristic types seen as their own book.
CREATE VIEW SpPartsTypeHar AS
SELECT ID, Name, FullName, Litera, CanLgotS, Ur, CanMultiSelect, CanModify, SpReestr_ID,
       IsDel, SpBase_ID, WorkName, SpArDogType_ID, LastAccess
  FROM SpKoef
 WHERE Ur IN (4, 41);

-- Building categories.
CALL core.CreateRefBook('SpKatBuild', $$
    K numeric(27,17)
$$);

CALL core.CreateRefBookHistory('SpKatBuild', 'numeric(27,17)');

-- Ranges of construction years.
CALL core.CreateRefBook('SpBuildYear', $$
    BegYear smallint,
    EndYear smallint
$$);

CALL core.CreateRefBook('SpKatBuildYear', $$
    SpKatBuild_ID integer REFERENCES SpKatBuild (ID),
    SpBuildYear_ID integer REFERENCES SpBuildYear (ID),
    K numeric(27,17)
$$);

CREATE TABLE SpKatBuildYearK (
    ID integer PRIMARY KEY,
    Sp_ID integer REFERENCES SpKatBuildYear (ID),
    SpKatBuild_ID integer REFERENCES SpKatBuild (ID),
    SpBuildYear_ID integer REFERENCES SpBuildYear (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

CALL core.CreateRefBook('SpWallMaterial');

CALL core.CreateRefBook('SpCreateReason');

CALL core.CreateRefBook('SpArhReason', $$
    PhysicallyLiquidated char(1)
$$);

CALL core.CreateRefBook('SpClassificationCategory', $$
    IsEmergencySystem char(1),
    NotNeedClassification char(1),
    MayCross char(1),
    UseDocsOut char(1)
$$, v_namelen => 256, v_fullnamelen => 1024, v_worknamelen => 256);

CALL core.CreateRefBook('SpClassification', $$
    SpClassificationCategory_ID integer REFERENCES SpClassificationCategory (ID)
$$);

-- Marks set on a card.
CALL core.CreateRefBook('SpCheckName', $$
    IsEmergencySystem char(1)
$$);

CALL core.CreateRefBook('SpDateName');

-- Text templates of the location field.
CALL core.CreateRefBook('SpLocation');

CALL core.CreateRefBook('SpOtherInfo');

CALL core.CreateRefBook('SpNaznPrim');

CALL core.CreateRefBook('SpDescript');

-- Categories of monuments.
CALL core.CreateRefBook('SpMemorialKat', $$
    Code varchar(64)
$$, v_namelen => 128, v_fullnamelen => 512, v_worknamelen => 32);

CALL core.CreateRefBook('SpCardLockReason');

CALL core.CreateRefBook('SpTransferGNGState');

-- Owner kinds: 1 balance holder, 2 representative, 4 land user, -2 off-balance.
CALL core.CreateRefBook('SpOwnerType', $$
    NameRPadeg varchar(256),
    UseDolja char(1),
    MayCross char(1),
    WithAdm char(1)
$$, v_namelen => 64, v_fullnamelen => 128, v_worknamelen => 32);

CALL core.CreateRefBook('SpOwnerEndReason');

-- Kinds of holding right.
CALL core.CreateRefBook('SpHozVed');

-- Kinds of ownership.
CALL core.CreateRefBook('SpVidSob', $$
    buhSpKOSGU_ID integer
$$);

CALL core.CreateRefBook('SpServitudeReason');

-- Land categories, a tree.
CALL core.CreateRefBook('SpKatZem', $$
    Code varchar(32),
    Ur smallint,
    ChoiceDenied char(1)
$$);

-- Valuation zones.
CALL core.CreateRefBook('SpZona', $$
    SpStreet_ID integer REFERENCES SpStreet (ID),
    SpRai_ID integer REFERENCES SpRai (ID),
    K numeric(27,17)
$$);

CALL core.CreateRefBookHistory('SpZona', 'numeric(27,17)');

-- Lines of the income forecast.
CALL core.CreateRefBook('SpIncomeForecast', $$
    SpKBK_ID integer,
    ProcCalcSum varchar(256),
    SpKoefList varchar(1024)
$$, v_namelen => 1024);

CREATE INDEX SpNaznK_Sp_ID_idx ON SpNaznK (Sp_ID);
CREATE INDEX SpKoefK_Sp_ID_idx ON SpKoefK (Sp_ID);
CREATE INDEX SpPartsName_SpPartsType_ID_idx ON SpPartsName (SpPartsType_ID);
CREATE INDEX SpPartsNameK_Sp_ID_idx ON SpPartsNameK (Sp_ID);
CREATE INDEX SpPartsNameMin_Sp_ID_idx ON SpPartsNameMin (Sp_ID);
CREATE INDEX SpPartsNameBaz_Sp_ID_idx ON SpPartsNameBaz (Sp_ID);
CREATE INDEX SpPartsHar_SpPartsTypeHar_ID_idx ON SpPartsHar (SpPartsTypeHar_ID);
CREATE INDEX SpPartsHarK_Sp_ID_idx ON SpPartsHarK (Sp_ID);
CREATE INDEX SpKatBuildK_Sp_ID_idx ON SpKatBuildK (Sp_ID);
CREATE INDEX SpKatBuildYear_SpKatBuild_ID_idx ON SpKatBuildYear (SpKatBuild_ID);
CREATE INDEX SpKatBuildYear_SpBuildYear_ID_idx ON SpKatBuildYear (SpBuildYear_ID);
CREATE INDEX SpKatBuildYearK_Sp_ID_idx ON SpKatBuildYearK (Sp_ID);
CREATE INDEX SpKatBuildYearK_SpKatBuild_ID_idx ON SpKatBuildYearK (SpKatBuild_ID);
CREATE INDEX SpKatBuildYearK_SpBuildYear_ID_idx ON SpKatBuildYearK (SpBuildYear_ID);
CREATE INDEX SpClassification_SpClassificationCategory_ID_idx ON SpClassification (SpClassificationCategory_ID);
CREATE INDEX SpZona_SpStreet_ID_idx ON SpZona (SpStreet_ID);
CREATE INDEX SpZona_SpRai_ID_idx ON SpZona (SpRai_ID);
CREATE INDEX SpZonaK_Sp_ID_idx ON SpZonaK (Sp_ID);
