-- The tax potential of land plots: the register is switched on and counts one plot under private housing
-- whose owner pays the land tax (the summary item "Налоговый потенциал ЗУ" shows it).
UPDATE Const SET Val = 'Y' WHERE WorkName = 'EnableNPForm';

insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID,
                     DogNum, DogDat, BegDat, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong, Prim) values
  (700007700, 700007700, 700007700, null, 0, 2, 155, 1, 'НП-2025-001', '2025-01-15', '2025-01-15', 1, 'N', 'N', 'N', 'N',
   'Налоговый потенциал участка под многоквартирным домом');

insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (7700, 700007700, 700007700, 200, 'Y', '2025-01-15', null, false);

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (7700, 700007700, 700007700, 314, 1, '2025-01-15', null, 'N', 'N', 1, 1);
