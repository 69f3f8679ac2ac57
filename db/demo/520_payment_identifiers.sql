-- The department exchanges its accruals with the state payment system: the settings of the exchange,
-- the payee organisation (the property committee) with its codes, and identifiers in
-- every group of the export journal.

update Const set Val = 'Y' where lower(WorkName) = 'gisgmp_activ';
update SpDocIst set Name = 'УФК по Приреченской области', Code = '5800' where WorkName = 'Kaznach';
insert into Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify)
select (select max(ID) from Const) + v.n, 13, v.w, v.t, v.val, 'Y'
  from (values
    (1, 'GISGMP_StartDat', 'Дата начислений, с которой происходит выгрузка в ГИС ГМП', '20240101'),
    (2, 'CodeGlavBuhAdmDohod', 'Код главы по бюджетной классификации Российской Федерации главного администратора доходов федерального бюджета', '902'),
    (3, 'GISGMP_TOFK', 'Территориальный орган федерального казначейства, в котором открыт лицевой счет Получателю или Финансовому органу', '5800'),
    (4, 'GISGMP_FOName', 'Наименование финансового органа', 'Финансовое управление администрации г. Заречноводска'),
    (5, 'GISGMP_LSvFO', 'Номер лицевого счета Получателя в Финансовом органе', '02583000010')) v(n, w, t, val);

-- The committee receives the penalties (the rent codes name no payee yet).
update SpKBK set GISGMP_Subj_ID = 301, GISGMP_Subj_Name = 'КУИ города' where ID = 3;
insert into Code (ID, Key_ID, SpCode_ID, Val, BegDat) values
  (900001, 301, 3, '610201001', timestamp '2005-01-01'),
  (900002, 301, 4, '60701000', timestamp '2005-01-01'),
  (900003, 301, 1, '1026100001234', timestamp '2005-01-01'),
  (900004, 301, 11, '03A5F1', timestamp '2015-01-01'),
  (900005, 301, 12, '04583000010', timestamp '2015-01-01');

-- Identifiers of the rent accruals: group 0 (2), 2 (4 rejected, 5 in exchange), 3 (7 exported, open to
-- matching), 4 (6 matched in full) and 9 (held back); the land accrual's is queued (group 1).
insert into UIN (ID, Key_ID, GUID, Subj_ID, Arenda_ID, GOD, SpPeriod_ID, ForNach_ID, UIN, Version_Dialog) values
  (1, 9, '1c0e8a7e-52a4-4f3b-8d2c-0b9e6a1f7d11', 308, 700000001, 2024, 3, 11, '0355431010124033100000015', '0'),
  (2, 1, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a01', 300, 1, 2024, 1, 11, '0024389300000000000000023', '0'),
  (3, 2, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a02', 300, 1, 2024, 2, 11, '0024389300000000000000031', '0'),
  (4, 3, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a03', 300, 1, 2024, 3, 11, '0024389300000000000000047', '0'),
  (5, 4, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a04', 302, 3, 2024, 1, 11, '0024389300000000000000055', '0'),
  (6, 5, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a05', 302, 3, 2024, 2, 11, '0024389300000000000000063', '0'),
  (7, 6, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a06', 302, 3, 2024, 3, 11, '0024389300000000000000071', '0');
insert into UIN_log (ID, UIN_GUID, ExportSum, ExportDat, LoadDat, PlatDat, UINSpStatus_ID, UINSpState_ID, UINSpKvitir_ID, User_ID,
                     Type_message, Text_Response, Text_error, IsRevoked, AmountToPay) values
  (1, '1c0e8a7e-52a4-4f3b-8d2c-0b9e6a1f7d11', 45000.00, null, null, null, 1, 1, null, 1, null, null, null, 'N', 4500000),
  (2, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a01', 13580.24, '2024-04-01 20:00', '2024-04-02 08:10', null, 1, 7, 2, 1,
   'ImportCharges', 'Начисление принято', null, 'N', 1358024),
  (3, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a02', 13580.24, null, null, null, 1, 0, null, 1, null, null, null, 'N', 1358024),
  (4, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a03', 13580.24, '2024-04-01 20:00', '2024-04-02 08:10', null, 1, 106, null, 1,
   'ImportCharges', 'Начисление отклонено:', 'Неверный код ОКТМО получателя', 'N', 1358024),
  (5, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a04', 18900.45, '2024-04-05 20:00', null, null, 1, 2, null, 1,
   'ImportCharges', null, null, 'N', 1890045),
  (6, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a05', 18900.45, '2024-04-01 20:00', '2024-04-02 08:10', '2024-04-03', 1, 4, 1, 1,
   'ImportCharges', 'Начисление принято', null, 'N', 0),
  (7, '2b51f0c4-6d3e-4c11-9a0e-5f1d2c3b4a06', 18900.45, null, null, null, 1, 9, null, 1, null, null, null, 'N', 1890045);

-- The payments the system reported: for the land accrual, and for the two rent payments of contracts
-- 1 and 3 (number, date and sum of their payment rows).
insert into UIP (ID, GUID, UIN, UIP, Narrative, Amount, Bank, BIK, AccDocNo, AccDocDate, PayerIdentifier, PayerName, KBK, OKTMO) values
  (1, 'f3b1c2d4-8a6e-4b0f-9c51-2d7e9a04b611', '0355431010124033100000015', '10471020010005230604202400000011',
   'Аренда земли по договору 157/2020-012 за I кв. 2024', 45000.00, 'ПАО «Южный банк»', '046015001', '318', '2024-04-06',
   '2612345030884', 'Тихонов Роман Егорович', '90211105012040000120', '60701000'),
  (2, 'f3b1c2d4-8a6e-4b0f-9c51-2d7e9a04b612', null, '10471020010005230204202400000027',
   'Арендная плата по договору 130/2022-001 за I кв. 2024', 37037.01, 'АО "Приречный банк"', '046000101', '512', '2024-04-02',
   '26101103003610101001', 'Администрация города', '90211105074040000120', '60701000'),
  (3, 'f3b1c2d4-8a6e-4b0f-9c51-2d7e9a04b613', '0024389300000000000000063', '10471020010005230304202400000035',
   'Аренда склада, частичная оплата', 20000.00, 'ООО "Банк Заречный кредит"', '046000202', '77', '2024-04-03',
   '26103103023610301001', 'МУП «Горводоканал»', '90211105074040000120', '60701000');
insert into UIN_UIP (ID, UIN_ID, UIP_ID, Summa, FromTrigger, ExportDat, FromUINAutoKvitir, UINSpStatus_ID, UINSpState_ID, Status) values
  (1, 1, 1, 45000.00, 'N', '2024-04-07', 'Y', 1, 1, 'Сквитировано'),
  (2, 6, 3, 18900.45, 'Y', '2024-04-04', 'Y', 1, 4, 'Сквитировано');
insert into UIN_code (Char, Ves) values
  ('0', 0), ('1', 1), ('2', 2), ('3', 3), ('4', 4), ('5', 5), ('6', 6), ('7', 7), ('8', 8), ('9', 9);
