-- Reference books share one column set (ID, Main_ID, Parent_ID, SpCardsType_ID,
-- SpBase_ID, SpState_ID, Name, FullName, WorkName, BegDat, EndDat, Prim,
-- CanModify, IsDel, LastAccess); period histories are <Book>K tables of
-- (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

CREATE TABLE SpIskKat (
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

CREATE TABLE SpIskState (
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
    IsFinal char(1)
);

CREATE TABLE SpIskResult (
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

CREATE TABLE SpIskEtap (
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
    Sequence integer
);

CREATE TABLE SpIskEtapResolution (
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

CREATE TABLE SpIskName (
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

CREATE TABLE SpIskPrimName (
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

CREATE TABLE SpIskAgendaResult (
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

CREATE TABLE SpSudKat (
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

-- Courts.
CREATE TABLE SpSud (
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
    SpSudKat_ID integer REFERENCES SpSudKat (ID),
    AdrStr varchar(1024)
);

-- Judges.
CREATE TABLE SpSudFIO (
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
    SpSud_ID integer REFERENCES SpSud (ID),
    IsDir char(1)
);

CREATE TABLE SpSudResult (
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

CREATE TABLE SpCMCKindGroup (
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

-- Orders of queue numbering, 1 to 5.
CREATE TABLE SpCMCNumOrderBy (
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

-- Queue kinds of large families; ids are register types.
CREATE TABLE SpCMCKind (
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
    SpCMCKindGroup_ID integer REFERENCES SpCMCKindGroup (ID),
    SpCMCNumOrderBy_ID integer REFERENCES SpCMCNumOrderBy (ID),
    ControlDateForMC timestamp,
    DisableAutoReNum char(1),
    AllowDuplicatesBeforeFullReNum char(1),
    StoredArhNumBeforeFullReNum char(1),
    UseBarCode char(1),
    UseNReestr char(1)
);

CREATE TABLE SpCMCReasonIn (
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

CREATE TABLE SpCMCReasonOut (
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

CREATE TABLE SpCMCIncomingWay (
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

CREATE TABLE SpCMCDocCompleteness (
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

CREATE TABLE SpCMCRequestForm (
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

CREATE TABLE SpCMCKatLgot (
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

CREATE TABLE SpCMCStage (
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

CREATE TABLE SpCMCStageResult (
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

CREATE TABLE zkSpForm (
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

-- Land-control registers; ids are register types.
CREATE TABLE zkSpReestr (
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
    zkSpForm_ID integer REFERENCES zkSpForm (ID)
);

CREATE TABLE zkSpKat (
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

CREATE TABLE zkSpState (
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

CREATE TABLE zkSpPlanDuration (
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

CREATE TABLE zkSpNoticeType (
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

CREATE TABLE zkSpPlanState (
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

CREATE TABLE zkSpViolation (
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

CREATE TABLE zkSpToolsMeasure (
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

CREATE TABLE zkSpPrescript (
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

CREATE TABLE zkSpPrescriptType (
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

CREATE TABLE zkSpCrossOrg (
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

CREATE TABLE zkSpResultType (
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

CREATE TABLE zkSpResult (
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
    zkSpResultType_ID integer REFERENCES zkSpResultType (ID)
);

CREATE TABLE zkSpPrescriptText (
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
    zkSpPrescript_ID integer REFERENCES zkSpPrescript (ID)
);

-- Stages of an inspection; CreationMode 1 always, 2 by hand, 3 on a condition.
CREATE TABLE zkSpEtap (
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
    zkSpReestr_ID integer REFERENCES zkSpReestr (ID),
    CreationMode smallint,
    Sequence integer
);

CREATE TABLE zkSpEtapResult (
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
    zkSpEtap_ID integer REFERENCES zkSpEtap (ID)
);

CREATE TABLE zkSpEtapCreateConditions (
    ID integer PRIMARY KEY,
    zkSpEtap_ID integer NOT NULL REFERENCES zkSpEtap (ID),
    ConditionType smallint,
    Initiator_zkSpEtap_ID integer REFERENCES zkSpEtap (ID),
    Initiator_zkSpEtapResult_ID integer REFERENCES zkSpEtapResult (ID),
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Reminders of a stage; ConditionType 1 after the start, 2 before the end.
CREATE TABLE zkSpEtapReminder (
    ID integer PRIMARY KEY,
    zkSpEtap_ID integer NOT NULL REFERENCES zkSpEtap (ID),
    Name varchar(1024),
    ConditionType smallint,
    Days integer,
    IsDel char(1) NOT NULL DEFAULT 'N',
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now()
);

-- Users and groups a reminder goes to.
CREATE TABLE zkSpEtapReminderRUL (
    ID integer PRIMARY KEY,
    zkSpEtapReminder_ID integer NOT NULL REFERENCES zkSpEtapReminder (ID),
    AdmUser_ID integer,
    LastAccess timestamp DEFAULT now()
);

CREATE INDEX SpSud_SpSudKat_ID_idx ON SpSud (SpSudKat_ID);
CREATE INDEX SpSudFIO_SpSud_ID_idx ON SpSudFIO (SpSud_ID);
CREATE INDEX SpCMCKind_SpCMCKindGroup_ID_idx ON SpCMCKind (SpCMCKindGroup_ID);
CREATE INDEX SpCMCKind_SpCMCNumOrderBy_ID_idx ON SpCMCKind (SpCMCNumOrderBy_ID);
CREATE INDEX zkSpReestr_zkSpForm_ID_idx ON zkSpReestr (zkSpForm_ID);
CREATE INDEX zkSpResult_zkSpResultType_ID_idx ON zkSpResult (zkSpResultType_ID);
CREATE INDEX zkSpPrescriptText_zkSpPrescript_ID_idx ON zkSpPrescriptText (zkSpPrescript_ID);
CREATE INDEX zkSpEtap_zkSpReestr_ID_idx ON zkSpEtap (zkSpReestr_ID);
CREATE INDEX zkSpEtapResult_zkSpEtap_ID_idx ON zkSpEtapResult (zkSpEtap_ID);
CREATE INDEX zkSpEtapCreateConditions_zkSpEtap_ID_idx ON zkSpEtapCreateConditions (zkSpEtap_ID);
CREATE INDEX zkSpEtapCreateConditions_Initiator_zkSpEtap_ID_idx ON zkSpEtapCreateConditions (Initiator_zkSpEtap_ID);
CREATE INDEX zkSpEtapCreateConditions_Initiator_zkSpEtapResult_ID_idx ON zkSpEtapCreateConditions (Initiator_zkSpEtapResult_ID);
CREATE INDEX zkSpEtapReminder_zkSpEtap_ID_idx ON zkSpEtapReminder (zkSpEtap_ID);
CREATE INDEX zkSpEtapReminderRUL_zkSpEtapReminder_ID_idx ON zkSpEtapReminderRUL (zkSpEtapReminder_ID);
