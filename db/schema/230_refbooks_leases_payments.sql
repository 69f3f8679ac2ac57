-- Reference books share one leading column set, which core.CreateRefBook writes before a
-- book's own columns; tables of another shape are written out. Period histories are <Book>K
-- tables of (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

-- Checks of contract numbers.
CALL core.CreateRefBook('SpCheckDogNum');

-- Counters of contract numbers.
CALL core.CreateRefBook('SpDogTypeCategoryNum', v_namelen => 256, v_fullnamelen => 256);

CALL core.CreateRefBook('SpDogTypeCategory', $$
    Litera varchar(32),
    NTemplate varchar(1024),
    SpDogTypeCategoryNum_ID integer NOT NULL REFERENCES SpDogTypeCategoryNum (ID)
$$, v_namelen => 256, v_fullnamelen => 256);

-- Contract number counters per year.
CREATE TABLE SpDogTypeCategoryNC (
    ID integer PRIMARY KEY,
    SpDogTypeCategoryNum_ID integer NOT NULL REFERENCES SpDogTypeCategoryNum (ID),
    NYear integer NOT NULL,
    DogDat timestamp,
    NCounter integer,
    CanModify char(1) NOT NULL DEFAULT 'Y',
    LastAccess timestamp DEFAULT now()
);

-- Contract kinds of property (lease, pledge, sale...); ids are register types.
CALL core.CreateRefBook('SpArDogType', $$
    NameRPadeg varchar(512),
    MenuName varchar(64),
    Val integer,
    Prefix varchar(32),
    SpUNPReestr_ID integer,
    ApForYear char(1),
    AdrMask varchar(1024),
    NTemplate varchar(1024),
    SpDogTypeCategory_ID integer REFERENCES SpDogTypeCategory (ID),
    SpCheckDogNum_ID integer REFERENCES SpCheckDogNum (ID),
    SpKBKIDList varchar(1024),
    DocsRegNaprIDList varchar(1024),
    DocsOsnNaprIDList varchar(1024),
    ReassignRightsDisabled char(1),
    WithDolja char(1),
    IsWithoutMoney char(1),
    IsPretension char(1),
    requiredSpArType_ID integer,
    Formula_ID integer,
    SpUNPThreme_ID integer,
    ArhDogOnFactEndDat char(1),
    kprSpDocType_ID integer,
    DefSpState_ID integer,
    DefSpState_ID_DS varchar(256),
    SpOwnerType_ID integer,
    OwnerSpDocNapr_ID integer,
    OwnerSpDocType_ID integer,
    UseForDog char(1),
    UseForDS char(1),
    HideArSubjTab char(1),
    HideArObjTab char(1),
    NotNeedUstReg char(1),
    requiredSpArForm_ID integer,
    IsAutoNumber smallint,
    requiredSpOblNazn_ID integer,
    requiredSpLComNazn_ID integer,
    UseZNazn varchar(1),
    UseZNaznNlg varchar(1),
    UseUtilityPenalty varchar(1)
$$);

-- Land contract kinds; ids are register types.
CALL core.CreateRefBook('SpLArDogType', $$
    NameRPadeg varchar(512),
    MenuName varchar(64),
    Val integer,
    Prefix varchar(32),
    SpUNPReestr_ID integer,
    ApForYear char(1),
    AdrMask varchar(1024),
    NTemplate varchar(1024),
    SpDogTypeCategory_ID integer REFERENCES SpDogTypeCategory (ID),
    SpCheckDogNum_ID integer REFERENCES SpCheckDogNum (ID),
    SpKBKIDList varchar(1024),
    DocsRegNaprIDList varchar(1024),
    DocsOsnNaprIDList varchar(1024),
    ReassignRightsDisabled char(1),
    WithDolja char(1),
    IsWithoutMoney char(1),
    IsPretension char(1),
    requiredSpArType_ID integer,
    Formula_ID integer,
    SpUNPThreme_ID integer,
    ArhDogOnFactEndDat char(1),
    kprSpDocType_ID integer,
    DefSpState_ID integer,
    DefSpState_ID_DS varchar(256),
    SpOwnerType_ID integer,
    OwnerSpDocNapr_ID integer,
    OwnerSpDocType_ID integer,
    UseForDog char(1),
    UseForDS char(1),
    HideArSubjTab char(1),
    HideArObjTab char(1),
    NotNeedUstReg char(1),
    requiredSpOblNazn_ID integer,
    requiredSpLComNazn_ID integer,
    UseZNazn char(1),
    UseZNaznNlg char(1),
    SpKBK_ID integer,
    IsAutoNumber smallint,
    requiredSpArForm_ID smallint,
    UseUtilityPenalty varchar(1)
$$);

-- Both contract-kind books as one list.
CREATE VIEW SpAllArDogType AS
SELECT ID, Name, FullName, NameRPadeg, SpUNPReestr_ID, requiredSpArType_ID,
       coalesce(IsWithoutMoney, 'N') = 'Y' AS IsWithoutMoney, 'N'::char(1) AS ForLand, IsDel, IsPretension, SpKBKIDList
  FROM SpArDogType
UNION ALL
SELECT ID, Name, FullName, NameRPadeg, SpUNPReestr_ID, requiredSpArType_ID,
       coalesce(IsWithoutMoney, 'N') = 'Y', 'Y'::char(1), IsDel, IsPretension, SpKBKIDList
  FROM SpLArDogType;

CALL core.CreateRefBook('SpArType', $$
    UseForDog varchar(1),
    UseForDS varchar(1)
$$);

CALL core.CreateRefBook('SpLArType', $$
    UseForDog varchar(1),
    UseForDS varchar(1)
$$);

CALL core.CreateRefBook('SpArForm');

CALL core.CreateRefBook('SpArendaPrim');

CALL core.CreateRefBook('SpLArendaPrim');

CALL core.CreateRefBook('SpEndReason');

CALL core.CreateRefBook('SpLEndReason');

CALL core.CreateRefBook('SpOsob');

CALL core.CreateRefBook('SpLOsob');

CALL core.CreateRefBook('SpBegMoment');

CALL core.CreateRefBook('SpLBegMoment');

CALL core.CreateRefBook('SpLLimitation');

CALL core.CreateRefBook('SpNapr');

CALL core.CreateRefBook('SpQType');

CALL core.CreateRefBook('SpPoluchType');

CALL core.CreateRefBook('SpArDescript');

CALL core.CreateRefBook('SpSeller');

CALL core.CreateRefBook('SpAuctionPravo');

-- Contract kinds an auction of a right leads to.
CREATE TABLE SpAuctionDogType (
    ID integer PRIMARY KEY,
    SpAuctionPravo_ID integer NOT NULL REFERENCES SpAuctionPravo (ID),
    SpArDogType_ID integer NOT NULL REFERENCES SpArDogType (ID),
    LastAccess timestamp DEFAULT now(),
    UNIQUE (SpAuctionPravo_ID, SpArDogType_ID)
);

CALL core.CreateRefBook('SpAuctionState');

CALL core.CreateRefBook('SpAuctionStateReason');

CALL core.CreateRefBook('SpAuctionWayToSell');

CALL core.CreateRefBook('SpAuctionConsiderRes');

CALL core.CreateRefBook('SpAuctionDiscReason');

-- Land purposes, upper level.
CALL core.CreateRefBook('SpLOblNazn', $$
    SpKatZem_ID integer REFERENCES SpKatZem (ID),
    SpLOblNazn_ID integer,
    SpLComNazn_ID integer
$$);

CALL core.CreateRefBook('SpLComNazn', $$
    SpKatZem_ID integer REFERENCES SpKatZem (ID),
    SpLOblNazn_ID integer REFERENCES SpLOblNazn (ID),
    Code varchar(32),
    SpLComNazn_ID integer
$$);

-- Cadastral use types of land.
CALL core.CreateRefBook('SpLKNazn', $$
    K numeric(27,17)
$$);

CALL core.CreateRefBook('SpLNazn', $$
    K numeric(27,17),
    ChoiceDenied char(1),
    SpKatZem_ID integer REFERENCES SpKatZem (ID),
    SpLComNazn_ID integer REFERENCES SpLComNazn (ID),
    SpLOblNazn_ID integer REFERENCES SpLOblNazn (ID)
$$);

CALL core.CreateRefBookHistory('SpLNazn', 'numeric(27,17)');

CALL core.CreateRefBook('SpLZNazn', $$
    K numeric(27,17),
    ChoiceDenied char(1),
    SpKatZem_ID integer REFERENCES SpKatZem (ID),
    SpLComNazn_ID integer REFERENCES SpLComNazn (ID),
    SpLOblNazn_ID integer REFERENCES SpLOblNazn (ID),
    SpLArDogType_ID smallint
$$);

CALL core.CreateRefBookHistory('SpLZNazn', 'numeric(27,17)');

CALL core.CreateRefBook('SpLZNaznNlg', $$
    K numeric(27,17),
    ChoiceDenied char(1),
    SpKatZem_ID integer REFERENCES SpKatZem (ID),
    SpLComNazn_ID integer REFERENCES SpLComNazn (ID),
    SpLOblNazn_ID integer REFERENCES SpLOblNazn (ID)
$$);

CALL core.CreateRefBookHistory('SpLZNaznNlg', 'numeric(27,17)');

CALL core.CreateRefBook('SpLZNazn1', $$
    K numeric(27,17),
    ChoiceDenied char(1),
    SpKatZem_ID integer REFERENCES SpKatZem (ID),
    SpLComNazn_ID integer REFERENCES SpLComNazn (ID),
    SpLOblNazn_ID integer REFERENCES SpLOblNazn (ID)
$$);

CALL core.CreateRefBookHistory('SpLZNazn1', 'numeric(27,17)');

-- Zone by purpose rates.
CREATE TABLE SpZonaNazn (
    ID integer PRIMARY KEY,
    SpZona_ID integer NOT NULL REFERENCES SpZona (ID),
    SpLZNazn_ID integer NOT NULL REFERENCES SpLZNazn (ID),
    SpLArDogType_ID integer REFERENCES SpLArDogType (ID),
    K numeric(27,17),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpZonaNaznK (
    ID integer PRIMARY KEY,
    SpZona_ID integer NOT NULL REFERENCES SpZona (ID),
    SpLZNazn_ID integer NOT NULL REFERENCES SpLZNazn (ID),
    SpLArDogType_ID integer REFERENCES SpLArDogType (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpZonaNaznNlg (
    ID integer PRIMARY KEY,
    SpZona_ID integer NOT NULL REFERENCES SpZona (ID),
    SpLZNaznNlg_ID integer NOT NULL REFERENCES SpLZNaznNlg (ID),
    SpLArDogType_ID integer REFERENCES SpLArDogType (ID),
    K numeric(27,17),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpZonaNaznNlgK (
    ID integer PRIMARY KEY,
    SpZona_ID integer NOT NULL REFERENCES SpZona (ID),
    SpLZNaznNlg_ID integer NOT NULL REFERENCES SpLZNaznNlg (ID),
    SpLArDogType_ID integer REFERENCES SpLArDogType (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpZonaNazn1 (
    ID integer PRIMARY KEY,
    SpZona_ID integer NOT NULL REFERENCES SpZona (ID),
    SpLZNazn1_ID integer NOT NULL REFERENCES SpLZNazn1 (ID),
    SpLArDogType_ID integer REFERENCES SpLArDogType (ID),
    K numeric(27,17),
    LastAccess timestamp DEFAULT now()
);

CREATE TABLE SpZonaNazn1K (
    ID integer PRIMARY KEY,
    SpZona_ID integer NOT NULL REFERENCES SpZona (ID),
    SpLZNazn1_ID integer NOT NULL REFERENCES SpLZNazn1 (ID),
    SpLArDogType_ID integer REFERENCES SpLArDogType (ID),
    Val numeric(27,17),
    BegDat timestamp,
    EndDat timestamp,
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Quarter by cadastral use rates.
CREATE TABLE SpKvartalNazn (
    ID integer PRIMARY KEY,
    SpKvartal_ID integer NOT NULL REFERENCES SpKvartal (ID),
    SpLKNazn_ID integer NOT NULL REFERENCES SpLKNazn (ID),
    K numeric(27,17),
    LastAccess timestamp DEFAULT now()
);

CALL core.CreateRefBookHistory('SpKvartalNazn', 'numeric(27,17)');

CALL core.CreateRefBook('SpPeriodType', $$
    IsExcreteFullPeriod char(1),
    CalcPeriodPartForPeriodDays char(1),
    CanAssPeriods varchar(1)
$$);

-- States of accruals and payments: 2 current, 3 deleted, 14 transient.
CALL core.CreateRefBook('SpUNPState', $$
    Litera varchar(32)
$$);

CALL core.CreateRefBook('SpPlatState', $$
    BuhEnabled char(1),
    Litera varchar(16)
$$);

-- Budget classification codes; TekKBK is the code valid today.
CALL core.CreateRefBook('SpKBK', $$
    KBK varchar(32),
    TekKBK varchar(32),
    Code varchar(64),
    SpPlatState_ID integer DEFAULT 1 REFERENCES SpPlatState (ID),
    GISGMP_Subj_id integer,
    GISGMP_Subj_Name varchar(1024),
    SpUNPReestr2_ID integer,
    SpKBK_ID_ForPenja varchar(256),
    BuhStartDat timestamp,
    GANForUIN varchar(1) default 'N'
$$);

CREATE TABLE SpKBKHist (
    ID integer PRIMARY KEY,
    Sp_ID integer NOT NULL REFERENCES SpKBK (ID),
    KBK varchar(32),
    BegDat timestamp,
    EndDat timestamp,
    LastAccess timestamp DEFAULT now()
);

-- Accrual periods.
CALL core.CreateRefBook('SpPeriod', $$
    SpPeriodType_ID integer REFERENCES SpPeriodType (ID),
    NachApMes smallint,
    NachApDay smallint,
    NachApAddYear smallint,
    BegMes smallint,
    EndMes smallint,
    NumPeriod smallint,
    SpKBK_ID integer REFERENCES SpKBK (ID),
    NachPenjaDay smallint,
    NachPenjaMes smallint,
    NachPenjaAddYear smallint
$$);

-- Accrual schemes.
CALL core.CreateRefBook('SpUNPThreme', $$
    SpPeriodType_ID integer REFERENCES SpPeriodType (ID),
    SpUNPReestr_ID integer,
    IsCredit varchar(1),
    AutoNachAP varchar(128),
    DefAutoPlatNach varchar(1),
    SpUNPState_ID smallint,
    NotUseDopDeliveryDat varchar(1),
    CalcWithoutExcreteFullPeriodForNachPer varchar(1),
    LastPeriodForFullSum varchar(1),
    FIafterEndDat varchar(1),
    PerenosLastPer varchar(1),
    WithAPinNachPer varchar(1),
    FIbeforUstReg varchar(1),
    CalcAddSumForMiserSum varchar(1),
    DoSeparateNachAPForNachPer varchar(1),
    NotUsePredArenda varchar(1),
    PenaltyAfterEndDat_Days integer,
    FirstNachNumDaysFromUstRegDat varchar(1),
    FIafterEndDatViceAP varchar(1),
    NachForPerPartLikeFullPer varchar(1),
    StartPenjaWorkDay varchar(1),
    NachPenjaFromNextNachApDay varchar(1),
    IncPlatDatForNachPenja varchar(1)
$$);

-- Payment registers; ids are register types (200 and up).
CALL core.CreateRefBook('SpUNPReestr', $$
    MenuName varchar(64),
    UNP_Ar char(1),
    WithKBK char(1),
    BuhEnabled char(1),
    KBKLabel varchar(64),
    ArReestr varchar(1024),
    LArReestr varchar(1024),
    Enabled char(1),
    SpUNPState_ID_Saldo varchar(256),
    CanActualSaldo char(1),
    InDogItogForDog char(1),
    SpUNPThreme_ID integer REFERENCES SpUNPThreme (ID),
    UINEnabled char(1),
    ForLand char(1),
    NachAPDay smallint,
    NachAPMes smallint,
    NachApAddYear smallint,
    NachPenjaDay smallint,
    NachPenjaMes smallint,
    NachPenjaAddYear smallint,
    AutoNachAp char(1),
    ArCalcSum char(1),
    AutoCalcAP char(1),
    AutoNachPenja char(1),
    AutoNachSaldo char(1),
    AutoImportPlat char(1),
    AutoPlatDog char(1),
    AutoPlatSubj char(1),
    AutoReturnPlat char(1),
    IncPlatDatForNachPenja char(1),
    NoPenjaAfterEndDat char(1),
    FirstSrokDays integer,
    SpKoef_ID integer,
    FixStavkaOnRDat char(1),
    ForBlockName varchar(256),
    WithFI varchar(1),
    buhSpTrans_ID_ppPlat smallint,
    buhSpTrans_ID_ppPlatLast smallint,
    buhSpTrans_ID_ppPlatFirst smallint,
    buhSpTrans_ID_ppNach smallint,
    Down integer,
    SpKoef_ID_FI smallint,
    Down_FI integer,
    FixStavkaOnRDat_FI varchar(1)
$$);

-- Main kinds of accrual and payment rows.
CALL core.CreateRefBook('SpMainNPType');

-- Accounts, a tree.
CALL core.CreateRefBook('buhSpAccount', $$
    Code varchar(64)
$$);

-- Postings.
CALL core.CreateRefBook('buhSpTrans', $$
    DT_ID integer REFERENCES buhSpAccount (ID),
    KT_ID integer REFERENCES buhSpAccount (ID),
    BuhSpMainTrans_ID integer,
    SumSign smallint,
    buhSpTrans_ID_Storn smallint
$$);

-- Groups of postings.
CALL core.CreateRefBook('BuhSpMainTrans');

-- Accounts and postings of the capital-repair contributions, kept apart from the budget's.
CALL core.CreateRefBook('krBuhSpAccount', $$
    Code varchar(64)
$$);

CALL core.CreateRefBook('krBuhSpTrans', $$
    DT_ID integer REFERENCES krBuhSpAccount (ID),
    KT_ID integer REFERENCES krBuhSpAccount (ID),
    SumSign smallint DEFAULT 1
$$);

-- Kinds of the lines of the run protocols (rent, import, penalties, distribution, balance, return, planned sums).
CALL core.CreateRefBook('SpArProtocol');

CALL core.CreateRefBook('buhSpKOSGU', $$
    Code varchar(64),
    SpOwner_ID integer
$$);

CALL core.CreateRefBook('SpUNPType', $$
    SpKBK_ID integer REFERENCES SpKBK (ID),
    SpMainNPType_ID integer REFERENCES SpMainNPType (ID),
    ForNach_ID integer,
    MainForNach_ID integer,
    buhSpTrans_ID integer REFERENCES buhSpTrans (ID),
    IsStorn char(1),
    Use_SpKBK_ID_ForPenja char(1),
    ShowUseProcent varchar(1),
    BuhSPTransVikupNI_id smallint,
    BuhSPTransVikupZU_id smallint,
    BuhSPTransPrirRes_id smallint,
    BuhSPTransNTO_id smallint,
    NeedDocsID varchar(1),
    ForSpUNPReestr_ID smallint,
    IsMarat varchar(1)
$$);

CALL core.CreateRefBook('SpPlatDocType');

-- Kinds of automatic operations.
CALL core.CreateRefBook('SpPlatOperType', $$
    SpRepObj_ID integer REFERENCES SpRepObj (ID)
$$);

CALL core.CreateRefBook('UINSpMainState');

CALL core.CreateRefBook('UINSpState', $$
    UINSpMainState_ID integer REFERENCES UINSpMainState (ID)
$$);

CALL core.CreateRefBook('UINSpStatus');

CALL core.CreateRefBook('UINSpKvitir');

-- Capital-repair registers: 101 housing fund, 102 other.
CALL core.CreateRefBook('krSpReestr', $$
    Velko_ID integer,
    KaznaOnly varchar(1),
    PlaceName varchar(256)
$$);

-- Recipients of capital-repair contributions.
CALL core.CreateRefBook('krSpSubj', $$
    Subj_ID integer,
    SpPeriodType_ID integer REFERENCES SpPeriodType (ID),
    krSpReestr_ID integer REFERENCES krSpReestr (ID),
    DefAutoFix char(1),
    SubjName varchar(512),
    krRegimControlDat timestamp,
    Account varchar(32),
    StartKapRemontDat timestamp
$$);

CALL core.CreateRefBook('krSpNPType', $$
    SpMainNPType_ID integer,
    ForNach_ID integer
$$);

CALL core.CreateRefBook('krSpSourceDoc', $$
    RevisionDate timestamp,
    RevisionNum varchar(64)
$$);

CREATE INDEX SpDogTypeCategory_SpDogTypeCategoryNum_ID_idx ON SpDogTypeCategory (SpDogTypeCategoryNum_ID);
CREATE INDEX SpDogTypeCategoryNC_SpDogTypeCategoryNum_ID_idx ON SpDogTypeCategoryNC (SpDogTypeCategoryNum_ID);
CREATE INDEX SpArDogType_SpDogTypeCategory_ID_idx ON SpArDogType (SpDogTypeCategory_ID);
CREATE INDEX SpArDogType_SpCheckDogNum_ID_idx ON SpArDogType (SpCheckDogNum_ID);
CREATE INDEX SpLArDogType_SpDogTypeCategory_ID_idx ON SpLArDogType (SpDogTypeCategory_ID);
CREATE INDEX SpLArDogType_SpCheckDogNum_ID_idx ON SpLArDogType (SpCheckDogNum_ID);
CREATE INDEX SpLOblNazn_SpKatZem_ID_idx ON SpLOblNazn (SpKatZem_ID);
CREATE INDEX SpLComNazn_SpKatZem_ID_idx ON SpLComNazn (SpKatZem_ID);
CREATE INDEX SpLComNazn_SpLOblNazn_ID_idx ON SpLComNazn (SpLOblNazn_ID);
CREATE INDEX SpLNazn_SpKatZem_ID_idx ON SpLNazn (SpKatZem_ID);
CREATE INDEX SpLNazn_SpLComNazn_ID_idx ON SpLNazn (SpLComNazn_ID);
CREATE INDEX SpLNazn_SpLOblNazn_ID_idx ON SpLNazn (SpLOblNazn_ID);
CREATE INDEX SpLNaznK_Sp_ID_idx ON SpLNaznK (Sp_ID);
CREATE INDEX SpLZNazn_SpKatZem_ID_idx ON SpLZNazn (SpKatZem_ID);
CREATE INDEX SpLZNazn_SpLComNazn_ID_idx ON SpLZNazn (SpLComNazn_ID);
CREATE INDEX SpLZNazn_SpLOblNazn_ID_idx ON SpLZNazn (SpLOblNazn_ID);
CREATE INDEX SpLZNaznK_Sp_ID_idx ON SpLZNaznK (Sp_ID);
CREATE INDEX SpLZNaznNlg_SpKatZem_ID_idx ON SpLZNaznNlg (SpKatZem_ID);
CREATE INDEX SpLZNaznNlg_SpLComNazn_ID_idx ON SpLZNaznNlg (SpLComNazn_ID);
CREATE INDEX SpLZNaznNlg_SpLOblNazn_ID_idx ON SpLZNaznNlg (SpLOblNazn_ID);
CREATE INDEX SpLZNaznNlgK_Sp_ID_idx ON SpLZNaznNlgK (Sp_ID);
CREATE INDEX SpLZNazn1_SpKatZem_ID_idx ON SpLZNazn1 (SpKatZem_ID);
CREATE INDEX SpLZNazn1_SpLComNazn_ID_idx ON SpLZNazn1 (SpLComNazn_ID);
CREATE INDEX SpLZNazn1_SpLOblNazn_ID_idx ON SpLZNazn1 (SpLOblNazn_ID);
CREATE INDEX SpLZNazn1K_Sp_ID_idx ON SpLZNazn1K (Sp_ID);
CREATE INDEX SpZonaNazn_SpZona_ID_idx ON SpZonaNazn (SpZona_ID);
CREATE INDEX SpZonaNazn_SpLZNazn_ID_idx ON SpZonaNazn (SpLZNazn_ID);
CREATE INDEX SpZonaNazn_SpLArDogType_ID_idx ON SpZonaNazn (SpLArDogType_ID);
CREATE INDEX SpZonaNaznK_SpZona_ID_idx ON SpZonaNaznK (SpZona_ID);
CREATE INDEX SpZonaNaznK_SpLZNazn_ID_idx ON SpZonaNaznK (SpLZNazn_ID);
CREATE INDEX SpZonaNaznK_SpLArDogType_ID_idx ON SpZonaNaznK (SpLArDogType_ID);
CREATE INDEX SpZonaNaznNlg_SpZona_ID_idx ON SpZonaNaznNlg (SpZona_ID);
CREATE INDEX SpZonaNaznNlg_SpLZNaznNlg_ID_idx ON SpZonaNaznNlg (SpLZNaznNlg_ID);
CREATE INDEX SpZonaNaznNlg_SpLArDogType_ID_idx ON SpZonaNaznNlg (SpLArDogType_ID);
CREATE INDEX SpZonaNaznNlgK_SpZona_ID_idx ON SpZonaNaznNlgK (SpZona_ID);
CREATE INDEX SpZonaNaznNlgK_SpLZNaznNlg_ID_idx ON SpZonaNaznNlgK (SpLZNaznNlg_ID);
CREATE INDEX SpZonaNaznNlgK_SpLArDogType_ID_idx ON SpZonaNaznNlgK (SpLArDogType_ID);
CREATE INDEX SpZonaNazn1_SpZona_ID_idx ON SpZonaNazn1 (SpZona_ID);
CREATE INDEX SpZonaNazn1_SpLZNazn1_ID_idx ON SpZonaNazn1 (SpLZNazn1_ID);
CREATE INDEX SpZonaNazn1_SpLArDogType_ID_idx ON SpZonaNazn1 (SpLArDogType_ID);
CREATE INDEX SpZonaNazn1K_SpZona_ID_idx ON SpZonaNazn1K (SpZona_ID);
CREATE INDEX SpZonaNazn1K_SpLZNazn1_ID_idx ON SpZonaNazn1K (SpLZNazn1_ID);
CREATE INDEX SpZonaNazn1K_SpLArDogType_ID_idx ON SpZonaNazn1K (SpLArDogType_ID);
CREATE INDEX SpKvartalNazn_SpKvartal_ID_idx ON SpKvartalNazn (SpKvartal_ID);
CREATE INDEX SpKvartalNazn_SpLKNazn_ID_idx ON SpKvartalNazn (SpLKNazn_ID);
CREATE INDEX SpKvartalNaznK_Sp_ID_idx ON SpKvartalNaznK (Sp_ID);
CREATE INDEX SpKBK_SpPlatState_ID_idx ON SpKBK (SpPlatState_ID);
CREATE INDEX SpKBKHist_Sp_ID_idx ON SpKBKHist (Sp_ID);
CREATE INDEX SpPeriod_SpPeriodType_ID_idx ON SpPeriod (SpPeriodType_ID);
CREATE INDEX SpPeriod_SpKBK_ID_idx ON SpPeriod (SpKBK_ID);
CREATE INDEX SpUNPThreme_SpPeriodType_ID_idx ON SpUNPThreme (SpPeriodType_ID);
CREATE INDEX SpUNPReestr_SpUNPThreme_ID_idx ON SpUNPReestr (SpUNPThreme_ID);
CREATE INDEX buhSpTrans_DT_ID_idx ON buhSpTrans (DT_ID);
CREATE INDEX buhSpTrans_KT_ID_idx ON buhSpTrans (KT_ID);
CREATE INDEX SpUNPType_SpKBK_ID_idx ON SpUNPType (SpKBK_ID);
CREATE INDEX SpUNPType_SpMainNPType_ID_idx ON SpUNPType (SpMainNPType_ID);
CREATE INDEX SpUNPType_buhSpTrans_ID_idx ON SpUNPType (buhSpTrans_ID);
CREATE INDEX SpPlatOperType_SpRepObj_ID_idx ON SpPlatOperType (SpRepObj_ID);
CREATE INDEX UINSpState_UINSpMainState_ID_idx ON UINSpState (UINSpMainState_ID);
CREATE INDEX krSpSubj_SpPeriodType_ID_idx ON krSpSubj (SpPeriodType_ID);
CREATE INDEX krSpSubj_krSpReestr_ID_idx ON krSpSubj (krSpReestr_ID);
