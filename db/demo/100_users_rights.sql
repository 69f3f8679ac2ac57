-- The administrator's login name and password are set by the run command;
-- no password is kept here.
INSERT INTO AdmSpUserOtdel (ID, Name, FullName) VALUES
 (1, 'Администрация', 'Администрация системы'),
 (2, 'Отдел учета', 'Отдел учета муниципального имущества'),
 (3, 'Отдел аренды', 'Отдел аренды и приватизации');

INSERT INTO AdmUsers (ID, Name, FullName, AdmSpUserOtdel_ID, Password, Dolg, IsUser, SpBase_ID,
                      IsActive, IsGrandAdmin, cfgSpMenuGroup_ID, AddUser_ID, AddDat, ActivateUser_ID, ActivateDat) VALUES
 (1, 'admin', 'Администратор системы', 1, NULL, 'Администратор', 'Y', 1, 'Y', 'Y', 1, 1, now(), 1, now()),
 (2, 'Специалисты учета', 'Группа специалистов отдела учета', 2, NULL, NULL, 'N', 1, 'Y', 'N', 101, 1, now(), 1, now()),
 (3, 'ivanova', 'Иванова Мария Сергеевна', 2, NULL, 'Главный специалист', 'Y', 1, 'Y', 'N', 101, 1, now(), 1, now()),
 (4, 'petrov', 'Петров Алексей Николаевич', 3, NULL, 'Ведущий специалист', 'Y', 1, 'Y', 'N', 101, 1, now(), 1, now());

INSERT INTO AdmUserGroups (ID, AdmUser_ID, AdmGroup_ID, AddUser_ID, AddDat) VALUES
 (1, 3, 2, 1, now()),
 (2, 4, 2, 1, now());

INSERT INTO AdmSpMainOper (ID, Name, WorkName) VALUES
 (1, 'Просмотр', 'View'),
 (2, 'Изменение', 'Edit'),
 (3, 'Добавление', 'Add'),
 (4, 'Добавление копированием', 'AddCopy'),
 (5, 'Удаление', 'Delete'),
 (6, 'Отчеты', 'Reports'),
 (7, 'Администрирование', 'Admin');

INSERT INTO AdmSpOper (ID, Name, WorkName) VALUES
 (41, 'Просмотр темы отчетов', 'ReportTheme'),
 (45, 'Смена состояния', 'ChangeState'),
 (51, 'Экспорт таблицы', 'GridExport'),
 (61, 'Выполнение запросов библиотеки', 'QueryTheme'),
 (64, 'Массовые операции', 'MassOper'),
 (65, 'Импорт данных', 'Import');

INSERT INTO AdmSpCategory (ID, Name, FullName) VALUES
 (1, 'Объекты', 'Объекты учета'),
 (2, 'Субъекты', 'Правообладатели и контрагенты'),
 (3, 'Договоры', 'Договоры'),
 (4, 'Платежи', 'Начисления и платежи'),
 (5, 'Система', 'Служебные реестры');

INSERT INTO AdmSpType (ID, Name, MenuName, AdmSpCategory_ID) VALUES
 (1, 'Жилые помещения', 'Жилые помещения', 1),
 (2, 'Нежилые помещения', 'Нежилые помещения', 1),
 (17, 'Физические лица', 'Физические лица', 2),
 (16, 'Юридические лица', 'Юридические лица', 2),
 (18, 'Индивидуальные предприниматели', 'Индивидуальные предприниматели', 2),
 (20, 'Земельные участки', 'Земельные участки', 1),
 (21, 'Комнаты', 'Комнаты', 1),
 (110, 'Здания', 'Здания', 1),
 (113, 'Договоры аренды имущества', 'Аренда имущества', 3),
 (157, 'Договоры аренды земельных участков', 'Аренда земли', 3),
 (200, 'Платежи по аренде имущества', 'Платежи (аренда)', 4),
 (253, 'Права пользователей', 'Права пользователей', 5);
-- rooms share the rights of flats
UPDATE AdmSpType SET AdmMainType_ID = 1 WHERE ID = 21;

-- Administration rights (100-113) and the object-register rights of register 2.
INSERT INTO AdmSpUserRights (ID, Main_ID, Parent_ID, Name, WorkName, SpReestr_ID, AdmSpMainOper_ID, SpState_ID, AdmSpOper_ID, TableName, SpTableName, Icon_ID, WithBase) VALUES
 (100, 100, NULL, 'Администрирование', 'Admin', 253, 7, NULL, NULL, NULL, NULL, 1, 0),
 (101, 100, 100, 'Пользователи и группы', 'AdmUsers', 253, 7, NULL, NULL, 'AdmUsers', NULL, 2, 0),
 (102, 100, 100, 'Права пользователей', 'AdmUserRights', 253, 7, NULL, NULL, 'AdmUserRights', NULL, 3, 0),
 (103, 100, 100, 'Системные константы', 'Const', 253, 7, NULL, NULL, 'Const', NULL, 4, 0),
 (104, 100, 100, 'Справочники', 'Sp', 253, 7, NULL, NULL, NULL, NULL, 5, 0),
 (105, 100, 100, 'Настройка дерева реестров', 'cfgSpMenu', 253, 7, NULL, NULL, 'SpMenu', NULL, 6, 0),
 (106, 100, 100, 'Дополнительные поля', 'cfgSpMoreFields', 253, 7, NULL, NULL, 'SpMoreFields', NULL, 7, 0),
 (107, 100, 100, 'Протокол подключений', 'AdmUserLogs', 253, 7, NULL, NULL, 'AdmUserLogs', NULL, 8, 0),
 (108, 100, 100, 'Журнал изменений', 'Audit', 253, 7, NULL, NULL, 'AUDIT', NULL, 9, 0),
 (109, 100, 100, 'Массовые операции', 'MassOper', 253, 7, NULL, 64, NULL, 'SpMassOper', 10, 0),
 (110, 100, 100, 'Импорт данных', 'Import', 253, 7, NULL, 65, NULL, NULL, 11, 0),
 (111, 100, 100, 'Экспорт таблиц', 'GridExport', 253, 7, NULL, 51, NULL, NULL, 12, 0),
 (112, 100, 100, 'Отчеты по темам', 'ReportTheme', 250, 6, NULL, 41, 'SpReports', 'SpReportTheme', 13, 0),
 (113, 100, 100, 'Библиотека запросов', 'QueryTheme', 252, NULL, NULL, 61, 'qlMain', 'qlSpTheme', 14, 0),
 (15300, 15300, NULL, 'Нежилые помещения', 'Reestr2', 2, NULL, NULL, NULL, 'Appart', NULL, 20, 1),
 (15301, 15300, 15300, 'Просмотр', 'Reestr2View', 2, 1, 2, NULL, 'Appart', NULL, 21, 1),
 (15302, 15300, 15300, 'Добавление', 'Reestr2Add', 2, 3, NULL, NULL, 'Appart', NULL, 22, 1),
 (15303, 15300, 15300, 'Изменение актуальных', 'Reestr2EditActual', 2, 2, 2, NULL, 'Appart', NULL, 23, 1),
 (15304, 15300, 15300, 'Удаление', 'Reestr2Delete', 2, 5, 2, NULL, 'Appart', NULL, 24, 1),
 (15305, 15300, 15300, 'Документы по направлению', 'Reestr2Docs', 2, 2, 2, NULL, 'Docs', 'SpDocNapr', 25, 1);

-- Viewing, editing and deleting are asked with the record's state, so their rights are about actual
-- premises (state 2); adding is asked without one. The group may view, add and edit actual premises
-- in base 1. The documents right is asked as cards ask it, in editing (2) of an actual record (state
-- 2), for the direction "Включение в реестр" only; a question without a table finds it too, so
-- Petrov, personally denied editing, is denied it as well.
INSERT INTO AdmUserRights (ID, AdmUser_ID, AdmSpUserRight_ID, Sp_ID, IsDeny, SpBase_ID, AddUser_ID, AddDat) VALUES
 (1, 2, 15301, 0, 'N', 1, 1, now()),
 (2, 2, 15302, 0, 'N', 1, 1, now()),
 (3, 2, 15303, 0, 'N', 1, 1, now()),
 (4, 4, 15303, 0, 'Y', 1, 1, now()),
 (5, 3, 112, 1, 'N', 0, 1, now()),
 (6, 2, 15305, 1, 'N', 1, 1, now()),
 (13500, 4, 15305, 1, 'Y', 1, 1, now());

-- The generated catalogue of the dynamic rights window (constant UserRightsDynamic): the registers
-- with rights per base, under each its modes, under a mode its record states. Each text is read as
-- the catalogue's reading role; the keys of the enclosing nodes are bound parameters.
INSERT INTO adm.SpUserRights (ID, Main_ID, Parent_ID, Name, SpTypeTableName, SpMainOperTableName, SpStateTableName, Left_ID, WithBase) VALUES
 (1, 1, 0, 'Реестры объектов учета', NULL, NULL, NULL, 1, true),
 (2, 1, 1, NULL, 'Select ID, Name From SpReestr Where ID In (Select SpReestr_ID From AdmSpUserRights Where WithBase In (1, 3)) Order By ID', NULL, NULL, 2, true),
 (3, 1, 2, NULL, NULL, 'Select ID, Name From AdmSpMainOper Where ID In (Select AdmSpMainOper_ID From AdmSpUserRights Where SpReestr_ID = @SpType_ID@ And SpTableName Is Null) Order By ID', NULL, 3, true),
 (4, 1, 3, NULL, NULL, NULL, 'Select ID, Name From SpState Where ID In (Select SpState_ID From AdmSpUserRights Where SpReestr_ID = @SpType_ID@ And AdmSpMainOper_ID = @SpMainOper_ID@) Order By ID', 4, true);
