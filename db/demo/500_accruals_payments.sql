-- Accruals and payments: payment register 200 (property rent), 210 (land rent); SpUNPState_ID 2 live;
-- SpUNPType_ID 11 rent accrual, 21 payment by document; SpPlatDocType_ID 1 payment order; SpPeriod_ID = month of year; SpKBK_ID 1 rent, 2 land rent.

insert into UPlatOper (ID, SpUNPReestr_ID, User_ID, DatOper, SpPlatOperType_ID, SpUNPThreme_ID, SpPeriod_ID, EndPeriod_ID, God, EndGod, Dat, SpUNPState_ID, Prim, PlatOperOtkat_ID) values
  (1, 200, 1, '2024-04-01 09:15', 100, 1, 1, 3, 2024, 2024, '2024-03-31', 2, 'Начисление арендной платы за I квартал 2024 года', 0),
  (2, 200, 1, '2024-04-05 11:02', 110, null, null, null, null, null, '2024-04-05', 2, 'Импорт выписки казначейства', 0),
  (3, 200, 1, '2024-04-05 11:10', 135, null, null, null, null, null, '2024-04-05', 2, 'Разнесение платежей по договорам', 0);

insert into UPlatOperFilesTmp (ID, UPlatOper_ID, Type, Name) values
  (1, 2, 'ED108', 'vypiska_20240405.txt');

insert into UppJournal (ID, SpUNPReestr_ID, UPlatOper_ID, SpPlatState_ID, SpPlatDocType_ID, PlatNum, Dat, DatePost, Summa, PSumma, OSumma,
                        INN, KPP, Name, PlatNazn, KBK, OKTMO, OKATO, Arenda_ID, SpBase_ID, AddUser_ID, AddDat) values
  (1, 200, 2, 1, 1, '512', '2024-04-02', '2024-04-03', 37037.01, 37037.01, 0.00, '6101103003', '610101001', 'Администрация города', 'Арендная плата по договору 130/2022-001 за I кв. 2024', '90211105074040000120', '60000000', '60000000', 1, 1, 1, '2024-04-05 11:02'),
  (2, 200, 2, 1, 1, '77', '2024-04-03', '2024-04-04', 20000.00, 20000.00, 0.00, '6103103023', '610301001', 'МУП «Горводоканал»', 'Аренда склада, частичная оплата', '90211105074040000120', '60000000', '60000000', 3, 1, 1, '2024-04-05 11:02'),
  (3, 200, 2, 1, 1, '1044', '2024-04-04', '2024-04-05', 150.00, 0.00, 150.00, '660100009999', null, 'Иванов Пётр Сергеевич', 'Оплата аренды', '90211105074040000120', '60000000', '60000000', null, 1, 1, '2024-04-05 11:02'),
  (4, 200, 2, 1, 1, '305', '2024-04-04', '2024-04-05', 9990.99, 0.00, 9990.99, '6106103053', '610601001', 'ООО «Северный двор»', 'Арендная плата за апрель 2024', '90211105074040000120', '60000000', '60000000', null, 1, 1, '2024-04-05 11:02');

insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, UPPJournal_ID, SpUNPType_ID, SpPlatDocType_ID,
                       PlatNum, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, Prim, UseProcent, UsePenja) values
  (1, 200, 1, 300, 2, 1, null, 11, null, null, '2024-01-31', 1, 2024, 13580.24, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (2, 200, 1, 300, 2, 1, null, 11, null, null, '2024-02-29', 2, 2024, 13580.24, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (3, 200, 1, 300, 2, 1, null, 11, null, null, '2024-03-31', 3, 2024, 13580.24, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (4, 200, 3, 302, 2, 1, null, 11, null, null, '2024-01-31', 1, 2024, 18900.45, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (5, 200, 3, 302, 2, 1, null, 11, null, null, '2024-02-29', 2, 2024, 18900.45, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (6, 200, 3, 302, 2, 1, null, 11, null, null, '2024-03-31', 3, 2024, 18900.45, 1, 'N', 1, '2024-04-01 09:15', null, 'N', 'Y'),
  (7, 200, 1, 300, 2, 3, 1, 21, 1, '512', '2024-04-02', 3, 2024, 37037.01, 1, 'N', 1, '2024-04-05 11:10', null, 'N', 'N'),
  (8, 200, 3, 302, 2, 3, 2, 21, 1, '77', '2024-04-03', 3, 2024, 20000.00, 1, 'N', 1, '2024-04-05 11:10', null, 'N', 'N'),
  (9, 210, 700000001, 308, 2, null, null, 11, null, null, '2024-03-31', 3, 2024, 45000.00, 2, 'Y', 1, '2024-04-02 10:00', 'Начислено вручную за I квартал', 'N', 'Y');

insert into ArProtocol (ID, UPlatOper_ID, Key_ID, Arenda_ID, Subj_ID, SpOperStatus_ID, Summa, Prim) values
  (1, 1, 1, 1, 300, 0, 40740.72, null),
  (2, 1, 3, 3, 302, 1, 56701.35, 'Есть непогашенная задолженность прошлых периодов');

-- The same runs as protocol lines of the runs (Table_ID 150 accruals, 151 payment documents).
insert into UArProtocol (ID, UPlatOper_ID, Arenda_ID, Subj_ID, Table_ID, Ar_ID, UppJournal_ID, Summa, SpArProtocol_ID, SpOperStatus_ID, Prim) values
  (1, 1, 1, 300, 150, 3, null, 40740.72, 1, 0, 'Начислено за январь - март 2024 года'),
  (2, 1, 3, 302, 150, 6, null, 56701.35, 1, 1, 'Есть непогашенная задолженность прошлых периодов'),
  (3, 2, null, null, 151, null, 1, 37037.01, 10, 0, null),
  (4, 2, null, null, 151, null, 2, 20000.00, 10, 0, null),
  (5, 2, null, null, 151, null, 3, 150.00, 10, 1, 'Плательщик не найден по ИНН'),
  (8, 2, null, null, 151, null, 4, 9990.99, 10, 0, null),
  (6, 3, 1, 300, 150, 7, 1, 37037.01, 56, 0, null),
  (7, 3, 3, 302, 150, 8, 2, 20000.00, 56, 0, null);

-- A notice clarifying the third payment.
insert into UppJournalUv (ID, Key_ID, NumUv, DatUv, Summa, SpKBK_ID, AddUser_ID, AddDat) values
  (1, 3, '14', '2024-04-12', 150.00, 1, 1, '2024-04-12 15:30');

-- Budget postings of the accruals and payments (1 accrual: 205.21 to 401.10, 2 payment: back).
insert into buhTrans (ID, Key_ID, SpUNPState_ID, SpUNPReestr_ID, DT_ID, KT_ID, Summa, Dat, Subj_ID, Arenda_ID, SpKBK_ID, buhSpTrans_ID, Name, IsStorn, AddUser_ID, AddDat)
select n.ID, n.ID, 2, n.SpUNPReestr_ID, t.DT_ID, t.KT_ID, n.Summa, n.Dat, n.Subj_ID, n.Arenda_ID, n.SpKBK_ID, t.ID, t.Name, 'N', 1, n.ChangeDat
  from UNachPlat n join SpUNPType k on k.ID = n.SpUNPType_ID join buhSpTrans t on t.ID = k.buhSpTrans_ID
 where n.ID <= 8;

-- The budget plan of the rent codes for 2024, by month.
insert into BuhPlan (ID, SpKBK_ID, Year, NachYear, PlatYear, IsSame, SpUNPReestr_ID,
                     Nach01, Nach02, Nach03, Nach04, Nach05, Nach06, Nach07, Nach08, Nach09, Nach10, Nach11, Nach12, AddUser_ID, AddDat, IsDel) values
  (1, 1, 2024, 391686.00, 372000.00, 'N', 200, 32640.50, 32640.50, 32640.50, 32640.50, 32640.50, 32640.50,
   32640.50, 32640.50, 32640.50, 32640.50, 32640.50, 32640.50, 1, '2024-01-15', 'N'),
  (2, 2, 2024, 180000.00, 180000.00, 'Y', 210, 0, 0, 45000.00, 0, 0, 45000.00, 0, 0, 45000.00, 0, 0, 45000.00, 1, '2024-01-15', 'N');

insert into BuhTrigger (ID, TriggerEnabled) values (1, 1);

-- Working days of 2024-2026: weekdays, less the public holidays.
insert into Workdays (WorkDate)
select d from generate_series(timestamp '2024-01-01', timestamp '2026-12-31', interval '1 day') d
 where extract(isodow from d) < 6
   and to_char(d, 'MM-DD') not in ('01-01', '01-02', '01-03', '01-04', '01-05', '01-08', '02-23', '03-08', '05-01', '05-09', '06-12', '11-04');

-- A text layout of bank statements: the element dictionary and one scheme with positions of its fields.
insert into Params (ID, Name, Sokr, uppjournal_name) values
  (1, 'Дата платежа', 'DAT', 'Dat'),
  (2, 'Дата уведомления', 'DATUV', 'UVDat'),
  (3, 'Сумма платежа', 'SUM', 'Summa'),
  (4, 'PlatNum', 'NUM', 'PlatNum'),
  (5, 'DatePost', 'DPOST', 'DatePost'),
  (6, 'ИНН плательщика', 'INN', 'INN'),
  (7, 'Назначение платежа', 'NAZN', 'PlatNazn');
insert into formulaImp (ID, Name, Type, pazd, Up, Down, Money, Data, Data_Format, WithoutStr, DelSubStr, SpPlatState_ID, FileMask) values
  (1, 'Выписка банка (текст с разделителем)', 'TXT', ';', 1, 0, '.', '.', 'DD.MM.YYYY', null, null, 1, '*.txt');
insert into Svz (ID, ID_Form, ID_elem, Poz_el, Length_el, PozLen_el) values
  (1, 1, 1, 1, 10, null), (2, 1, 4, 2, 16, null), (3, 1, 3, 3, 18, null), (4, 1, 6, 4, 12, null),
  (5, 1, 7, 5, 512, null), (6, 1, 5, 6, 10, null);

-- Closed accounting periods: rent twice (2022, then 2023), land rent once; the demo's own accruals and
-- transactions are all of 2024, in the open period.
insert into BuhBlock (ID, SpKBK_ID, Dat, AddUser_ID, AddDat) values
  (1, 1, '2022-12-31', 1, '2023-01-20 10:00'), (2, 1, '2023-12-31', 1, '2024-01-19 16:30'),
  (3, 2, '2023-12-31', 1, '2024-01-19 16:35');
