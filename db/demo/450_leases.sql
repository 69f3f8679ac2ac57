-- Demo contracts over the demo objects (premises 110..130, land plots 200..209) and subjects 300..311.
-- Kinds: 113 property lease, 127 pledge, 157 land lease; states 2 actual, 21 actual registered, 3 closed.

insert into Formula (ID, Name, Prim, ForNalog, IsSeasonal) values
  (1, 'Базовая ставка × площадь × коэффициенты', 'Годовая арендная плата по методике расчёта', 'N', 'N'),
  (2, 'Ставка × площадь участка', 'Арендная плата за землю', 'N', 'N');

insert into Formula_Koef (ID, Key_ID, SpKoef_ID, IsMain, NumOrder) values
  (1, 1, 1, 'Y', 1),
  (2, 1, 2, 'N', 2),
  (3, 2, 1, 'Y', 1),
  (4, 1, 40, 'Y', 0),
  (5, 2, 41, 'Y', 2);

insert into Formula_Docs (ID, Formula_ID, Description, BegDat, EndDat) values
  (1, 1, 'Решение городской Думы № 112 «О методике расчёта арендной платы за муниципальное имущество»', '2020-01-01', '2022-12-31'),
  (2, 1, 'Решение городской Думы № 245 «О методике расчёта арендной платы за муниципальное имущество» (ред. 2023)', '2023-01-01', null),
  (3, 2, 'Постановление администрации № 58 «О ставках арендной платы за землю»', '2021-01-01', null);

insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, PredArenda_ID, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID,
                    DogNum, DogDat, DeliveryDat, BegDat, PlanEndDat, EndDat, FactEndDat, NachBegDat, Years, SpKBK_ID, SpUNPThreme_ID,
                    SpBase_ID, IsDolg, IsClosed, NoPenja, EndReason, Prim) values
  (1, 1, 1, null, 0, null, 21, 113, 1, 1, '130/2022-001', '2022-03-01', '2022-03-01', '2022-03-01', '2027-02-28', null, null, '2022-03-01', 5, 1, 1, 1, 'N', 'N', 'N', null, 'Нежилое помещение под офис'),
  (2, 2, 2, null, 0, null, 2, 113, 1, 1, '130/2023-014', '2023-06-15', '2023-06-15', '2023-07-01', '2026-06-30', null, null, '2023-07-01', 3, 1, 1, 1, 'N', 'N', 'N', null, 'Помещение под магазин'),
  (3, 3, 3, null, 0, null, 21, 113, 1, 1, '130/2021-007', '2021-01-20', '2021-01-20', '2021-02-01', '2031-01-31', null, null, '2021-02-01', 10, 1, 1, 1, 'Y', 'N', 'N', null, 'Склад; есть задолженность'),
  (4, 4, 4, null, 0, null, 2, 113, 2, 1, '130/2024-002', '2024-01-10', '2024-01-10', '2024-01-15', '2024-12-31', null, null, '2024-01-15', 1, 1, 1, 1, 'N', 'N', 'N', null, 'Краткосрочная аренда'),
  (5, 5, 5, null, 0, null, 3, 113, 1, 1, '130/2019-031', '2019-09-01', '2019-09-01', '2019-09-01', '2024-08-31', '2023-12-31', '2023-12-31', '2019-09-01', 5, 1, 1, 1, 'N', 'Y', 'N', 'Расторгнут по соглашению сторон', null),
  (6, 6, 6, null, 0, 5, 2, 113, 1, 1, '130/2024-009', '2024-01-01', '2024-01-01', '2024-01-01', '2028-12-31', null, null, '2024-01-01', 5, 1, 1, 1, 'N', 'N', 'N', null, 'Заключён вместо договора 130/2019-031'),
  (7, 7, 7, null, 0, null, 21, 127, null, null, '127/2023-001', '2023-04-05', '2023-04-05', '2023-04-05', '2028-04-04', null, null, null, 5, null, null, 1, 'N', 'N', 'Y', null, 'Залог имущества по инвестиционному проекту'),
  (8, 1, 1, 1, 1, null, 21, 113, 1, 1, '130/2022-001/1', '2023-03-01', '2023-03-01', '2023-03-01', '2027-02-28', null, null, '2023-03-01', null, 1, 1, 1, 'N', 'N', 'N', null, 'Дополнительное соглашение: изменение арендной платы');

update Arenda set QADE_ID = '6f1b7c52-3d0e-4a8e-9a51-2c1d0f3e4a01' where ID = 1;

-- The warehouse contract with the debt is frozen while the dispute over it lasts.
insert into CardLock (ID, Key_ID, SpCardLockReason_ID, Prim, BegDat, EndDat, AddUser_ID, AddDat) values
  (3, 3, 2, 'Иск о взыскании задолженности по арендной плате', timestamp '2025-06-02', null, 3, timestamp '2025-06-02');

insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, PredArenda_ID, SpState_ID, SpLArDogType_ID, SpLArType_ID,
                     DogNum, DogDat, DeliveryDat, DogRegNum, DogRegDat, BegDat, PlanEndDat, EndDat, FactEndDat, NachBegDat, NachPerBegDat,
                     Years, SpKBK_ID, SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong, EndReason, Prim) values
  (700000001, 700000001, 700000001, null, 0, null, 21, 157, 1, '157/2020-012', '2020-05-12', '2020-05-12', '66-01/2020-1234', '2020-06-01', '2020-05-12', '2069-05-11', null, null, '2020-05-12', '2020-05-12', 49, 2, 2, 1, 'N', 'N', 'N', 'N', null, 'Участок под здание магазина'),
  (700000002, 700000002, 700000002, null, 0, null, 2, 157, 1, '157/2023-044', '2023-08-01', '2023-08-01', null, null, '2023-08-01', '2026-07-31', null, null, '2023-08-01', '2023-08-01', 3, 2, 2, 1, 'N', 'N', 'N', 'Y', null, 'Участок под огород'),
  (700000003, 700000003, 700000003, null, 0, null, 21, 157, 2, '157/2022-019', '2022-02-14', '2022-02-14', '66-01/2022-0456', '2022-03-01', '2022-03-01', '2032-02-28', null, null, '2022-03-01', '2022-03-01', 10, 2, 2, 1, 'N', 'N', 'N', 'N', null, 'Участок под производственную базу'),
  (700000004, 700000004, 700000004, null, 0, null, 3, 157, 1, '157/2018-003', '2018-04-02', '2018-04-02', null, null, '2018-04-02', '2023-04-01', '2023-04-01', '2023-04-01', '2018-04-02', '2018-04-02', 5, 2, 2, 1, 'N', 'Y', 'N', 'N', 'Истёк срок действия', null);

-- Objects: property contracts on non-residential premises, land contracts on plots 200..203.
insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (1, 1, 1, 121, 'Y', '2022-03-01', null, false),
  (2, 1, 8, 122, 'N', '2023-03-01', null, false),
  (3, 2, 2, 125, 'Y', '2023-07-01', null, false),
  (4, 3, 3, 126, 'Y', '2021-02-01', null, false),
  (5, 4, 4, 129, 'Y', '2024-01-15', null, false),
  (6, 5, 5, 130, 'Y', '2019-09-01', '2023-12-31', false),
  (7, 6, 6, 130, 'Y', '2024-01-01', null, false),
  (8, 7, 7, 124, 'Y', '2023-04-05', null, false),
  (9, 7, 7, 127, 'N', '2023-04-05', null, false),
  (10, 700000001, 700000001, 200, 'Y', '2020-05-12', null, false),
  (11, 700000002, 700000002, 201, 'Y', '2023-08-01', null, false),
  (12, 700000003, 700000003, 202, 'Y', '2022-03-01', null, false),
  (13, 700000004, 700000004, 203, 'Y', '2018-04-02', '2023-04-01', false);

insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat, EndDat) values
  (1, 1, 1, '2022-03-01', null),
  (2, 2, 1, '2023-03-01', null),
  (3, 3, 1, '2023-07-01', null),
  (4, 4, 1, '2021-02-01', null),
  (5, 10, 2, '2020-05-12', null),
  (6, 12, 2, '2022-03-01', null);

insert into ArObj_Dolja (ID, Key_ID, Arenda_ID, Dolja_Up, Dolja_Down, BegDat, EndDat, Dolja_Prim) values
  (1, 9, 7, 1, 2, '2023-04-05', null, 'В залоге половина доли');

-- Tenants (SpSubjType_ID 1), a sub-tenant (2) and the previous tenant of contract 6 (10).
insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (1, 1, 1, 300, 1, '2022-03-01', null, 'N', 'N', 1, 1),
  (2, 2, 2, 301, 1, '2023-07-01', null, 'N', 'N', 1, 1),
  (3, 3, 3, 302, 1, '2021-02-01', null, 'N', 'N', 1, 1),
  (4, 4, 4, 303, 1, '2024-01-15', null, 'N', 'N', 1, 1),
  (5, 5, 5, 304, 1, '2019-09-01', '2023-12-31', 'N', 'N', 1, 1),
  (6, 6, 6, 305, 1, '2024-01-01', null, 'N', 'N', 1, 1),
  (7, 6, 6, 304, 10, '2019-09-01', '2023-12-31', 'N', 'N', null, null),
  (8, 7, 7, 306, 1, '2023-04-05', null, 'N', 'N', 1, 1),
  (9, 1, 8, 307, 2, '2023-05-01', '2025-04-30', 'N', 'N', null, null),
  (10, 700000001, 700000001, 308, 1, '2020-05-12', null, 'N', 'N', 1, 1),
  (11, 700000002, 700000002, 309, 1, '2023-08-01', null, 'N', 'N', 1, 1),
  (12, 700000003, 700000003, 310, 1, '2022-03-01', null, 'N', 'N', 1, 1),
  (13, 700000004, 700000004, 311, 1, '2018-04-02', '2023-04-01', 'N', 'N', 1, 1);

insert into SubAr (ID, ArSubj_ID, Parts_ID, S, K, ArSum, NaznVal, SpNazn_ID, IsDel) values
  (1, 9, 140, 18.50, 1.00, 2500.00, 1.00, 1, 'N');

insert into ArPoluch (ID, Key_ID, Poluch_ID, SpPoluchType_ID, Dolja, BegDat, EndDat) values
  (1, 1, 300, 1, 100, '2022-03-01', null);

insert into Com (ID, Key_ID, Num, Dat, Result, Content, SpQType_ID, IsRemovedControl, User_ID, ChangeDat, IsDel) values
  (1, 6, '12', '2023-12-20', 'Согласовать заключение договора', 'О заключении договора аренды помещения', 1, 'N', 1, '2023-12-20', 'N');

insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, EndDat, User_ID) values
  (1, 1, 1, 1, '2022-03-01', null, 1),
  (2, 2, 2, 1, '2023-07-01', null, 1),
  (3, 3, 3, 1, '2021-02-01', null, 1),
  (4, 4, 4, 1, '2024-01-15', null, 1),
  (5, 6, 6, 1, '2024-01-01', null, 1),
  (6, 700000001, 700000001, 2, '2020-05-12', null, 1),
  (7, 700000002, 700000002, 2, '2023-08-01', null, 1),
  (8, 700000003, 700000003, 2, '2022-03-01', null, 1);

-- The department keeps its contracts' accrual schemes by period.
INSERT INTO Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify)
SELECT COALESCE(max(ID), 0) + 1, 1, 'UsePeriodsInThreme', 'UsePeriodsInThreme', 'Y', 'Y' FROM Const;

-- More contracts: the bath house leased out, flats under social and specialised hire, two more plots.
insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID,
                    DogNum, DogDat, DeliveryDat, BegDat, PlanEndDat, NachBegDat, Years, SpKBK_ID, SpUNPThreme_ID,
                    SpBase_ID, IsDolg, IsClosed, NoPenja, Prim) values
  (9, 9, 9, null, 0, 2, 113, 1, 1, '130/2024-015', '2024-05-20', '2024-06-01', '2024-06-01', '2029-05-31', '2024-06-01', 5, 1, 2, 1, 'N', 'N', 'N', 'Здание бани под оказание банных услуг'),
  (10, 10, 10, null, 0, 2, 161, null, null, '161/2011-104', '2011-02-14', '2011-02-14', '2011-02-14', null, null, null, null, null, 1, 'N', 'N', 'Y', 'Квартира № 1 по договору социального найма'),
  (11, 11, 11, null, 0, 2, 161, null, null, '161/2011-105', '2011-03-01', '2011-03-01', '2011-03-01', null, null, null, null, null, 1, 'N', 'N', 'Y', 'Квартира № 2 по договору социального найма'),
  (12, 12, 12, null, 0, 2, 159, null, null, '159/2024-003', '2024-09-02', '2024-09-02', '2024-09-02', '2029-09-01', null, 5, null, null, 1, 'N', 'N', 'Y', 'Служебная квартира № 3');

insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID,
                     DogNum, DogDat, DeliveryDat, DogRegNum, DogRegDat, BegDat, PlanEndDat, NachBegDat, NachPerBegDat,
                     Years, SpKBK_ID, SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong, Prim) values
  (700000005, 700000005, 700000005, null, 0, 21, 157, 2, '157/2021-030', '2021-04-19', '2021-04-19', '66-01/2021-2207', '2021-05-11', '2021-04-19', '2070-04-18', '2021-04-19', '2021-04-19', 49, 2, 2, 1, 'N', 'N', 'N', 'N', 'Участок под сельскохозяйственное производство'),
  (700000006, 700000006, 700000006, null, 0, 2, 157, 1, '157/2024-051', '2024-07-08', '2024-07-08', null, null, '2024-07-08', '2027-07-07', '2024-07-08', '2024-07-08', 3, 2, 2, 1, 'N', 'N', 'N', 'Y', 'Участок под павильон');

insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (14, 9, 9, 128, 'Y', '2024-06-01', null, false),
  (15, 10, 10, 112, 'Y', '2011-02-14', null, false),
  (16, 11, 11, 113, 'Y', '2011-03-01', null, false),
  (17, 12, 12, 114, 'Y', '2024-09-02', null, false),
  (18, 700000005, 700000005, 204, 'Y', '2021-04-19', null, false),
  (19, 700000006, 700000006, 205, 'Y', '2024-07-08', null, false);

-- The later leases are priced by the formulas of the earlier ones.
insert into ArObj_Formula (ID, Key_ID, Formula_ID, BegDat, EndDat) values
  (7, 5, 1, '2024-01-15', null),
  (8, 7, 1, '2024-01-01', null),
  (9, 14, 1, '2024-06-01', null),
  (10, 11, 2, '2023-08-01', null),
  (11, 18, 2, '2021-04-19', null),
  (12, 19, 2, '2024-07-08', null);

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (14, 9, 9, 312, 1, '2024-06-01', null, 'N', 'N', 1, 1),
  (15, 10, 10, 315, 1, '2011-02-14', null, 'N', 'N', 1, 1),
  (16, 11, 11, 316, 1, '2011-03-01', null, 'N', 'N', 1, 1),
  (17, 12, 12, 317, 1, '2024-09-02', null, 'N', 'N', 1, 1),
  (18, 700000005, 700000005, 318, 1, '2021-04-19', null, 'N', 'N', 1, 1),
  (19, 700000006, 700000006, 314, 1, '2024-07-08', null, 'N', 'N', 1, 1);

insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, EndDat, User_ID) values
  (9, 9, 9, 2, '2024-06-01', null, 1),
  (10, 700000005, 700000005, 2, '2021-04-19', null, 1),
  (11, 700000006, 700000006, 2, '2024-07-08', null, 1);
