-- Demo rows: organisations, entrepreneurs and persons.

INSERT INTO UrFiz (ID, Main_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName, INN, DirPost, BegDat, IsSMBusiness, BalObjINCounter, EMail, SurName, FirstName, Patronymic, DatR, SpPol_ID, SpPaspType_ID, PaspSer, PaspNum, PaspDat, PaspOrg, PaspOrgCode) VALUES
  (300, 300, 'С-300', 2, 16, 1, 'Администрация города', 'Администрация муниципального образования «Город Северск»', '6101103003', 'Глава администрации', timestamp '2005-01-01', 'N', NULL, 'info300@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (301, 301, 'С-301', 2, 16, 1, 'КУИ города', 'Комитет по управлению имуществом муниципального образования «Город Северск»', '6102103013', 'Председатель комитета', timestamp '2005-01-01', 'N', 100, 'info301@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (302, 302, 'С-302', 2, 16, 1, 'МУП «Горводоканал»', 'Муниципальное унитарное предприятие «Горводоканал»', '6103103023', 'Директор', timestamp '2005-01-01', 'N', 100, 'info302@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (303, 303, 'С-303', 2, 16, 1, 'МБОУ СОШ № 4', 'Муниципальное бюджетное общеобразовательное учреждение «Средняя общеобразовательная школа № 4»', '6104103033', 'Директор', timestamp '2005-01-01', 'N', 100, 'info303@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (304, 304, 'С-304', 2, 16, 1, 'МКУ «Центр учёта»', 'Муниципальное казённое учреждение «Центр учёта муниципального имущества»', '6105103043', 'Директор', timestamp '2005-01-01', 'N', NULL, 'info304@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (305, 305, 'С-305', 2, 16, 1, 'ООО «Северный двор»', 'Общество с ограниченной ответственностью «Северный двор»', '6106103053', 'Генеральный директор', timestamp '2005-01-01', 'Y', NULL, 'info305@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (306, 306, 'С-306', 2, 16, 1, 'ООО «УК Уютный дом»', 'Общество с ограниченной ответственностью «Управляющая компания Уютный дом»', '6107103063', 'Генеральный директор', timestamp '2005-01-01', 'Y', NULL, 'info306@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (307, 307, 'С-307', 2, 18, 1, 'ИП Лаврова А. Н.', 'Индивидуальный предприниматель Лаврова Алла Никитична', '612345030700', NULL, timestamp '2010-01-01', 'Y', NULL, NULL, 'Лаврова', 'Алла', 'Никитична', timestamp '1979-04-12', 2, 1, '60 10', '500407', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012'),
  (308, 308, 'С-308', 2, 18, 1, 'ИП Тихонов Р. Е.', 'Индивидуальный предприниматель Тихонов Роман Егорович', '612345030884', NULL, timestamp '2010-01-01', 'Y', NULL, NULL, 'Тихонов', 'Роман', 'Егорович', timestamp '1985-09-30', 1, 1, '60 11', '500408', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012'),
  (309, 309, 'С-309', 2, 17, 1, 'Брагин К. Л.', 'Брагин Кирилл Львович', '612345030958', NULL, timestamp '2010-01-01', 'N', NULL, NULL, 'Брагин', 'Кирилл', 'Львович', timestamp '1962-01-17', 1, 1, '60 12', '500409', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012'),
  (310, 310, 'С-310', 2, 17, 1, 'Ракитина Е. С.', 'Ракитина Елена Савельевна', '612345031052', NULL, timestamp '2010-01-01', 'N', NULL, NULL, 'Ракитина', 'Елена', 'Савельевна', timestamp '1990-11-05', 2, 1, '60 13', '500410', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012'),
  (311, 311, 'С-311', 2, 17, 1, 'Зуев Г. П.', 'Зуев Глеб Платонович', '612345031126', NULL, timestamp '2010-01-01', 'N', NULL, NULL, 'Зуев', 'Глеб', 'Платонович', timestamp '1971-06-23', 1, 1, '60 14', '500411', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012');

INSERT INTO Tel (ID, Key_ID, SpTelType_ID, SpTelVlad_ID, TelNum, BegDat) VALUES
  (1, 300, 1, 1, '+7 (863) 200-00-10', timestamp '2015-01-01'),
  (2, 301, 1, 1, '+7 (863) 200-01-11', timestamp '2015-01-01'),
  (3, 302, 1, 1, '+7 (863) 200-02-12', timestamp '2015-01-01'),
  (4, 303, 1, 1, '+7 (863) 200-03-13', timestamp '2015-01-01'),
  (5, 304, 1, 1, '+7 (863) 200-04-14', timestamp '2015-01-01'),
  (6, 305, 1, 1, '+7 (863) 200-05-15', timestamp '2015-01-01'),
  (7, 306, 1, 1, '+7 (863) 200-06-16', timestamp '2015-01-01'),
  (8, 307, 2, 1, '+7 (928) 555-07-40', timestamp '2018-01-01'),
  (9, 308, 2, 1, '+7 (928) 555-08-41', timestamp '2018-01-01'),
  (10, 309, 2, 1, '+7 (928) 555-09-42', timestamp '2018-01-01'),
  (11, 310, 2, 1, '+7 (928) 555-10-43', timestamp '2018-01-01'),
  (12, 311, 2, 1, '+7 (928) 555-11-44', timestamp '2018-01-01');

INSERT INTO Bank (ID, Key_ID, SpBank_ID, BegDat, LSH, RSH) VALUES
  (1, 301, 1, timestamp '2015-01-01', '03231643600000015800', '40102810845370000050'),
  (2, 302, 2, timestamp '2016-06-01', NULL, '40702810952090012345'),
  (3, 305, 1, timestamp '2019-02-01', NULL, '40702810600000004321');

INSERT INTO UrFizNameHist (ID, UrFiz_ID, Name, FullName, BegDat, EndDat) VALUES
  (1, 305, 'ООО «Двор»', 'Общество с ограниченной ответственностью «Двор»', timestamp '2012-01-01', timestamp '2017-12-31');


-- A tenant's representative under a power of attorney.
INSERT INTO Representative (ID, Key_ID, SpRepresentativeType_ID, UrFiz_ID, Docs_ID, Prim, BegDat, EndDat) VALUES
  (1, 6, 1, 309, NULL, 'Доверенность на ведение дел по договору аренды', timestamp '2024-01-15', timestamp '2029-12-31');

-- A management company in bankruptcy: the case, its procedures, a creditors' meeting.
INSERT INTO BankrotMain (ID, Key_ID, SpBankrotState_ID, BegDat, EndDat, DeloNum, Prim, AdmUser_ID_Responsible, IsDel, AddUser_ID, AddDat) VALUES
  (1, 306, 2, timestamp '2024-03-11', NULL, 'А53-10421/2024', 'Требования по арендной плате включены в реестр', 3, 'N', 1, timestamp '2024-03-12');
INSERT INTO BankrotStep (ID, BankrotMain_ID, SpBankrot_ID, BegDat, EndDat, Org_ID, Prim, SummZadolgFirst, SummZadolgSecond, SummZadolgThird, SummAll, Kolvo, ReestrPrim, BankruptcyPublishedNum, BankruptcyPublishedDat, BankruptcyPublishedSMI, NoPenja) VALUES
  (1, 1, 1, timestamp '2024-03-11', timestamp '2024-09-10', 301, 'Введено наблюдение', 0, 0, 84500.00, 84500.00, 1, 'Требование по договору 130/2024-009', '77035512', timestamp '2024-03-23', 'Газета «Коммерсантъ»', 'N'),
  (2, 1, 4, timestamp '2024-09-11', NULL, 301, 'Открыто конкурсное производство', 0, 0, 96200.00, 96200.00, 1, NULL, '77035987', timestamp '2024-09-21', 'Газета «Коммерсантъ»', 'Y');
INSERT INTO BankrotStepConv (ID, BankrotStep_ID, ConventionDat, ConventionQ, Prim) VALUES
  (1, 1, timestamp '2024-07-02', 'О введении процедуры внешнего управления', 'Решение не принято');
INSERT INTO BankrotSK (ID, BankrotMain_ID, SpBankrot_ID, PlanDat, Dat, Povestka, Members, Result, Prim) VALUES
  (1, 1, 1, timestamp '2024-07-02', timestamp '2024-07-02', 'Отчет временного управляющего', 'Кредиторы третьей очереди', 'Обратиться в суд с ходатайством о конкурсном производстве', NULL);

-- Financial results of an organisation.
INSERT INTO Balans (ID, Key_ID, SpBalans_ID, Summa, PredSumma1, PredSumma2, SpBalansPeriod_ID, God, Prim) VALUES
  (1, 305, 1, 1250000.00, 1310000.00, 1380000.00, 4, 2024, NULL),
  (2, 305, 4, 412000.00, 305000.00, 280500.00, 4, 2024, NULL),
  (3, 305, 8, 5630000.00, 5120000.00, 4800000.00, 4, 2024, NULL),
  (4, 305, 9, 318000.00, 275000.00, 190000.00, 4, 2024, 'По данным годовой отчетности');

-- Property handed over to the water company.
INSERT INTO TransferenceEstate (ID, Key_ID, Name, Dat, Docs_ID, Prim) VALUES
  (1, 302, 'Передача объектов водоснабжения в хозяйственное ведение', timestamp '2021-06-01', NULL, NULL);
INSERT INTO TransferedEstate (ID, TransferenceEstate_ID, Key_ID) VALUES (1, 1, 127), (2, 1, 128);

-- Locks of cards: an object under arrest, a contract in a court dispute.
INSERT INTO CardLock (ID, Key_ID, SpCardLockReason_ID, Prim, BegDat, EndDat, AddUser_ID, AddDat) VALUES
  (1, 124, 1, 'Арест по определению суда', timestamp '2025-02-10', NULL, 3, timestamp '2025-02-10'),
  (2, 5, 2, 'Спор о размере арендной платы', timestamp '2024-11-01', timestamp '2025-04-30', 4, timestamp '2024-11-01');

-- Accounting documents of property received from right holders.
INSERT INTO DocsAcProperty (ID, NDoc, DDoc, OUCnt, LicCnt, RecChangeOUCnt, RecTerminationCnt, DocConfirmingCnt, TotalSheetsCnt, Subj_ID, Official_ID, Prim, AddDat, IsDel) VALUES
  (1, '12-У', timestamp '2025-01-20', 3, 3, 0, 0, 3, 14, 303, 3, 'Карты учета школьного имущества', timestamp '2025-01-20', 'N'),
  (2, '15-У', timestamp '2025-02-04', 2, 2, 1, 0, 2, 9, 302, 4, NULL, timestamp '2025-02-04', 'N');

-- More tenants and tenants of municipal flats, with their addresses and telephones.
INSERT INTO UrFiz (ID, Main_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName, INN, DirPost, Dir, BegDat, IsSMBusiness, EMail, SurName, FirstName, Patronymic, DatR, SpPol_ID, SpPaspType_ID, PaspSer, PaspNum, PaspDat, PaspOrg, PaspOrgCode) VALUES
  (312, 312, 'С-312', 2, 16, 1, 'ООО «Банный двор»', 'Общество с ограниченной ответственностью «Банный двор»', '6108103073', 'Директор', 'Соколов В. Г.', timestamp '2016-04-01', 'Y', 'info312@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (313, 313, 'С-313', 2, 16, 1, 'АО «Заречноводские тепловые сети»', 'Акционерное общество «Заречноводские тепловые сети»', '6109103083', 'Генеральный директор', 'Осипов Д. А.', timestamp '2012-07-01', 'N', 'info313@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (314, 314, 'С-314', 2, 18, 1, 'ИП Мельникова Т. О.', 'Индивидуальный предприниматель Мельникова Тамара Олеговна', '612345031447', NULL, NULL, timestamp '2017-03-20', 'Y', NULL, 'Мельникова', 'Тамара', 'Олеговна', timestamp '1983-02-08', 2, 1, '60 15', '500414', timestamp '2013-05-21', 'Отделом УФМС по Северскому району', '610-012'),
  (315, 315, 'С-315', 2, 17, 1, 'Денисов А. В.', 'Денисов Аркадий Витальевич', '612345031510', NULL, NULL, timestamp '2011-01-01', 'N', NULL, 'Денисов', 'Аркадий', 'Витальевич', timestamp '1958-10-02', 1, 1, '60 03', '210315', timestamp '2003-10-20', 'Отделом внутренних дел Северского района', '612-004'),
  (316, 316, 'С-316', 2, 17, 1, 'Полякова Н. И.', 'Полякова Надежда Ильинична', '612345031694', NULL, NULL, timestamp '2011-01-01', 'N', NULL, 'Полякова', 'Надежда', 'Ильинична', timestamp '1967-07-15', 2, 1, '60 12', '610316', timestamp '2012-08-01', 'Отделом УФМС по Северскому району', '610-012'),
  (317, 317, 'С-317', 2, 17, 1, 'Сорокин Е. М.', 'Сорокин Евгений Маркович', '612345031768', NULL, NULL, timestamp '2014-09-01', 'N', NULL, 'Сорокин', 'Евгений', 'Маркович', timestamp '1992-12-30', 1, 1, '60 13', '710317', timestamp '2013-01-10', 'Отделом УФМС по Северскому району', '610-012'),
  (318, 318, 'С-318', 2, 16, 1, 'ООО «Агроресурс»', 'Общество с ограниченной ответственностью «Агроресурс»', '6110103095', 'Директор', 'Фомин К. С.', timestamp '2018-02-12', 'Y', 'info318@example.ru', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (319, 319, 'С-319', 2, 17, 1, 'Ковалёва М. Д.', 'Ковалёва Марина Дмитриевна', '612345031905', NULL, NULL, timestamp '2019-06-01', 'N', NULL, 'Ковалёва', 'Марина', 'Дмитриевна', timestamp '1988-04-25', 2, 1, '60 17', '810319', timestamp '2018-05-14', 'Отделом УФМС по Северскому району', '610-012');

INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom, Kv) VALUES
  (52, 312, 0, 1, 1, 5, 344050, '21', NULL),
  (53, 313, 0, 1, 1, 1, 344010, '3', NULL),
  (54, 314, 0, 1, 1, 2, 344020, '40', '12'),
  (55, 315, 0, 1, 1, 1, 344010, '30', '1'),
  (56, 316, 0, 1, 1, 1, 344010, '30', '2'),
  (57, 317, 0, 1, 1, 1, 344010, '30', '3'),
  (58, 318, 0, 1, 1, 4, 344040, '7', NULL),
  (59, 319, 0, 1, 1, 3, 344030, '18', '44');

INSERT INTO Tel (ID, Key_ID, SpTelType_ID, SpTelVlad_ID, TelNum, BegDat) VALUES
  (13, 312, 1, 1, '+7 (863) 200-12-17', timestamp '2016-04-01'),
  (14, 313, 1, 1, '+7 (863) 210-44-00', timestamp '2012-07-01'),
  (15, 314, 2, 1, '+7 (928) 555-14-45', timestamp '2017-03-20'),
  (16, 315, 2, 1, '+7 (928) 555-15-46', timestamp '2011-01-01'),
  (17, 318, 1, 1, '+7 (863) 200-18-18', timestamp '2018-02-12');
