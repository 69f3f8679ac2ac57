-- Mass operations journal and protocol.

-- Runs of mass operations; Dat is the date the run acts on.
create table MassOper (
  ID                         integer primary key,
  SpMassOper_ID              integer,
  User_ID                    integer,
  DatOper                    timestamp,
  Dat                        timestamp,
  LastAccess                 timestamp default now()
);
create index massoper_spmassoper_id_datoper on MassOper (SpMassOper_ID, DatOper);
create index massoper_user_id on MassOper (User_ID);

-- One row per card a run handled: SpOperStatus_ID 0 done, 1 done with remarks, 2 refused.
create table MassOperProtocol (
  ID                         integer primary key,
  Key_ID                     integer,
  SpMassOperProtocol_ID      integer,
  SpOperStatus_ID            smallint,
  MassOper_ID                integer,
  Prim                       varchar(4096),
  LastAccess                 timestamp default now(),
  foreign key (MassOper_ID) references MassOper (ID)
);
create index massoperprotocol_massoper_id_spoperstatus_id on MassOperProtocol (MassOper_ID, SpOperStatus_ID);
create index massoperprotocol_key_id on MassOperProtocol (Key_ID);
