-- Three families in queue kind 1 (SpState_ID 2 waiting); the first is being offered a plot (SpCMCStage_ID 1).

insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, Number, FirstNumber, SpState_ID, DatIn, SpCMCReasonIn_ID, DocCollectionDat, FamilyComposition, Prim) values
  (1, 309, 190, 1, 1, 2, '2019-03-11', 1, '2019-03-01', 5, null),
  (2, 310, 190, 2, 2, 2, '2020-07-02', 1, '2020-06-25', 6, null),
  (3, 311, 190, 3, 3, 2, '2022-11-15', 1, '2022-11-10', 5, 'Документы представлены не полностью');
insert into CMCApplicant (ID, Key_ID, UrFiz_ID, IsOsn, BegDat) values
  (1, 1, 309, 'Y', '2019-03-11'), (2, 2, 310, 'Y', '2020-07-02'), (3, 3, 311, 'Y', '2022-11-15');
insert into CMCStage (ID, Key_ID, SpCMCStage_ID, Obj_ID, BegDat, Descript) values
  (1, 1, 1, 204, '2024-03-01', 'Предложен участок');
