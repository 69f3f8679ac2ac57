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

-- The element dictionary of payment files: an element's number is what the import reads it as.
insert into Params (ID, Name, Sokr, uppjournal_name) values
  (1, 'Вид документа', 'VID', 'ImportPlatTypeStr'),
  (2, 'Дата платежа', 'DAT', 'Dat'),
  (3, 'Сумма платежа', 'SUM', 'Summa'),
  (4, 'ИНН плательщика', 'INN', 'INN'),
  (5, 'КПП плательщика', 'KPP', 'KPP'),
  (6, 'Плательщик', 'NAME', 'Name'),
  (7, 'PlatNum', 'NUM', 'PlatNum'),
  (8, 'Примечание', 'PRIM', 'Prim'),
  (9, 'Назначение платежа', 'NAZN', 'PlatNazn'),
  (10, 'ОКАТО', 'OKATO', 'OKATO'),
  (11, 'ОФК', 'OFK', 'OFK'),
  (12, 'КБК', 'KBK', 'KBK'),
  (13, 'Адрес плательщика', 'ADR', 'Adr'),
  (14, 'Номер договора', 'DOGNUM', 'DogNum'),
  (15, 'DatePost', 'DPOST', 'DatePost'),
  (16, 'БИК плательщика', 'PBIK', 'PlatBIK'),
  (17, 'Счет плательщика', 'PACC', 'PlatAccount'),
  (18, 'ИНН получателя', 'RINN', 'PoluchINN'),
  (19, 'КПП получателя', 'RKPP', 'PoluchKPP'),
  (20, 'Получатель', 'RNAME', 'PoluchName'),
  (21, 'Счет получателя', 'RACC', 'PoluchAccount'),
  (22, 'БИК получателя', 'RBIK', 'PoluchBIK'),
  (23, 'Основание платежа', 'OSNNP', 'OsnNP'),
  (24, 'Налоговый период', 'NALPER', 'NalPeriod'),
  (25, 'Номер УФК', 'NOMUFK', 'NomUFK'),
  (26, 'Дата УФК', 'DATEUFK', 'DateUFK'),
  (27, 'Номер заявки', 'OVNUM', 'OVNomZayav'),
  (28, 'Дата заявки', 'OVDAT', 'OVDateZayav'),
  (29, 'Причина переплаты', 'OVPRICH', 'OVPrichPereplati'),
  (30, 'Примечание заявки', 'OVPRIM', 'OVPrim'),
  (31, 'Общая сумма', 'TOTAL', 'TotalSum'),
  (32, 'Банк плательщика', 'PBANK', 'PlatBank'),
  (33, 'Номер уведомления', 'UVNUM', 'UVNum'),
  (34, 'Дата уведомления', 'DATUV', 'UVDat'),
  (35, 'GUID платежа', 'GUID', 'UFKGUID'),
  (36, 'Вид платежного поручения', 'VIDPP', 'VidPP'),
  (37, 'Банковский счет', 'BACC', 'BankAccount'),
  (38, 'Сумма списания', 'SUMSP', null),
  (39, 'Дата платежного документа', 'DATPD', 'DatePlatDoc'),
  (40, 'Основание', 'OSNPLAT', 'OsnPlat'),
  (41, 'Номер документа', 'NUMDOK', 'Num_Dok'),
  (42, 'Дата документа', 'DATDOK', 'Date_Dok'),
  (43, 'Информация об услуге', 'INFO', 'InfoUsl'),
  (44, 'УИН', 'UIN', 'UIN'),
  (45, 'Номер возврата', 'NUMVOZ', 'NumVozvrat'),
  (46, 'БИК банка получателя', 'RBIK2', 'PoluchBIK'),
  (47, 'Банк получателя', 'RBANK', 'PoluchBank'),
  (48, 'Лицевой счет получателя', 'RLSH', 'PoluchLSH'),
  (49, 'УИП', 'UIP', 'UIP');
-- Layouts of bank statements: delimited text (date, number, sum, payer's INN, purpose, receipt date,
-- code, payer), the same as fixed positions, and a spreadsheet.
insert into formulaImp (ID, Name, Type, pazd, Up, Down, Money, Data, Data_Format, WithoutStr, DelSubStr, SpPlatState_ID, FileMask) values
  (1, 'Выписка банка (текст с разделителем)', 'Текстовый с разделителями', ';', 1, 0, '.', 'Вручную', null, null, null, null, '*.txt'),
  (2, 'Выписка банка (позиционный текст)', 'Текстовый с позиционированием', null, 0, 0, '.', 'Из файла', 'dd.mm.yyyy', null, null, null, '*.prn'),
  (3, 'Выписка банка (электронная таблица)', 'Excel', null, 1, 0, '.', 'Из названия', null, null, null, null, '*.xls*');
insert into Svz (ID, ID_Form, ID_elem, Poz_el, Length_el, PozLen_el) values
  (1, 1, 2, 1, null, null), (2, 1, 7, 2, null, null), (3, 1, 3, 3, null, null), (4, 1, 4, 4, null, null),
  (5, 1, 9, 5, null, null), (6, 1, 15, 6, null, null), (7, 1, 12, 7, null, null), (8, 1, 6, 8, null, null),
  (9, 2, 2, 1, 10, 1), (10, 2, 7, 2, 6, 11), (11, 2, 3, 3, 12, 17), (12, 2, 4, 4, 12, 29), (13, 2, 12, 5, 20, 41),
  (14, 2, 6, 6, 40, 61),
  (15, 3, 2, 1, null, null), (16, 3, 7, 2, null, null), (17, 3, 3, 3, null, null), (18, 3, 4, 4, null, null),
  (19, 3, 12, 5, null, null), (20, 3, 6, 6, null, null), (21, 3, 9, 7, null, null);

-- Closed accounting periods: rent twice (2022, then 2023), land rent once; the demo's own accruals and
-- transactions are all of 2024, in the open period.
insert into BuhBlock (ID, SpKBK_ID, Dat, AddUser_ID, AddDat) values
  (1, 1, '2022-12-31', 1, '2023-01-20 10:00'), (2, 1, '2023-12-31', 1, '2024-01-19 16:30'),
  (3, 2, '2023-12-31', 1, '2024-01-19 16:35');
-- The debts recorded at the closing of 2023, per payment register and budget code.
insert into BuhBlockSum (ID, SpKBK_ID, Dat, SpUNPReestr_ID, SummaAll, SummaPE, SummaSpisAll, SummaSpisPE, SummaDT, SummaKT,
  AddUser_ID, AddDat) values
  (1, 1, '2023-12-31', 200, 184250.40, 12730.15, 0, 0, 196980.55, 8412.00, 1, '2024-01-19 16:40'),
  (2, 2, '2023-12-31', 210, 96400.00, 4215.80, 1200.00, 96.30, 100615.80, 0, 1, '2024-01-19 16:42');
