-- Capital repair: register 101 (premises), operator krSpSubj_ID 1, accrual kind krSpNPType_ID 1, payment kind 2.

insert into krObj (ID, Obj_ID, krSpReestr_ID, krSpSubj_ID, BegDat, EndDat, ChangeUser_ID, ChangeDat, Account) values
  (1, 123, 101, 1, '2015-01-01', null, 1, '2015-01-10', '40702810900000000101'),
  (2, 110, 101, 1, '2015-01-01', null, 1, '2015-01-10', '40702810900000000102'),
  (3, 111, 101, 1, '2017-06-01', null, 1, '2017-06-05', '40702810900000000103');

insert into krPlatOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, SpPlatOperType_ID, SpPeriod_ID, God, Dat, Prim) values
  (1, 101, 1, 1, '2024-02-01 10:00', 200, 1, 2024, '2024-01-31', 'Начисление взносов за январь 2024 года');

insert into krProtocol (ID, krPlatOper_ID, Obj_ID, SpOperStatus_ID) values
  (1, 1, 123, 0), (2, 1, 110, 0), (3, 1, 111, 0);

insert into krppJournal (ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, PlatNum, Dat, OnDat, Summa, Prim, AddUser_ID, AddDat) values
  (1, 101, 1, 2, '3301', '2024-02-20', '2024-02-20', 1245.60, 'Взнос за январь 2024', 1, '2024-02-21'),
  -- received and not yet distributed onto the premises
  (3, 101, 1, 21, '3560', '2024-05-15', '2024-05-14', 2518.32, 'Реестр платежей оператора за апрель 2024', 1, '2024-05-16');

insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa, AddSumma,
                        krppJournal_ID, krPlatOper_ID, IsManual, IsBlocked, SpUNPState_ID, AddUser_ID, AddDat) values
  (1, 123, 300, 101, 1, 1, 1, 2024, '2024-01-31', 1245.60, 0.00, null, 1, 'N', 'N', 2, 1, '2024-02-01'),
  (2, 110, 300, 101, 1, 1, 1, 2024, '2024-01-31', 988.32, 0.00, null, 1, 'N', 'N', 2, 1, '2024-02-01'),
  (3, 111, 300, 101, 1, 1, 1, 2024, '2024-01-31', 1530.00, 0.00, null, 1, 'N', 'N', 2, 1, '2024-02-01'),
  (4, 123, 300, 101, 1, 2, 1, 2024, '2024-02-20', 1245.60, 0.00, 1, null, 'N', 'N', 2, 1, '2024-02-21');

insert into krFixOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, BegDat, EndDat, Prim, IsDel) values
  (1, 101, 1, 1, '2024-02-25 16:00', '2024-01-01', '2024-01-31', 'Передача данных за январь', 'N');
insert into krFix (ID, krFixOper_ID, Obj_ID) values (1, 1, 123), (2, 1, 110);

-- What the fixing of January held for the two houses, the rate in force and what came in since.
update krFix f set Obj_BegDat = '2015-01-01', S = x.S, S_BegDat = '2015-01-01', LivingS = x.LivingS, livings_begdat = '2015-01-01',
       GorodPrefix = 'г.', Gorod = 'Заречноводск', StreetPrefix = 'ул.', Street = x.Street, Dom = x.Dom,
       krobj_id = x.krObj_ID, krobj_begdat = '2015-01-01', krSpSubj_ID = 1, krSpReestr_ID = 101,
       krBegDat = '2024-01-01', krEndDat = '2024-01-31', SpState_ID = 2, krstartdat = '2015-01-01', isstavkachanged = 'N'
  from (values (1, 1245.60::numeric, 0::numeric, 'Советская', '15', 1), (2, 3294.40, 2980.10, 'Садовая', '4', 2))
       as x(ID, S, LivingS, Street, Dom, krObj_ID)
 where f.ID = x.ID;
insert into krFixStavka (ID, krFixOper_ID, Obj_ID, Main_ID, BegDat, EndDat, Val) values
  (1, 1, 123, 123, '2024-01-01', '2024-12-31', 1.0000000),
  (2, 1, 110, 110, '2024-01-01', '2024-12-31', 0.3000000);
insert into krChangeIn (ID, krFixOper_ID, Obj_ID, Obj_BegDat, krBegDat, krEndDat, Prim) values
  (1, 1, 111, '2017-06-01', '2024-01-01', '2024-01-31', 'Дом включен в программу капитального ремонта');

-- Postings of the contributions and the period closed for them.
insert into krBuhTrans (ID, Key_ID, krSpReestr_ID, krSpSubj_ID, SpUNPState_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Obj_ID, Name, krBuhSpTrans_ID, AddUser_ID, AddDat)
select n.ID, n.ID, n.krSpReestr_ID, n.krSpSubj_ID, 2, t.DT_ID, t.KT_ID, n.Summa, n.Dat, n.Subj_ID, n.Obj_ID, t.Name, t.ID, 1, n.AddDat
  from krNachPlat n join krBuhSpTrans t on t.ID = n.krSpNPType_ID;
insert into krBuhBlock (ID, krSpReestr_ID, krSpSubj_ID, Dat, AddUser_ID, AddDat) values (1, 101, 1, '2023-12-31', 1, '2024-01-15');

-- Source documents of the houses' data and a revision of one of them.
insert into krSpSourceDoc (ID, Name, FullName, RevisionDate, RevisionNum) values
  (1, 'Технический паспорт', 'Технический паспорт БТИ', '2014-11-20', '1'),
  (2, 'Выписка из ЕГРН', 'Выписка из Единого государственного реестра недвижимости', '2023-05-10', '2');
insert into krSourceDoc (ID, SpGorod_ID, SpStreet_ID, Dom, BegDat, Prim, AddDat, AddUser_ID, DocRecNum, DocAdr, DocDom, Appart_ID, IsDel) values
  (1, 1, 1, '15', '2015-01-01', null, '2015-01-10', 1, '1', 'ул. Советская', '15', 123, 'N'),
  (2, 1, 2, '4', '2015-01-01', null, '2015-01-10', 1, '2', 'ул. Садовая', '4', 110, 'N');
insert into krSourceDocRevision (ID, krSpSourceDoc_ID, AdrStr, SpGorod_ID, SpStreet_ID, Dom, Prim, AddUser_ID) values
  (1, 2, 'г. Заречноводск, ул. Садовая, д. 4', 1, 2, '4', 'Площадь уточнена по выписке', 1);

-- The flats of the house at ul. Sovetskaya 12 (building 110): the opening balance of 2024, the monthly
-- contributions of January to June at 9.50 a square metre, a recalculation, the payments the
-- operator's statement of 2024-04-10 carried and a blocked row the export has taken.
insert into krppJournal (ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, PlatNum, Dat, OnDat, Summa, Prim, AddUser_ID, AddDat) values
  (2, 101, 1, 2, '3417', '2024-04-10', '2024-04-09', 2342.70, 'Реестр платежей оператора за март 2024', 1, '2024-04-11');
insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa, SummaPrim,
                        AddSumma, AddSummaPrim, krppJournal_ID, IsManual, IsBlocked, SpUNPState_ID, Prim, AddUser_ID, AddDat)
select 100 + (f.n - 1) * 10 + m.m, f.id, 306, 101, 1, 11, m.m, 2024,
       (date '2024-01-01' + (m.m || ' month')::interval - interval '1 day'),
       round(f.s * 9.50, 2), replace(f.s::text, '.', ',') || ' кв.м * 9,50 руб.', case when f.id = 113 and m.m = 3 then -95.00 else 0.00 end,
       case when f.id = 113 and m.m = 3 then 'Уточнена площадь по выписке: -10 кв.м' end,
       null, 'N', case when m.m = 1 then 'Y' else 'N' end, 2, null, 1, date '2024-01-01' + (m.m || ' month')::interval
  from (values (1, 112, 31.2), (2, 113, 44.5), (3, 114, 58.1), (4, 115, 30.9), (5, 116, 44.0), (6, 117, 61.3)) as f(n, id, s),
       generate_series(1, 6) as m(m);
insert into krNachPlat (ID, Obj_ID, Subj_ID, krSpReestr_ID, krSpSubj_ID, krSpNPType_ID, SpPeriod_ID, God, Dat, Summa, SummaPrim,
                        AddSumma, krppJournal_ID, IsManual, IsBlocked, SpUNPState_ID, Prim, AddUser_ID, AddDat) values
  (200, 112, 306, 101, 1, 20, null, null, '2023-12-31', 1210.50, 'Задолженность на 31.12.2023', 0.00, null, 'Y', 'Y', 2, 'Перенос остатков', 1, '2024-01-05'),
  (201, 113, 306, 101, 1, 20, null, null, '2023-12-31', 0.00, 'Задолженность на 31.12.2023', 0.00, null, 'Y', 'Y', 2, 'Перенос остатков', 1, '2024-01-05'),
  (210, 112, 306, 101, 1, 2, null, null, '2024-04-10', 889.20, null, 0.00, 2, 'N', 'N', 2, null, 1, '2024-04-11'),
  (211, 113, 306, 101, 1, 2, null, null, '2024-04-10', 1268.25, null, 0.00, 2, 'N', 'N', 2, null, 1, '2024-04-11'),
  (212, 114, 306, 101, 1, 2, null, null, '2024-04-10', 185.25, null, 0.00, 2, 'N', 'N', 2, 'Частичная оплата', 1, '2024-04-11'),
  (213, 115, 306, 101, 1, 12, 3, 2024, '2024-03-31', 14.62, 'Пени 1/300 ставки рефинансирования за 31 день', 0.00, null, 'N', 'N', 2, null, 1, '2024-04-01'),
  (214, 116, 306, 101, 1, 11, 3, 2024, '2024-03-31', 418.00, 'Ошибочное начисление', 0.00, null, 'Y', 'N', 3, 'Удалено при проверке', 1, '2024-04-01');

-- The department that owns the premises and the premises' type in the operator's export; the
-- fixing of February 2024 after that of January, with what changed in it.
update krSpReestr set Velko_ID = 301, PlaceName = 'Квартира' where ID = 101;
update krSpReestr set Velko_ID = 301, PlaceName = 'Нежилое помещение' where ID = 102;
insert into krFixOper (ID, krSpReestr_ID, krSpSubj_ID, User_ID, DatOper, BegDat, EndDat, Prim, IsDel, krFixOper_ID_Pred) values
  (2, 101, 1, 1, '2024-03-05 11:30', '2024-02-01', '2024-02-29', 'Передача изменений за февраль', 'N', 1);
insert into krFix (ID, krFixOper_ID, Obj_ID, S, LivingS, GorodPrefix, Gorod, StreetPrefix, Street, Dom, krSpSubj_ID, krSpReestr_ID,
                   krBegDat, krEndDat, SpState_ID)
select 10 + f.ID, 2, f.Obj_ID, f.S, f.LivingS, f.GorodPrefix, f.Gorod, f.StreetPrefix, f.Street, f.Dom, 1, 101, '2024-02-01', '2024-02-29', 2
  from krFix f where f.krFixOper_ID = 1;
insert into krChangeS (ID, krFixOper_ID, Obj_ID, S, LivingS, S_BegDat, Prim) values
  (1, 2, 110, 3284.40, 2970.10, '2024-02-12', 'Площадь уточнена по выписке');
insert into krChangeAdr (ID, krFixOper_ID, Obj_ID, GorodPrefix, Gorod, StreetPrefix, Street, Dom, Prim) values
  (1, 2, 123, 'г.', 'Заречноводск', 'пр-т', 'Советский', '15', 'Улица переименована');
-- the programme's keys come from its identity: it follows the rows written here with their keys
select setval(pg_get_serial_sequence('krsourcedoc', 'id'), (select max(ID) from krSourceDoc));
