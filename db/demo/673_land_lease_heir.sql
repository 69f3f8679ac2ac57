-- A garage plot's tenant died in May 2024; his daughter took the lease over from June and acts through a
-- representative under a power of attorney. The accruals of the first quarter still name the father: the
-- officer passes them on to the heir from the contract's subjects page.
INSERT INTO UrFiz (ID, Main_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName, INN, BegDat, IsSMBusiness, SurName, FirstName, Patronymic, DatR, SpPol_ID, SpPaspType_ID, PaspSer, PaspNum, PaspDat, PaspOrg, PaspOrgCode) VALUES
  (15160, 15160, 'С-15160', 2, 17, 1, 'Гаврилов С. П.', 'Гаврилов Сергей Петрович', '612345151601', timestamp '2012-01-01', 'N', 'Гаврилов', 'Сергей', 'Петрович', timestamp '1949-08-14', 1, 1, '60 02', '151601', timestamp '2002-09-10', 'Отделом внутренних дел Северского района', '612-004'),
  (15161, 15161, 'С-15161', 2, 17, 1, 'Гаврилова О. С.', 'Гаврилова Ольга Сергеевна', '612345151612', timestamp '2012-01-01', 'N', 'Гаврилова', 'Ольга', 'Сергеевна', timestamp '1976-03-02', 2, 1, '60 09', '151612', timestamp '2009-04-21', 'Отделом УФМС по Северскому району', '610-012');

INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom, Kv) VALUES
  (15160, 15160, 0, 1, 1, 3, 344030, '27', '4'),
  (15161, 15161, 0, 1, 1, 2, 344020, '40', '7');

insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID,
                     DogNum, DogDat, DeliveryDat, BegDat, PlanEndDat, NachBegDat, NachPerBegDat, Years, SpKBK_ID,
                     SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong, Prim) values
  (700015160, 700015160, 700015160, null, 0, 2, 157, 1, '157/2019-041', '2019-03-01', '2019-03-01', '2019-03-01',
   '2029-02-28', '2019-03-01', '2019-03-01', 10, 2, 2, 1, 'N', 'N', 'N', 'N', 'Участок под индивидуальный гараж');

insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (15160, 700015160, 700015160, 206, 'Y', '2019-03-01', null, false);

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (15160, 700015160, 700015160, 15160, 10, '2019-03-01', '2024-05-31', 'Y', 'N', null, null),
  (15161, 700015160, 700015160, 15161, 1, '2024-06-01', null, 'N', 'N', 1, 1);

INSERT INTO Representative (ID, Key_ID, SpRepresentativeType_ID, UrFiz_ID, Docs_ID, Prim, BegDat, EndDat) VALUES
  (15160, 15161, 1, 319, NULL, 'Доверенность на представление интересов арендатора', timestamp '2024-06-10', timestamp '2029-06-09');

insert into LArSum (ID, Key_ID, Arenda_ID, ArSum, ArLgotSum, ArDatSum, BegDat, EndDat, IsManual, WithNDS, ArTextSum) values
  (15160, 700015160, 700015160, 3721.50, 3721.50, '2019-03-01', '2019-03-01', null, 'N', 'N', 'Кадастровая стоимость 496 200,00 × 3 % / 4');

insert into UNPThreme (ID, Key_ID, Arenda_ID, SpUNPThreme_ID, BegDat, EndDat, User_ID) values
  (15160, 700015160, 700015160, 2, '2019-03-01', null, 1);

insert into UNachPlat (ID, SpUNPReestr_ID, Arenda_ID, Subj_ID, SpUNPState_ID, UPlatOper_ID, UPPJournal_ID, SpUNPType_ID, SpPlatDocType_ID,
                       PlatNum, Dat, SpPeriod_ID, God, Summa, SpKBK_ID, IsManual, User_ID, ChangeDat, Prim, UseProcent, UsePenja) values
  (15160, 210, 700015160, 15160, 2, null, null, 11, null, null, '2024-01-31', 1, 2024, 1240.50, 2, 'Y', 1, '2024-04-02 10:00', null, 'N', 'Y'),
  (15161, 210, 700015160, 15160, 2, null, null, 11, null, null, '2024-02-29', 2, 2024, 1240.50, 2, 'Y', 1, '2024-04-02 10:00', null, 'N', 'Y'),
  (15162, 210, 700015160, 15160, 2, null, null, 11, null, null, '2024-03-31', 3, 2024, 1240.50, 2, 'Y', 1, '2024-04-02 10:00', null, 'N', 'Y');
