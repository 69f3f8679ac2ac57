-- The distribution and the payer searches find a subject by its tax number, and a contract by its number,
-- as the statement gives them, trimmed on both sides: without these indexes every document of a run read
-- all the subjects or all the contracts.
create index UrFiz_INN_Trimmed on UrFiz (btrim(INN));
create index Arenda_DogNum_Trimmed on Arenda (btrim(DogNum));
create index LArenda_DogNum_Trimmed on LArenda (btrim(DogNum));
