-- The tax potential beside the contracts: a property tax-potential record of the shop premises standing on
-- plot 200 (the land lease 157/2020-012 lists it) and a land record of the office tenant (the property
-- lease 130/2022-001 lists it), with the register item the contract cards' tax-potential page lists from.
INSERT INTO cfg.SpMenu (ID, cfgSpMenuGroup_ID, Main_ID, Parent_ID, OrderBy, IsFolder, MenuName, CaptionSpisFrm, WorkName) VALUES
 (13960, 1, 12, 12, 20, false, 'Налоговый потенциал по объектам', 'Налоговый потенциал объекта имущества', 'rNPForm');
INSERT INTO cfg.SpMenuReestr (ID, cfgSpMenu_ID, cfgSpType_ID, OrderByForAdd) VALUES
 (13960, 13960, 154, 1);

insert into Arenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpArDogType_ID, SpArType_ID, SpArForm_ID,
                    DogNum, DogDat, BegDat, SpBase_ID, IsDolg, IsClosed, NoPenja, Prim) values
  (13961, 13961, 13961, null, 0, 2, 154, 1, null, 'НП-2025-013', '2025-02-03', '2025-02-03', 1, 'N', 'N', 'N',
   'Налоговый потенциал помещения магазина на участке 200');

insert into LArenda (ID, Main_ID, Group_ID, Parent_ID, IsDopSogl, SpState_ID, SpLArDogType_ID, SpLArType_ID,
                     DogNum, DogDat, BegDat, SpBase_ID, IsDolg, IsClosed, NoPenja, AutoProlong, Prim) values
  (13960, 13960, 13960, null, 0, 2, 155, 1, 'НП-2025-014', '2025-02-10', '2025-02-10', 1, 'N', 'N', 'N', 'N',
   'Налоговый потенциал участка под офисом арендатора');

insert into ArObj (ID, Key_ID, Arenda_ID, Obj_ID, IsOsn, BegDat, EndDat, FromTo) values
  (13960, 13960, 13960, 204, 'Y', '2025-02-10', null, false),
  (13961, 13961, 13961, 110, 'Y', '2025-02-03', null, false);

insert into ArSubj (ID, Key_ID, Arenda_ID, Subj_ID, SpSubjType_ID, BegDat, EndDat, IsTestator, IsAssignDatAsEndDat, Dolja_Up, Dolja_Down) values
  (13960, 13960, 13960, 300, 1, '2025-02-10', null, 'N', 'N', 1, 1),
  (13961, 13961, 13961, 314, 1, '2025-02-03', null, 'N', 'N', 1, 1);
