-- A contract with several persons: the building of the former school is leased to two entrepreneurs
-- under two contracts of one group, each with a supplementary agreement, so the block card shows two
-- contracts.
insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID,
                    DogNum, DogDat, DeliveryDat, BegDat, PlanEndDat, NachBegDat, Years, SpKBK_ID, SpUNPThreme_ID,
                    SpBase_ID, IsDolg, IsClosed, NoPenja, Prim) values
  (5701, 5701, 5701, null, 0, 2, 113, 1, 1, '130/2024-021', '2024-02-01', '2024-02-01', '2024-02-01', '2029-01-31', '2024-02-01', 5, 1, 1, 1, 'N', 'N', 'N', 'Первый этаж здания под учебный центр'),
  (5702, 5701, 5701, 5701, 1, 2, 113, 1, 1, '130/2024-021/1', '2025-03-01', '2025-03-01', '2025-03-01', '2029-01-31', '2025-03-01', null, 1, 1, 1, 'N', 'N', 'N', 'Дополнительное соглашение: новая ставка арендной платы'),
  (5703, 5703, 5701, null, 0, 2, 113, 1, 1, '130/2024-022', '2024-03-15', '2024-03-15', '2024-03-15', '2029-03-14', '2024-03-15', 5, 1, 1, 1, 'N', 'N', 'N', 'Второй этаж здания под мастерские'),
  (5704, 5703, 5701, 5703, 1, 2, 113, 1, 1, '130/2024-022/1', '2025-04-01', '2025-04-01', '2025-04-01', '2029-03-14', '2025-04-01', null, 1, 1, 1, 'N', 'N', 'N', 'Дополнительное соглашение: изменение реквизитов арендатора');

insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (5701, 5701, 5701, 123, 'Y', '2024-02-01', null, false);

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (5701, 5701, 5701, 307, 1, '2024-02-01', null, 'N', 'N', 1, 2),
  (5702, 5703, 5703, 308, 1, '2024-03-15', null, 'N', 'N', 1, 2);

-- Two plots of one farm leased under a land contract with several persons.
insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID,
                     DogNum, DogDat, DeliveryDat, DogRegNum, DogRegDat, BegDat, PlanEndDat, NachBegDat, NachPerBegDat,
                     Years, SpKBK_ID, SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong, Prim) values
  (700005701, 700005701, 700005701, null, 0, 2, 157, 2, '157/2024-060', '2024-05-06', '2024-05-06', null, null, '2024-05-06', '2034-05-05', '2024-05-06', '2024-05-06', 10, 2, 2, 1, 'N', 'N', 'N', 'N', 'Участок под сенокошение (первый арендатор)'),
  (700005702, 700005701, 700005701, 700005701, 1, 2, 157, 2, '157/2024-060/1', '2025-02-03', '2025-02-03', null, null, '2025-02-03', '2034-05-05', '2025-02-03', '2025-02-03', null, 2, 2, 1, 'N', 'N', 'N', 'N', 'Дополнительное соглашение: уточнение границ'),
  (700005703, 700005703, 700005701, null, 0, 2, 157, 2, '157/2024-061', '2024-05-20', '2024-05-20', null, null, '2024-05-20', '2034-05-19', '2024-05-20', '2024-05-20', 10, 2, 2, 1, 'N', 'N', 'N', 'N', 'Участок под сенокошение (второй арендатор)');

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (5703, 700005701, 700005701, 309, 1, '2024-05-06', null, 'N', 'N', 1, 2),
  (5704, 700005703, 700005703, 307, 1, '2024-05-20', null, 'N', 'N', 1, 2);
