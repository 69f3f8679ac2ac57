-- One claim for the rent debt of contract 3 (SpIskState_ID 1 in progress, SpIskEtap_ID 1 pre-trial claim).

insert into Isk (ID, Name, Arenda_ID, Subj_ID, Obj_ID, SpIskState_ID, SpIskKat_ID, User_ID, AdmUsers_ID, DeloNum, BegDat,
                 ZadolgBegDat, ZadolgEndDat, SumAP, SumPeni, Prim) values
  (1, 'Взыскание задолженности по арендной плате', 3, 302, 126, 1, 1, 1, 1, 'А60-1234/2024', '2024-04-10',
   '2024-01-01', '2024-03-31', 36701.35, 412.18, 'Досудебная претензия направлена');
insert into IskRespondent (ID, Isk_ID, Subj_ID, User_ID, ChangeDat, IsMain) values (1, 1, 302, 1, '2024-04-10', 'Y');
insert into IskEtap (ID, Isk_ID, SpIskEtap_ID, BegDat, EndDat, User_ID, ChangeDat, AddDat, SumAP, SumPeni, Prim) values
  (1, 1, 1, '2024-04-10', null, 1, '2024-04-10', '2024-04-10', 36701.35, 412.18, 'Претензия вручена 12.04.2024');
