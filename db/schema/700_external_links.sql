-- Links between the register's records and the records of the outside registers they were
-- exchanged with. Rows are only added and deleted, never changed.

-- A record (TableName, OLV_ID) and its identifier in the state land register (ZEREV_ID, a GUID
-- text as that register gives it); each side is linked once. Deletion by the outside id ignores
-- case, hence the index on its upper-case form.
create table GU_LinkedIDs (
  ID                         integer primary key,
  TableName                  varchar(64) not null,
  ZEREV_ID                   varchar(38) not null,
  OLV_ID                     integer not null,
  CreateIst                  integer default 2,
  MainTableName              varchar(64),
  MainOLV_ID                 integer,
  LastAccess                 timestamp default now()
);
create unique index gu_linkedids_zerev_id on GU_LinkedIDs (TableName, upper(ZEREV_ID));
create unique index gu_linkedids_olv_id on GU_LinkedIDs (TableName, OLV_ID);
