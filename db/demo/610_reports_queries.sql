-- A library query with one date parameter (qlSpTheme_ID 1, qlSpParamType_ID 4 date).

insert into qlMain (ID, Name, qlSpTheme_ID, qlSpObjType_ID, IDName, Body, Delimiter, Prim, WorkName, AddUser_ID, AddDat, IsDel) values
  (1, 'Действующие договоры аренды на дату', 1, 1, 'ID',
   'select a.ID, a.DogNum, a.DogDat, a.BegDat, a.PlanEndDat from AllArendaTableView a where a.SpState_ID in (2, 21) and :Dat between coalesce(a.BegDat, ''1900-01-01'') and coalesce(a.EndDat, ''2079-01-01'')',
   ',', 'Список договоров, действующих на выбранную дату', 'ActualDogOnDat', 1, '2024-01-10', 'N');
insert into qlParams (ID, qlMain_ID, Name, qlSpParamType_ID, StrPos, UseFlag, UseDelimiter, IsRequired, DefaultValue, Prim, OrderNum) values
  (1, 1, 'Dat', 4, 0, 0, 0, 'Y', null, 'Дата', 1);

-- Reports of the catalogue (templates are loaded by the administrator; the demo has none) and where they show.
insert into SpReports (ID, Name, Prim, SpReportTheme_ID, IsShow, SpFormatReport_ID, IsSaveAfterView, IsDel, DefExportType, AddUser_ID, AddDat) values
  (1, 'Реестр договоров аренды', 'Договоры аренды имущества с арендаторами и плановыми суммами', 1, 'Y', 2, 'N', 'N', 1, 1, '2024-01-10'),
  (2, 'Акт сверки расчетов', 'Начисления и платежи по договору за период', 1, 'Y', 2, 'N', 'N', 1, 1, '2024-01-10'),
  (3, 'Уведомление об изменении арендной платы', null, 2, 'Y', 3, 'Y', 'N', 1, 1, '2024-02-01'),
  (4, 'Протокол массовой операции', null, 1, 'Y', 2, 'N', 'N', 1, 1, '2024-03-01');
insert into RepObj (ID, SpRepObj_ID, SpReports_ID, WorkName, Desk) values
  (1, 165, 1, null, null), (2, 250, 1, null, null), (3, 165, 2, null, null), (4, 117, 3, null, null), (5, 260, 4, null, null);
