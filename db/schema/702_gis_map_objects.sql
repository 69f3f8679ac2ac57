-- The GIS web map's objects: a point or an outline (a ring of WGS 84 latitude/longitude pairs) on a
-- layer, and the register record it shows once linked. The map page draws them; a new plot card made
-- from an unlinked one links it after its save.
create table GisMapObjects (
  ID                         integer primary key,
  SpSloi_ID                  integer not null,
  Obj_ID                     integer,
  Name                       varchar(256),
  Lat                        numeric(9, 6) not null check (Lat between -90 and 90),
  Lon                        numeric(9, 6) not null check (Lon between -180 and 180),
  -- [[lat, lon], ...], at least three pairs; null for a point
  Outline                    jsonb check (Outline is null or (jsonb_typeof(Outline) = 'array' and jsonb_array_length(Outline) >= 3)),
  LastAccess                 timestamp default now()
);
create index gismapobjects_layer on GisMapObjects (SpSloi_ID);
create unique index gismapobjects_obj on GisMapObjects (SpSloi_ID, Obj_ID);
