-- The distribution and the payer searches find a subject by its tax number as the statement gives it,
-- trimmed on both sides: without this index every document of a run read all subjects.
create index UrFiz_INN_Trimmed on UrFiz (btrim(INN));
