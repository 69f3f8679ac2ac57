INSERT INTO cfg.Settings (ID, LimitUserAttemptConnection, PeriodUserAttemptConnection, LockedUserAfterLimitAttemptCon, AppLockTimeOut)
VALUES (1, 5, 10, false, 0);

INSERT INTO Triggers (ID, QuickFilter, UNachPlat_UIN, FAdressMask, UNachPlat_CurrentDolg, Credit_PlatDistrib, UnachPlat_UINAutoKvitir, FullAdrStr, krBuhEnabled)
  VALUES (1, true, 0, true, false, false, false, false, false);

INSERT INTO cfg.SpTableName (ID, Name, Description, TableName, WorkName) VALUES
 (1, 'Appart', 'Имущество', 'Appart', 'Appart'),
 (2, 'Land', 'Земельные участки', 'Land', 'Land'),
 (3, 'UrFiz', 'Субъекты', 'UrFiz', 'UrFiz'),
 (4, 'Arenda', 'Договоры по имуществу', 'Arenda', 'Arenda'),
 (5, 'LArenda', 'Договоры по земельным участкам', 'LArenda', 'LArenda'),
 (6, 'Cards', 'Карточки учета', 'Cards', 'Cards'),
 (9, 'zkMain', 'Проверки земельного и имущественного контроля', 'zkMain', 'zkMain');

-- Query kinds the client knows by number.
INSERT INTO cfg.SpQueryName (ID, Name, cfgSpTableName_ID, WorkName, SpReestrFieldName) VALUES
 (1, 'Все объекты', NULL, 'AllObjects', 'SpReestr_ID'),
 (2, 'Имущество', 1, 'Appart', 'SpReestr_ID'),
 (3, 'Земельные участки', 2, 'Land', 'SpReestr_ID'),
 (4, 'Субъекты', 3, 'UrFiz', 'SpReestr_ID'),
 (5, 'Договоры по имуществу', 4, 'Arenda', 'SpArDogType_ID'),
 (6, 'Налоговый потенциал недвижимого имущества', 4, 'Nalog', 'SpArDogType_ID'),
 (7, 'Залоги', 4, 'Zalog', 'SpArDogType_ID'),
 (8, 'Договоры по земельным участкам', 5, 'LArenda', 'SpLArDogType_ID'),
 (9, 'Налоговый потенциал земельных участков', 5, 'LNalog', 'SpLArDogType_ID'),
 (10, 'Журнал платежных документов', NULL, 'UPPJournal', 'SpUNPReestr_ID'),
 (11, 'Иски', NULL, 'Isk', NULL),
 (12, 'Очередь многодетных граждан', NULL, 'CMC', 'SpCMCKind_ID'),
 (13, 'Муниципальный земельный контроль', 9, 'zkMain', 'zkSpReestr_ID'),
 (14, 'Адресные объекты - здания', NULL, 'Build', NULL),
 (15, 'Перевод помещений из жилого в нежилой фонд и наоборот', NULL, 'TransferGNG', NULL),
 (16, 'Заседания межведомственных комиссий', NULL, 'IskMeeting', NULL),
 (17, 'Документы, поступившие для учета муниципального имущества', NULL, 'DocsAccountingProperty', NULL),
 (18, 'Заявки на регистрацию договоров', NULL, 'RegRosreestr', NULL),
 (20, 'Начисления, выгруженные в ГИС ГМП', NULL, 'UIN', NULL),
 (21, 'Платежи из ГИС ГМП', NULL, 'UIP', NULL),
 (22, 'Операции с платежами', NULL, 'UPlatOper', 'SpUNPReestr_ID'),
 (23, 'Операции с платежами (кап. ремонт)', NULL, 'krPlatOper', 'krSpReestr_ID'),
 (24, 'Фиксация начислений (кап. ремонт)', NULL, 'krFixOper', 'krSpReestr_ID'),
 (25, 'Журнал платежных документов (кап. ремонт)', NULL, 'krppJournal', 'krSpReestr_ID'),
 (26, 'Объекты пользовательского типа', 6, 'Cards', 'SpCardsType_ID'),
 (27, 'Прогнозы поступления доходов', NULL, 'IncomeForecast', NULL),
 (28, 'Все реестры', NULL, 'AllReestr', 'SpReestr_ID'),
 (29, 'Первичные документы (кап. ремонт)', NULL, 'krSourceDoc', NULL),
 (30, 'Залоги земельных участков', 5, 'LZalog', 'SpLArDogType_ID'),
 (31, 'Редакции первичных документов (кап. ремонт)', NULL, 'krSourceDocRevision', NULL);

INSERT INTO cfg.SpMenuGroup (ID, Name, FullName, WorkName) VALUES
 (1, 'Дерево реестров', 'Дерево реестров главного окна', 'ReestrTree'),
 (101, 'Меню пользователя', 'Меню нового пользователя', 'UserDefault');

INSERT INTO sysSpAttributesKind (ID, Name, NameForUrFiz, WorkName, FixedValue) VALUES
 (1, 'Показатели', 'Показатели', 'Koef', 'N'),
 (2, 'Коды', 'Коды', 'Code', 'N'),
 (3, 'Стоимости', 'Стоимости', 'Cost', 'N'),
 (4, 'Даты', 'Даты', 'Dates', 'N'),
 (5, 'Отметки', 'Отметки', 'Checks', 'Y'),
 (6, 'Классификация', 'Классификация', 'Classification', 'N');

INSERT INTO cfgSpAttributeGroups (ID, Name, Prim) VALUES (1, 'Технические характеристики', 'Площади и этажность');
INSERT INTO cfgSpAttributesInGroup (ID, cfgSpAttributeGroups_ID, sysSpAttributesKind_ID, Sp_ID, HideIfEmpty, OrderBy) VALUES
 (1, 1, 1, 1, 'N', 1),
 (2, 1, 1, 7, 'N', 2),
 (3, 1, 2, 9, 'Y', 3),
 (4, 1, 3, 3, 'N', 4);

-- Register types: the ids of registers, contract kinds, payment registers,
-- queue kinds, land-control and capital-repair registers and card kinds.
INSERT INTO cfg.SpType (ID, Name, cfgSpQueryName_ID, cfgSpTableName_ID, CanModify) VALUES
 (1, 'Жилые помещения', 2, 1, 'N'), (2, 'Нежилые помещения', 2, 1, 'N'), (5, 'Наружная реклама', 2, 1, 'N'),
 (8, 'Движимое имущество', 2, 1, 'N'), (12, 'Акции и доли в уставных капиталах', 2, 1, 'N'),
 (15, 'Доли в земельных участках', 3, 2, 'N'), (17, 'Физические лица', 4, 3, 'N'), (16, 'Юридические лица', 4, 3, 'N'), (18, 'Индивидуальные предприниматели', 4, 3, 'N'),
 (20, 'Земельные участки', 3, 2, 'N'), (21, 'Комнаты', 2, 1, 'N'), (61, 'Помещения в многоквартирных домах', 2, 1, 'N'),
 (82, 'Земельные участки неразграниченной собственности', 3, 2, 'N'), (110, 'Здания и сооружения', 2, 1, 'N'),
 (14, 'Адресные объекты - здания', 14, NULL, 'N'),
 (101, 'Взносы на капремонт: жилой фонд', 25, NULL, 'N'), (102, 'Взносы на капремонт: нежилой фонд', 25, NULL, 'N'),
 (100, 'Взносы на капремонт: все реестры', 25, NULL, 'N'),
 -- the operation journals: their filter is dispatched by these registers' query kinds
 (241, 'Журнал автоматических операций', 22, NULL, 'N'),
 (91, 'Журнал автоматических операций (кап. ремонт)', 23, NULL, 'N'), (92, 'Журнал операций выгрузки (кап. ремонт)', 24, NULL, 'N'),
 (126, 'Залог земельных участков', 7, 5, 'N'), (127, 'Залог имущества', 7, 4, 'N'),
 (113, 'Договоры аренды имущества', 5, 4, 'N'), (131, 'Договоры приватизации', 5, 4, 'N'),
 (133, 'Договоры купли-продажи имущества', 5, 4, 'N'), (154, 'Налоговый потенциал имущества', 6, 4, 'N'),
 (155, 'Налоговый потенциал земельных участков', 9, 5, 'N'), (157, 'Договоры аренды земельных участков', 8, 5, 'N'),
 (159, 'Договоры специализированного найма', 5, 4, 'N'), (161, 'Договоры социального найма', 5, 4, 'N'),
 (143, 'Договоры безвозмездного пользования земельными участками', 8, 5, 'N'),
 (169, 'Договоры купли-продажи земельных участков', 8, 5, 'N'), (183, 'Договоры мены', 5, 4, 'N'), (186, 'Договоры дарения', 5, 4, 'N'),
 (190, 'Очередь многодетных семей', 12, NULL, 'N'), (195, 'Муниципальный земельный контроль', 13, 9, 'N'),
 (198, 'Муниципальный имущественный контроль', 13, 9, 'N'),
 (30, 'Иски', 11, NULL, 'N'),
 (200, 'Платежи по аренде имущества', 10, NULL, 'N'), (210, 'Платежи по аренде земли', 10, NULL, 'N'),
 (220, 'Платежи по договорам купли-продажи', 10, NULL, 'N'), (240, 'Все платежные реестры', 10, NULL, 'N'),
 (245, 'Пени по КБК', 10, NULL, 'N'), (242, 'Платежи из ГИС ГМП', 21, NULL, 'N'), (248, 'Начисления, выгруженные в ГИС ГМП', 20, NULL, 'N'),
 (196, 'Заседания межведомственных комиссий', 16, NULL, 'N'), (197, 'Заявки на регистрацию договоров', 18, NULL, 'N'),
 (181, 'Перевод жилых (нежилых) помещений в нежилые (жилые) помещения', 15, NULL, 'N'),
 (249, 'Документы, поступившие для учета муниципального имущества', 17, NULL, 'N'), (250, 'Отчеты', NULL, NULL, 'N'), (252, 'Библиотека запросов', NULL, NULL, 'N'),
 (253, 'Права пользователей', NULL, NULL, 'N'), (254, 'Администрирование', NULL, NULL, 'N'), (255, 'Импорт платежей', NULL, NULL, 'N'),
 (301, 'Прочие объекты учета', 26, 6, 'N');

INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (1, 1, 1, NULL, 1, true, 'Объекты учета', NULL, 'Objects'),
 (2, 1, 1, 1, 1, false, 'Нежилые помещения', 'Реестр нежилых помещений', 'Reestr2'),
 (3, 1, 1, 1, 2, false, 'Жилые помещения', 'Реестр жилых помещений', 'Reestr1'),
 (4, 1, 1, 1, 3, false, 'Здания', 'Реестр адресных объектов - зданий', 'sBuild'),
 (5, 1, 1, 1, 4, false, 'Земельные участки', 'Реестр земельных участков', 'Reestr20'),
 (6, 1, 6, NULL, 2, true, 'Субъекты', NULL, 'Subjects'),
 (7, 1, 6, 6, 1, false, 'Юридические лица', 'Реестр юридических лиц', 'Reestr16'),
 (8, 1, 6, 6, 2, false, 'Физические лица', 'Реестр физических лиц', 'Reestr17'),
 (9, 1, 9, NULL, 3, true, 'Договоры', NULL, 'Contracts'),
 (10, 1, 9, 9, 1, false, 'Аренда имущества', 'Договоры аренды имущества', 'Reestr113'),
 (11, 1, 9, 9, 2, false, 'Аренда земли', 'Договоры аренды земельных участков', 'Reestr157');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (1, 2, 2, 1), (2, 3, 1, 1), (3, 3, 21, 2), (4, 4, 14, 1), (5, 5, 20, 1), (6, 5, 82, 2),
 (7, 7, 16, 1), (8, 8, 17, 1), (9, 10, 113, 1), (10, 11, 157, 1), (11, 7, 18, 2);
-- The summary items of the register tree: the lists of the menu "Объекты" and the register sets the
-- cards and lists test a register against (a department's tree has them under their work names).
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (12, 1, 12, NULL, 4, true, 'Сводные реестры', NULL, 'Summary'),
 (13, 1, 12, 12, 1, false, 'Все объекты имущества', 'Все объекты имущества', 'sAppartTable'),
 (14, 1, 12, 12, 2, false, 'Недвижимое имущество', 'Реестр объектов недвижимого имущества', 'sAppart'),
 (15, 1, 12, 12, 3, false, 'Жилой фонд', 'Все объекты жилого фонда', 'sGFond'),
 (16, 1, 12, 12, 4, false, 'Движимое имущество', 'Реестр движимого имущества', 'sDvig'),
 (17, 1, 12, 12, 5, false, 'Акции и доли', 'Реестр акций и долей в уставных капиталах', 'sAkcii'),
 (18, 1, 12, 12, 6, false, 'Наружная реклама', 'Реестр мест размещения наружной рекламы', 'sReclama'),
 (19, 1, 12, 12, 7, false, 'Все земельные участки и доли', 'Все земельные участки (ЗУ) и доли ЗУ', 'sLandTable'),
 (20, 1, 12, 12, 8, false, 'Земельные участки без долей', 'Реестр земельных участков', 'sLand'),
 (21, 1, 12, 12, 9, false, 'Все субъекты права', 'Все субъекты права', 'sUrFiz'),
 (22, 1, 12, 12, 10, false, 'Все договоры по имуществу', 'Все договоры ИМУЩЕСТВО', 'sArenda'),
 (23, 1, 12, 12, 11, false, 'Все договоры по земельным участкам', 'Все договоры ЗУ', 'sLArenda');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (12, 13, 2, 1), (13, 13, 1, 2), (14, 13, 21, 3), (15, 13, 61, 4), (16, 13, 110, 5), (17, 13, 5, 6),
 (18, 13, 8, 7), (19, 13, 12, 8), (20, 14, 2, 1), (21, 14, 1, 2), (22, 14, 21, 3), (23, 14, 61, 4),
 (24, 14, 110, 5), (25, 15, 61, 1), (26, 15, 1, 2), (27, 15, 21, 3), (28, 16, 8, 1), (29, 17, 12, 1),
 (30, 18, 5, 1), (31, 19, 20, 1), (32, 19, 82, 2), (33, 19, 15, 3), (34, 20, 20, 1), (35, 20, 82, 2),
 (36, 21, 16, 1), (37, 21, 18, 2), (38, 21, 17, 3), (39, 22, 113, 1), (40, 22, 131, 2), (41, 22, 133, 3),
 (42, 22, 159, 4), (43, 22, 161, 5), (44, 22, 183, 6), (45, 22, 186, 7), (46, 23, 157, 1), (47, 23, 143, 2),
 (48, 23, 169, 3);
-- The shares of land plots and all shares: the sets the land lists and cards test a register against.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (24, 1, 12, 12, 12, false, 'Доли земельных участков', 'Реестр долей в земельных участках', 'rLandDolja'),
 (25, 1, 12, 12, 13, false, 'Все доли', 'Реестр долей в имуществе и земельных участках', 'sDolja');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (49, 24, 15, 1), (50, 25, 15, 1), (51, 25, 12, 2);
-- The legal department's claims, the large-family queue and land control in the register tree.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (26, 1, 26, NULL, 5, true, 'Претензионная работа и контроль', NULL, 'ClaimsQueueControl'),
 (27, 1, 26, 26, 1, false, 'Иски', 'Реестр исков', 'Reestr30'),
 (28, 1, 26, 26, 2, false, 'Очередь многодетных семей', 'Очередь многодетных семей', 'Reestr190'),
 (29, 1, 26, 26, 3, false, 'Муниципальный земельный контроль', 'Реестр муниципального земельного контроля', 'Reestr195'),
 (38, 1, 26, 26, 4, false, 'Муниципальный имущественный контроль', 'Реестр муниципального имущественного контроля', 'Reestr198');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (60, 27, 30, 1), (61, 28, 190, 1), (62, 29, 195, 1), (107, 38, 198, 1);
-- The journals of the state payment system in the register tree: the accrual identifiers sent and the payments received.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (30, 1, 30, NULL, 6, true, 'Журналы ГИС ГМП', NULL, 'GISGMPJournals'),
 (31, 1, 30, 30, 1, false, 'Начисления, выгруженные в ГИС ГМП', 'Журнал начислений, выгруженных в ГИС ГМП', 'Reestr248'),
 (32, 1, 30, 30, 2, false, 'Платежи из ГИС ГМП', 'Журнал платежей из ГИС ГМП', 'Reestr242');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (63, 31, 248, 1), (64, 32, 242, 1);
-- The commissions' meetings beside the claims, the registration requests beside the contracts.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (33, 1, 26, 26, 4, false, 'Заседания межведомственных комиссий', 'Реестр заседаний межведомственных комиссий', 'Reestr196'),
 (34, 1, 9, 9, 3, false, 'Заявки на регистрацию договоров', 'Реестр заявок на регистрацию договоров', 'Reestr197');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (65, 33, 196, 1), (66, 34, 197, 1);
-- The transfers of premises and the accounting documents beside the summary registers, and the objects
-- and land plots together (register types of the two kinds make the node's list the joint one).
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (35, 1, 12, 12, 14, false, 'Перевод помещений', 'Реестр по переводу жилых (нежилых) помещений в нежилые (жилые) помещения', 'Reestr181'),
 (36, 1, 12, 12, 15, false, 'Документы для учета имущества', 'Журнал документов, поступивших для учета муниципального имущества', 'Reestr249'),
 (37, 1, 12, 12, 16, false, 'Имущество и земельные участки', 'Реестр объектов имущества и земельных участков', 'sAppartLand');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (67, 35, 181, 1), (68, 36, 249, 1), (69, 37, 2, 1), (70, 37, 1, 2), (71, 37, 20, 3);
-- The registers without a card of their own (the universal card): the department's other property.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (39, 1, 1, 1, 5, false, 'Прочие объекты учета', 'Реестр прочих объектов учета', 'Reestr301');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (72, 39, 301, 1);
-- The tree of the users' default configuration (group 101): the registers of their departments.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (101, 101, 101, NULL, 1, true, 'Объекты учета', NULL, 'uObjects'),
 (102, 101, 101, 101, 1, false, 'Нежилые помещения', 'Реестр нежилых помещений', 'uReestr2'),
 (103, 101, 101, 101, 2, false, 'Жилые помещения', 'Реестр жилых помещений', 'uReestr1'),
 (104, 101, 101, 101, 3, false, 'Земельные участки', 'Реестр земельных участков', 'uReestr20'),
 (105, 101, 105, NULL, 2, true, 'Субъекты', NULL, 'uSubjects'),
 (106, 101, 105, 105, 1, false, 'Юридические лица', 'Реестр юридических лиц', 'uReestr16'),
 (107, 101, 107, NULL, 3, true, 'Договоры', NULL, 'uContracts'),
 (108, 101, 107, 107, 1, false, 'Аренда имущества', 'Договоры аренды имущества', 'uReestr113');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (101, 102, 2, 1), (102, 103, 1, 1), (103, 103, 21, 2), (104, 104, 20, 1), (105, 106, 16, 1), (106, 108, 113, 1);

-- Preset filters of the registers (conditions over the register's main row M) and users' choices.
INSERT INTO cfg.SpDefFilter (ID, cfgSpMenu_ID, cfgSpQueryName_ID, Name, FilterSQL) VALUES
  (1, 10, 5, 'Действующие договоры', 'M.SpState_ID = 2 and IsNull(M.FactEndDat, ''20790101'') > GetDate()'),
  (2, 10, 5, 'Договоры, истекающие в течение месяца', 'M.SpState_ID = 2 and M.PlanEndDat between GetDate() and DateAdd(month, 1, GetDate())'),
  (3, 11, 8, 'Действующие договоры аренды земли', 'M.SpState_ID = 2'),
  (4, 7, 4, 'Субъекты малого предпринимательства', 'M.IsSMBusiness = ''Y''');
INSERT INTO cfg.DefFilter (ID, AdmUsers_ID, cfgSpMenu_ID, cfgSpQueryName_ID, cfgSpDefFilter_ID) VALUES
  (1, 3, 10, 5, 1);
INSERT INTO cfg.SavedFilter (ID, AdmUsers_ID, cfgSpMenu_ID, WhereSQL, FilterSTR, Description, IsPrevious) VALUES
  (1, 3, 10, 'M.SpArDogType_ID = 113 and M.SpState_ID = 2', 'Вид договора: Аренда имущества; Состояние: Актуальный', 'Действующая аренда имущества', false),
  (2, 3, 10, 'M.SpState_ID = 2', 'Состояние: Актуальный', null, true);

-- The register menu of the main window: the groups and the registers under the names the menu shows.
INSERT INTO SpReestrMenu (ID, IsGroup, Name, MenuName, WorkName, IsDel) VALUES
 (1, 'N', 'Жилые помещения', 'Жилые помещения', 'Flats', 'N'),
 (2, 'N', 'Нежилые помещения', 'Нежилые помещения', 'Premises', 'N'),
 (5, 'N', 'Наружная реклама', 'Реклама', 'Advertising', 'Y'),
 (20, 'N', 'Земельные участки', 'Земельные участки', 'Land', 'N'),
 (21, 'N', 'Комнаты', 'Комнаты', 'Rooms', 'N'),
 (61, 'N', 'Помещения в МКД', 'Помещения в МКД', 'MKDPremises', 'N'),
 (1001, 'Y', 'Объекты учета', 'Объекты учета', 'gObjects', 'N'),
 (1002, 'Y', 'Земля', 'Земля', 'gLand', 'N'),
 (1003, 'Y', 'Субъекты', 'Субъекты права', 'gSubjects', 'N'),
 (1004, 'Y', 'Прочее имущество', 'Прочее имущество', 'gOther', 'Y');
-- The register sets of the queue and of land control: all queue kinds, all land-control registers and
-- those drawn from yearly plans (the cards and lists of these registers test a register against them).
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (965001, 1, 12, 12, 14, false, 'Все очереди', 'Реестр граждан, участников очереди', 'sCMC'),
 (965002, 1, 12, 12, 15, false, 'Весь земельный контроль', 'Реестр муниципального земельного контроля', 'sMZK'),
 (965003, 1, 12, 12, 16, false, 'Плановые проверки земельного контроля', 'Реестр плановых проверок земельного контроля', 'rMZKPlanAll'),
 (965004, 1, 12, 12, 17, false, 'Все иски', 'Реестр претензионно-исковых процессов', 'sIsk'),
 (965006, 1, 12, 12, 19, false, 'Весь имущественный контроль', 'Реестр муниципального имущественного контроля', 'sMIK');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (965001, 965001, 190, 1), (965002, 965002, 195, 1), (965003, 965003, 195, 1), (965004, 965004, 30, 1), (965006, 965006, 198, 1);
-- The tax potential of land plots: the register set the contract cards and filters test a register against.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (965005, 1, 12, 12, 18, false, 'Налоговый потенциал ЗУ', 'Реестр налогового потенциала земельных участков', 'sNPForm');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (965005, 965005, 155, 1);

-- Extra columns of the buildings' register: the premises a building holds, and its category as a colour.
UPDATE cfg.SpQueryName SET QryCompName = 'BuildQry' WHERE ID = 14;
INSERT INTO cfg.SpMoreFields (ID, cfgSpQueryName_ID, coreSpDataType_ID, coreSpColumnKind_ID, Caption, FieldText, JoinText, Prim,
  Precision, Size, WorkName, Visible) VALUES
 (1, 14, 1, 1, 'Количество помещений', '(Select Count(*) From Appart AP Where AP.Build_ID = M.ID And IsNull(AP.IsDel, ''N'') <> ''Y'')',
  NULL, 'Помещения здания, включенные в реестр', 0, 0, 'AppartCount', true),
 (2, 14, 1, 2, 'Категория (цвет)', 'M.SpKatBuild_ID', NULL, 'Цвет ячейки по категории здания', 0, 0, 'KatBuildColor', false);
INSERT INTO cfg.SpMoreFieldsItems (ID, SpMoreFields_ID, DataValueInt, ItemValueInt) VALUES
 (1, 2, 1, 9109386), (2, 2, 2, 8421631), (3, 2, 3, 16777088);
