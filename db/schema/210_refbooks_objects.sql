-- Reference books share one column set (ID, Main_ID, Parent_ID, SpCardsType_ID,
-- SpBase_ID, SpState_ID, Name, FullName, WorkName, BegDat, EndDat, Prim,
-- CanModify, IsDel, LastAccess); period histories are <Book>K tables of
-- (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

CREATE TABLE SpPomType (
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
    NCode varchar(32)
);

CREATE TABLE SpPomKind (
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

-- Purposes of premises.
CREATE TABLE SpNazn (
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
    K numeric(27,17),
    Ur smallint,
    ChoiceDenied char(1)
);

CREATE TABLE SpNaznK (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpNazn (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Coefficients and indicators; rows with Ur 4 or 41 are the part-characteristic types.
CREATE TABLE SpKoef (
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
    CanMultiSelect char(1)
);

CREATE TABLE SpKoefK (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpKoef (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpKoefOther (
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

-- Coefficients of imported sums.
CREATE TABLE ImpKoef (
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

-- Kinds of value: 1 balance, 2 residual, cadastral.
CREATE TABLE SpCost (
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
    Format varchar(128),
    EditFormatRegExp varchar(1024),
    IsEmergencySystem char(1)
);

CREATE TABLE SpCode (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(32),
    FullName varchar(128),
    WorkName varchar(32),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Ur smallint,
    MayCross char(1),
    Format varchar(128)
);

CREATE TABLE SpPartsType (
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

CREATE TABLE SpPartsName (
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
    K numeric(27,17),
    SpPartsType_ID integer REFERENCES SpPartsType (ID),
    SpReestr_ID integer
);

CREATE TABLE SpPartsNameK (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpPartsName (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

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
CREATE TABLE SpPartsHar (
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
    SpPartsTypeHar_ID integer REFERENCES SpKoef (ID),
    K numeric(5,2),
    Nal char(1)
);

CREATE TABLE SpPartsHarK (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpPartsHar (ID),
    Val numeric(5,2),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Characteristic types seen as their own book.
CREATE VIEW SpPartsTypeHar AS
SELECT ID, Name, FullName, Litera, CanLgotS, Ur, CanMultiSelect, CanModify, SpReestr_ID,
       IsDel, SpBase_ID, WorkName, SpArDogType_ID, LastAccess
  FROM SpKoef
 WHERE Ur IN (4, 41);

-- Building categories.
CREATE TABLE SpKatBuild (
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

CREATE TABLE SpKatBuildK (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpKatBuild (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Ranges of construction years.
CREATE TABLE SpBuildYear (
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
    BegYear smallint,
    EndYear smallint
);

CREATE TABLE SpKatBuildYear (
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
    SpKatBuild_ID integer REFERENCES SpKatBuild (ID),
    SpBuildYear_ID integer REFERENCES SpBuildYear (ID),
    K numeric(27,17)
);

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

CREATE TABLE SpWallMaterial (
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

CREATE TABLE SpCreateReason (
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

CREATE TABLE SpArhReason (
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
    PhysicallyLiquidated char(1)
);

CREATE TABLE SpClassificationCategory (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(256),
    FullName varchar(1024),
    WorkName varchar(256),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    IsEmergencySystem char(1),
    NotNeedClassification char(1),
    MayCross char(1),
    UseDocsOut char(1)
);

CREATE TABLE SpClassification (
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
    SpClassificationCategory_ID integer REFERENCES SpClassificationCategory (ID)
);

-- Marks set on a card.
CREATE TABLE SpCheckName (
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
    IsEmergencySystem char(1)
);

CREATE TABLE SpDateName (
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

-- Text templates of the location field.
CREATE TABLE SpLocation (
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

CREATE TABLE SpOtherInfo (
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

CREATE TABLE SpNaznPrim (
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

CREATE TABLE SpDescript (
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

-- Categories of monuments.
CREATE TABLE SpMemorialKat (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(128),
    FullName varchar(512),
    WorkName varchar(32),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    Code varchar(64)
);

CREATE TABLE SpCardLockReason (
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

CREATE TABLE SpTransferGNGState (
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

-- Owner kinds: 1 balance holder, 2 representative, 4 land user, -2 off-balance.
CREATE TABLE SpOwnerType (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(64),
    FullName varchar(128),
    WorkName varchar(32),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    NameRPadeg varchar(256),
    UseDolja char(1),
    MayCross char(1),
    WithAdm char(1)
);

CREATE TABLE SpOwnerEndReason (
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

-- Kinds of holding right.
CREATE TABLE SpHozVed (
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

-- Kinds of ownership.
CREATE TABLE SpVidSob (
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
    buhSpKOSGU_ID integer
);

CREATE TABLE SpServitudeReason (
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

-- Land categories, a tree.
CREATE TABLE SpKatZem (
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
    Code varchar(32),
    Ur smallint,
    ChoiceDenied char(1)
);

-- Valuation zones.
CREATE TABLE SpZona (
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
    SpStreet_ID integer REFERENCES SpStreet (ID),
    SpRai_ID integer REFERENCES SpRai (ID),
    K numeric(27,17)
);

CREATE TABLE SpZonaK (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpZona (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Lines of the income forecast.
CREATE TABLE SpIncomeForecast (
    ID integer PRIMARY KEY,
    Main_ID integer,
    Parent_ID integer,
    SpCardsType_ID integer,
    SpBase_ID integer,
    SpState_ID integer,
    Name varchar(1024),
    FullName varchar(4096),
    WorkName varchar(128),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(8000),
    CanModify char(1) NOT NULL DEFAULT 'Y',
    IsDel char(1) NOT NULL DEFAULT 'N',
    LastAccess timestamp DEFAULT now(),
    SpKBK_ID integer,
    ProcCalcSum varchar(256),
    SpKoefList varchar(1024)
);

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
