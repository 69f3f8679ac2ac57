-- What the capital-repair runs of the demo work on: the general contribution rate by year, an
-- individual rate of the fixed school and of one flat, the programme list with a house coming in
-- (Mira 27, not yet in the programme) and one going out (the house at Sadovaya 45 leaves at the end
-- of June 2024), the areas of the incoming house's flats.
insert into SpKoef (ID, Name, FullName, WorkName, Litera, Ur, CanModify) values
  (45, 'Минимальный взнос на капремонт', 'Минимальный размер взноса на капитальный ремонт, руб. за кв. м в месяц', 'krStavka', 'Вк', 5, 'N');
insert into SpKoefK (ID, Sp_ID, Val, BegDat, EndDat) values
  (101, 45, 8.70, '2015-01-01', '2023-12-31'),
  (102, 45, 9.50, '2024-01-01', '2024-12-31'),
  (103, 45, 10.20, '2025-01-01', '2025-12-31'),
  (104, 45, 11.30, '2026-01-01', null);

-- the individual rates the January fixing froze
update krFixStavka set Val = 7.2000000 where ID = 1;
update krFixStavka set Val = 8.1000000 where ID = 2;
-- every fixing carries the individual rates in force
insert into krFixStavka (ID, krFixOper_ID, Obj_ID, Main_ID, BegDat, EndDat, Val)
select 10 + ID, 2, Obj_ID, Main_ID, BegDat, EndDat, Val from krFixStavka where krFixOper_ID = 1;
-- flat no. 13 of Sadovaya 45 pays a reduced rate from July 2024 on
insert into Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, Prim) values
  (960001, 120, 45, 8.40, '2024-07-01', 'Решение собственников о размере взноса'),
  (960002, 161, 1, 42.30, '2010-03-01', null),
  (960003, 162, 1, 38.60, '2010-03-01', null),
  (960004, 163, 1, 55.00, '2010-03-01', null);

insert into krSourceDoc (ID, SpGorod_ID, SpStreet_ID, Dom, BegDat, EndDat, krSpSourceDocIn_ID, krSpSourceDocOut_ID, AddDat, AddUser_ID,
                         DocRecNum, DocAdr, DocDom, Appart_ID, IsDel, Prim) values
  (3, 1, 3, '27', '2024-03-01', null, 2, null, '2024-03-05', 1, '3', 'пр-кт Мира', '27', 160, 'N', 'Включен редакцией 2023 года'),
  (4, 1, 2, '45', '2017-06-01', '2024-06-30', 1, 2, '2017-06-05', 1, '4', 'ул. Садовая', '45', 111, 'N',
   'Исключен: дом признан аварийным');
select setval(pg_get_serial_sequence('krsourcedoc', 'id'), (select max(ID) from krSourceDoc));
