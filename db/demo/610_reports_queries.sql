-- A library query with one date parameter (qlSpTheme_ID 1, qlSpParamType_ID 4 date).

insert into qlMain (ID, Name, qlSpTheme_ID, qlSpObjType_ID, IDName, Body, Delimiter, Prim, WorkName, AddUser_ID, AddDat, IsDel) values
  (1, 'Действующие договоры аренды на дату', 1, 1, 'ID',
   'select a.ID, a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat from AllArendaTableView a where a.SpState_ID in (2, 21) and :Dat between coalesce(a.BegDat, ''1900-01-01'') and coalesce(a.EndDat, ''2079-01-01'')',
   ',', 'Список договоров, действующих на выбранную дату', 'ActualDogOnDat', 1, '2024-01-10', 'N');
insert into qlParams (ID, qlMain_ID, Name, qlSpParamType_ID, StrPos, UseFlag, UseDelimiter, IsRequired, DefaultValue, Prim, OrderNum) values
  (1, 1, 'Dat', 4, 0, 0, 0, 'Y', null, 'Дата', 1);
