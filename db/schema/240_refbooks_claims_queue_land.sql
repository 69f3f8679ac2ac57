-- Reference books share one leading column set, which core.CreateRefBook writes before a
-- book's own columns; tables of another shape are written out. Period histories are <Book>K
-- tables of (Sp_ID, Val, BegDat, EndDat); an empty EndDat is open.

CALL core.CreateRefBook('SpIskKat');

CALL core.CreateRefBook('SpIskState', $$
    IsFinal char(1)
$$);

CALL core.CreateRefBook('SpIskResult');

CALL core.CreateRefBook('SpIskEtap', $$
    Sequence integer,
    Period integer,
    NeedCloseOnFinalState varchar(1),
    IsFinal varchar(1),
    RequireDoc varchar(1)
$$);

CALL core.CreateRefBook('SpIskEtapResolution');

CALL core.CreateRefBook('SpIskName');

CALL core.CreateRefBook('SpIskPrimName');

CALL core.CreateRefBook('SpIskAgendaResult');

CALL core.CreateRefBook('SpSudKat');

-- Courts.
CALL core.CreateRefBook('SpSud', $$
    SpSudKat_ID integer REFERENCES SpSudKat (ID),
    AdrStr varchar(1024)
$$);

-- Judges.
CALL core.CreateRefBook('SpSudFIO', $$
    SpSud_ID integer REFERENCES SpSud (ID),
    IsDir char(1)
$$);

CALL core.CreateRefBook('SpSudResult');

CALL core.CreateRefBook('SpCMCKindGroup');

-- Orders of queue numbering, 1 to 5.
CALL core.CreateRefBook('SpCMCNumOrderBy');

-- Queue kinds of large families; ids are register types.
CALL core.CreateRefBook('SpCMCKind', $$
    SpCMCKindGroup_ID integer REFERENCES SpCMCKindGroup (ID),
    SpCMCNumOrderBy_ID integer REFERENCES SpCMCNumOrderBy (ID),
    ControlDateForMC timestamp,
    DisableAutoReNum char(1),
    AllowDuplicatesBeforeFullReNum char(1),
    StoredArhNumBeforeFullReNum char(1),
    UseBarCode char(1),
    UseNReestr char(1),
    NameWithGroup varchar(1024),
    ObjSpReestr_ID smallint,
    SpCMCKatLgot_ID integer,
    DatInWithTime varchar(1)
$$);

CALL core.CreateRefBook('SpCMCReasonIn');

CALL core.CreateRefBook('SpCMCReasonOut');

CALL core.CreateRefBook('SpCMCIncomingWay');

CALL core.CreateRefBook('SpCMCDocCompleteness');

CALL core.CreateRefBook('SpCMCRequestForm');

CALL core.CreateRefBook('SpCMCKatLgot');

CALL core.CreateRefBook('SpCMCStage');

CALL core.CreateRefBook('SpCMCStageResult');

CALL core.CreateRefBook('zkSpForm');

-- Land-control registers; ids are register types.
CALL core.CreateRefBook('zkSpReestr', $$
    zkSpForm_ID integer REFERENCES zkSpForm (ID),
    MenuName varchar(64),
    DefZkSpForm_ID integer
$$);

CALL core.CreateRefBook('zkSpKat');

CALL core.CreateRefBook('zkSpState');

CALL core.CreateRefBook('zkSpPlanDuration');

CALL core.CreateRefBook('zkSpNoticeType');

CALL core.CreateRefBook('zkSpPlanState');

CALL core.CreateRefBook('zkSpViolation');

CALL core.CreateRefBook('zkSpToolsMeasure');

CALL core.CreateRefBook('zkSpPrescript');

CALL core.CreateRefBook('zkSpPrescriptType');

CALL core.CreateRefBook('zkSpCrossOrg');

CALL core.CreateRefBook('zkSpResultType');

CALL core.CreateRefBook('zkSpResult', $$
    zkSpResultType_ID integer REFERENCES zkSpResultType (ID)
$$);

CALL core.CreateRefBook('zkSpPrescriptText', $$
    zkSpPrescript_ID integer REFERENCES zkSpPrescript (ID),
    WithSum varchar(1)
$$);

-- Stages of an inspection; CreationMode 1 always, 2 by hand, 3 on a condition.
CALL core.CreateRefBook('zkSpEtap', $$
    zkSpReestr_ID integer REFERENCES zkSpReestr (ID),
    CreationMode smallint,
    Sequence integer,
    SortOrder integer,
    TermExecution integer
$$);

CALL core.CreateRefBook('zkSpEtapResult', $$
    zkSpEtap_ID integer REFERENCES zkSpEtap (ID)
$$);

CREATE TABLE zkSpEtapCreateConditions (
    ID integer PRIMARY KEY,
    zkSpEtap_ID integer NOT NULL REFERENCES zkSpEtap (ID),
    Initiator_zkSpEtap_ID integer REFERENCES zkSpEtap (ID),
    Initiator_zkSpEtapResult_ID integer REFERENCES zkSpEtapResult (ID),
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now(),
    EtapCreateConditionsType integer
);

-- Reminders of a stage; ReminderConditionType 1 after the start, 2 before the end, Day days.
CREATE TABLE zkSpEtapReminder (
    ID integer PRIMARY KEY,
    zkSpEtap_ID integer NOT NULL REFERENCES zkSpEtap (ID),
    Name varchar(1024),
    IsDel char(1) NOT NULL DEFAULT 'N',
    Prim varchar(4096),
    LastAccess timestamp DEFAULT now(),
    Day integer,
    ReminderConditionType integer,
    Message varchar(1024),
    RecipientIsExecutor boolean,
    RecipientIsCurator boolean,
    RecipientIsInspector boolean,
    RecipientIsUsersList boolean
);

-- Users and groups a reminder goes to.
CREATE TABLE zkSpEtapReminderRUL (
    ID integer PRIMARY KEY,
    zkSpEtapReminder_ID integer NOT NULL REFERENCES zkSpEtapReminder (ID),
    AdmUsers_ID integer,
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
