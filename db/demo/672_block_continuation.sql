-- The first farmer's hay-making lease goes on under a new contract of the same block once its term is
-- near its end: a contract whose previous one heads its block continues that block, and the commission's
-- decision on the extension is kept with it.
insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, PredArenda_ID, SpState_ID, SpLArDogType_ID, SpLArType_ID,
                     DogNum, DogDat, DeliveryDat, BegDat, PlanEndDat, NachBegDat, NachPerBegDat, Years, SpKBK_ID,
                     SpUNPThreme_ID, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong, Prim) values
  (700015040, 700015040, 700005701, null, 0, 700005701, 2, 157, 2, '157/2025-070', '2025-06-02', '2025-06-02',
   '2025-06-02', '2035-06-01', '2025-06-02', '2025-06-02', 10, 2, 2, 1, 'N', 'N', 'N', 'N',
   'Участок под сенокошение (продление первого арендатора)');

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (15040, 700015040, 700015040, 309, 1, '2025-06-02', null, 'N', 'N', 1, 2);

insert into Com (ID, Key_ID, Num, Dat, Result, Content, SpQType_ID, IsRemovedControl, User_ID, ChangeDat, IsDel) values
  (15040, 700015040, '31', '2025-05-20', 'Согласовать продление аренды', 'О продлении аренды участка под сенокошение', 2, 'N', 1, '2025-05-20', 'N');

INSERT INTO Dates (ID, Key_ID, SpDateName_ID, Dat, Prim) VALUES
  (15040, 700015040, 14340, timestamp '2025-06-05', 'Акт приема-передачи № 31');
