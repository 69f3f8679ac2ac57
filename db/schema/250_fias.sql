-- A copy of the address register's objects (regions and districts, towns, settlements inside a
-- town, planning structures, streets, houses, town districts, rural settlements, prefixes), laid
-- out as the register gives them, each row with an own id. The views show them without the id, as
-- the address register's own tables look, so the same texts read either.

create table fias.SpArea (
  id                         integer primary key,
  AOGUID                     varchar(36) not null,
  PARENTGUID                 varchar(36),
  Name                       varchar(256),
  FullName                   varchar(512),
  Prefix                     varchar(64),
  PREFIX_ID                  varchar(4),
  AOLEVEL                    integer,
  OKATO                      varchar(11),
  CODE                       varchar(17),
  OKTMO                      varchar(11),
  REGIONCODE                 varchar(2)
);
create index fias_sparea_aoguid on fias.SpArea (AOGUID);

create table fias.SpGorod (like fias.SpArea including defaults, POSTINDEX varchar(6), primary key (id));
create index fias_spgorod_aoguid on fias.SpGorod (AOGUID);
create index fias_spgorod_parentguid on fias.SpGorod (PARENTGUID);
create table fias.SpNP (like fias.SpGorod including defaults, primary key (id));
create index fias_spnp_parentguid on fias.SpNP (PARENTGUID);
create table fias.SpPlanStruct (like fias.SpGorod including defaults, primary key (id));
create index fias_spplanstruct_parentguid on fias.SpPlanStruct (PARENTGUID);
create table fias.SpStreet (like fias.SpGorod including defaults, primary key (id));
create index fias_spstreet_parentguid on fias.SpStreet (PARENTGUID);

create table fias.SpDom (
  id                         integer primary key,
  HOUSEGUID                  varchar(36) not null,
  AOGUID                     varchar(36),
  HOUSENUM                   varchar(10),
  BUILDNUM                   varchar(10),
  STRUCNUM                   varchar(10),
  OKATO                      varchar(11),
  OKTMO                      varchar(11),
  POSTINDEX                  varchar(6),
  REGIONCODE                 varchar(2),
  ESTSTATUS                  integer,
  STRSTATUS                  integer
);
create index fias_spdom_aoguid on fias.SpDom (AOGUID);

create table fias.SpRai (
  id                         integer primary key,
  OKATO                      varchar(11) not null,
  Name                       varchar(256),
  REGIONCODE                 varchar(2)
);

create table fias.SpSelsovet (
  id                         integer primary key,
  OKATO                      varchar(11) not null,
  Name                       varchar(256),
  PREFIX_ID                  varchar(4),
  Prefix                     varchar(64),
  REGIONCODE                 varchar(2)
);

create table fias.SpAdrPrefix (
  id                         integer primary key,
  PREFIX_ID                  varchar(4) not null,
  Name                       varchar(64),
  Prefix                     varchar(64),
  AOLEVEL                    integer
);

create view fias.SpAreaView as
  select AOGUID, PARENTGUID, Name, FullName, Prefix, PREFIX_ID, AOLEVEL, OKATO, CODE, OKTMO, REGIONCODE
  from fias.SpArea;
create view fias.SpGorodView as
  select AOGUID, PARENTGUID, Name, FullName, Prefix, PREFIX_ID, AOLEVEL, OKATO, CODE, OKTMO, REGIONCODE, POSTINDEX
  from fias.SpGorod;
create view fias.SpNpView as
  select AOGUID, PARENTGUID, Name, FullName, Prefix, PREFIX_ID, AOLEVEL, OKATO, CODE, OKTMO, REGIONCODE, POSTINDEX
  from fias.SpNP;
create view fias.SpPlanStructView as
  select AOGUID, PARENTGUID, Name, FullName, Prefix, PREFIX_ID, AOLEVEL, OKATO, CODE, OKTMO, REGIONCODE, POSTINDEX
  from fias.SpPlanStruct;
create view fias.SpStreetView as
  select AOGUID, PARENTGUID, Name, FullName, Prefix, PREFIX_ID, AOLEVEL, OKATO, CODE, OKTMO, REGIONCODE, POSTINDEX
  from fias.SpStreet;
create view fias.SpDomView as
  select HOUSEGUID, AOGUID, HOUSENUM, BUILDNUM, STRUCNUM, OKATO, OKTMO, POSTINDEX, REGIONCODE, ESTSTATUS, STRSTATUS
  from fias.SpDom;
