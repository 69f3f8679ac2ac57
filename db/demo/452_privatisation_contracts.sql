-- Privatisation of flats: one done (a flat no other walk changes), five being prepared. Four of those cannot become actual: the tenant
-- has privatised a flat already, the flat is in the emergency house, it is unfit to live in, or it belongs
-- to the special housing stock; the fifth can.
INSERT INTO SpClassificationCategory (ID, Name, WorkName, IsEmergencySystem, NotNeedClassification) VALUES
 (4520, 'Специализированный жилищный фонд', 'SpecFond', 'N', 'Y');
UPDATE SpClassification SET WorkName = 'Uninhabitable' WHERE ID = 3;

INSERT INTO Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, BegDat, Prim) VALUES
  (4520, 115, 2, 3, timestamp '2019-04-10', 'Акт межведомственной комиссии о непригодности'),
  (4521, 114, 4520, NULL, timestamp '2024-08-15', 'Служебное жилое помещение');

insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID,
                    DogNum, DogDat, DeliveryDat, BegDat, PlanEndDat, NachBegDat, Years, SpKBK_ID, SpUNPThreme_ID,
                    SpBase_ID, IsDolg, IsClosed, NoPenja, Prim) values
  (4521, 4521, 4521, null, 0, 2, 131, null, null, '131/2016-012', '2016-04-12', '2016-04-12', '2016-04-12', null, null, null, null, null, 1, 'N', 'N', 'Y', 'Передача квартиры № 12 в собственность'),
  (4522, 4522, 4522, null, 0, 1, 131, null, null, null, null, null, null, null, null, null, null, null, 1, 'N', 'N', 'Y', 'Заявление на приватизацию квартиры № 1'),
  (4523, 4523, 4523, null, 0, 1, 131, null, null, null, null, null, null, null, null, null, null, null, 1, 'N', 'N', 'Y', 'Заявление на приватизацию квартиры № 2'),
  (4524, 4524, 4524, null, 0, 1, 131, null, null, null, null, null, null, null, null, null, null, null, 1, 'N', 'N', 'Y', 'Заявление на приватизацию квартиры № 11 аварийного дома'),
  (4525, 4525, 4525, null, 0, 1, 131, null, null, null, null, null, null, null, null, null, null, null, 1, 'N', 'N', 'Y', 'Заявление на приватизацию квартиры № 4'),
  (4526, 4526, 4526, null, 0, 1, 131, null, null, null, null, null, null, null, null, null, null, null, 1, 'N', 'N', 'Y', 'Заявление на приватизацию служебной квартиры № 3');

insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (4521, 4521, 4521, 119, 'Y', '2016-04-12', null, false),
  (4522, 4522, 4522, 112, 'Y', null, null, false),
  (4523, 4523, 4523, 113, 'Y', null, null, false),
  (4524, 4524, 4524, 118, 'Y', null, null, false),
  (4525, 4525, 4525, 115, 'Y', null, null, false),
  (4526, 4526, 4526, 114, 'Y', null, null, false);

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (4521, 4521, 4521, 315, 1, '2016-04-12', null, 'N', 'N', 1, 1),
  (4522, 4522, 4522, 315, 1, null, null, 'N', 'N', 1, 1),
  (4523, 4523, 4523, 316, 1, null, null, 'N', 'N', 1, 1),
  (4524, 4524, 4524, 310, 1, null, null, 'N', 'N', 1, 1),
  (4525, 4525, 4525, 311, 1, null, null, 'N', 'N', 1, 1),
  (4526, 4526, 4526, 317, 1, null, null, 'N', 'N', 1, 1);
