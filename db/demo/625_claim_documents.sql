-- The documents of the rent claim 1: the pre-trial claim it began with (the basis of its first stage) and the
-- statement of claim. Queue card 1 has documents of its own under the same number.
insert into Docs (ID, Key_ID, KeyKind, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel, User_ID,
                  ChangeDat, AddUser_ID, AddDat) values
  (5201, 1, 11, 'ПР-112', '2024-04-10', 10, NULL, 2, 1, 'Претензия о погашении задолженности по арендной плате', 'N', 1,
   '2024-04-10', 1, '2024-04-10'),
  (5202, 1, 11, 'ИЗ-57', '2024-05-20', 10, NULL, 2, 1, 'Исковое заявление о взыскании задолженности и пени', 'N', 1,
   '2024-05-20', 1, '2024-05-20');
update IskEtap set Docs_ID = 5201 where ID = 1;

-- Notes the legal department writes on stages again and again.
insert into SpIskPrimName (ID, Name) values
  (5201, 'Претензия направлена заказным письмом с уведомлением'),
  (5202, 'Ответчик уведомлен о дате судебного заседания');
