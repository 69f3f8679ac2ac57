-- Accruals and payments: payment register 200 (property rent), 210 (land rent); SpUNPState_ID 2 live;
-- SpUNPType_ID 1 accrual, 2 payment; SpPlatDocType_ID 1 payment order; SpPeriod_ID = month of year; SpKBK_ID 1 rent, 2 land rent.

insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, SpUNPThreme_ID, SpPeriod_ID, EndPeriod_ID, God, EndGod, Dat, SpUNPState_ID, Prim, PlatOperOtkat_ID) values
  (1, 200, 1, '2024-04-01 09:15', 100, 1, 1, 3, 2024, 2024, '2024-03-31', 2, 'Начисление арендной платы за I квартал 2024 года', 0),
  (2, 200, 1, '2024-04-05 11:02', 110, null, null, null, null, null, '2024-04-05', 2, 'Импорт выписки казначейства', 0),
  (3, 200, 1, '2024-04-05 11:10', 135, null, null, null, null, null, '2024-04-05', 2, 'Разнесение платежей по договорам', 0);

insert into UPlatOperFilesTmp (ID, UPlatOper_ID, Type, Name) values
  (1, 2, 'ED108', 'vypiska_20240405.txt');

insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, SpPlatDocType_ID, PlatNum, Dat, DatePost, Summa, PSumma, OSumma,
                        INN, KPP, Name, PlatNazn, KBK, OKTMO, Arenda_ID, SpBase_ID, AddUser_ID, AddDat) values
  (1, 200, 2, 1, 1, '512', '2024-04-02', '2024-04-03', 37037.01, 37037.01, 0.00, '6601000011', '660101001', 'ООО "Уралторг"', 'Арендная плата по договору 130/2022-001 за I кв. 2024', '90211105074040000120', '65701000', 1, 1, 1, '2024-04-05 11:02'),
  (2, 200, 2, 1, 1, '77', '2024-04-03', '2024-04-04', 20000.00, 20000.00, 0.00, '6601000033', '660101001', 'ООО "Складской комплекс"', 'Аренда склада, частичная оплата', '90211105074040000120', '65701000', 3, 1, 1, '2024-04-05 11:02'),
  (3, 200, 2, 1, 1, '1044', '2024-04-04', '2024-04-05', 150.00, 0.00, 150.00, '660100009999', null, 'Иванов Пётр Сергеевич', 'Оплата аренды', '90211105074040000120', '65701000', null, 1, 1, '2024-04-05 11:02');

insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, UPPJournal_ID, SpUNPType_ID, SpPlatDocType_ID,
                       PlatNum, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, Prim, UseProcent, UsePenja) values
  (1, 200, 1, 300, 2, 1, null, 1, null, null, '2024-01-31', 1, 2024, 13580.24, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (2, 200, 1, 300, 2, 1, null, 1, null, null, '2024-02-29', 2, 2024, 13580.24, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (3, 200, 1, 300, 2, 1, null, 1, null, null, '2024-03-31', 3, 2024, 13580.24, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (4, 200, 3, 302, 2, 1, null, 1, null, null, '2024-01-31', 1, 2024, 18900.45, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (5, 200, 3, 302, 2, 1, null, 1, null, null, '2024-02-29', 2, 2024, 18900.45, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (6, 200, 3, 302, 2, 1, null, 1, null, null, '2024-03-31', 3, 2024, 18900.45, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (7, 200, 1, 300, 2, 3, 1, 2, 1, '512', '2024-04-02', 3, 2024, 37037.01, 1, 'N', 1, '2024-04-05 11:10', null, 'N', 'N'),
  (8, 200, 3, 302, 2, 3, 2, 2, 1, '77', '2024-04-03', 3, 2024, 20000.00, 1, 'N', 1, '2024-04-05 11:10', null, 'N', 'N'),
  (9, 210, 700000001, 308, 2, null, null, 1, null, null, '2024-03-31', 3, 2024, 45000.00, 2, 'Y', 1, '2024-04-02 10:00', 'Начислено вручную за I квартал', 'N', 'Y');

insert into ArProtocol (ID, UPlatOper_ID, Key_ID, Arenda_ID, Subj_ID, SpOperStatus_ID, Summa, Prim) values
  (1, 1, 1, 1, 300, 0, 40740.72, null),
  (2, 1, 3, 3, 302, 1, 56701.35, 'Есть непогашенная задолженность прошлых периодов');
