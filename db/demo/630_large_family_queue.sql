-- Three families in queue kind 1 (SpState_ID 2 waiting); the first is being offered a plot (SpCMCStage_ID 1).

insert into CitizensManyChildren (ID, UrFiz_ID, SpCMCKind_ID, Number, FirstNumber, SpState_ID, DatIn, SpCMCReasonIn_ID, DocCollectionDat, FamilyComposition, Prim) values
  (1, 309, 190, 1, 1, 2, '2019-03-11', 1, '2019-03-01', 5, null),
  (2, 310, 190, 2, 2, 2, '2020-07-02', 1, '2020-06-25', 6, null),
  (3, 311, 190, 3, 3, 2, '2022-11-15', 1, '2022-11-10', 5, 'Документы представлены не полностью');
insert into CMCApplicant (ID, Key_ID, UrFiz_ID, IsOsn, BegDat) values
  (1, 1, 309, 'Y', '2019-03-11'), (2, 2, 310, 'Y', '2020-07-02'), (3, 3, 311, 'Y', '2022-11-15');
insert into CMCStage (ID, Key_ID, SpCMCStage_ID, Obj_ID, BegDat, Descript) values
  (1, 1, 1, 204, '2024-03-01', 'Предложен участок');

-- Family members of the applicants, the bar codes of the queue cards and one renumbering of the queue.
insert into Family (ID, Key_ID, UrFiz_ID, SpFamily_ID, SpPol_ID, DatR, Fm, Im, Ot) values
  (1, 309, null, 2, 2, '1965-03-02', 'Брагина', 'Ольга', 'Петровна'),
  (2, 309, null, 3, 1, '2009-08-14', 'Брагин', 'Илья', 'Кириллович'),
  (3, 309, null, 4, 2, '2012-02-27', 'Брагина', 'Софья', 'Кирилловна'),
  (4, 309, null, 3, 1, '2016-11-05', 'Брагин', 'Артём', 'Кириллович'),
  (5, 310, null, 4, 2, '2014-05-19', 'Ракитина', 'Алиса', 'Андреевна'),
  (6, 310, null, 3, 1, '2017-09-01', 'Ракитин', 'Матвей', 'Андреевич'),
  (7, 310, null, 3, 1, '2020-12-12', 'Ракитин', 'Лев', 'Андреевич');
insert into BarCode (ID, Owner_ID, BarCode) values (1, 1, '0190000000011'), (2, 2, '0190000000028'), (3, 3, '0190000000035');
insert into CMCReNumbering (ID, Dat, User_ID, Key_ID, ReasonText, ReasonPrim) values
  (1, '2024-02-01 12:00', 1, 0, 'Ежегодная перерегистрация очереди', null);
insert into CMCReNumProtocol (ID, CMCReNumbering_ID, Key_ID, OldNum, NewNum) values (1, 1, 1, 1, 1), (2, 1, 2, 2, 2), (3, 1, 3, 3, 3);

-- The applications of the three families and one letter of the correspondence; the queue hands out land plots.
insert into Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) values
  (965001, 1, 'З-0118', '2019-02-26', 7, 6, 1, 1, 'Заявление о бесплатном предоставлении земельного участка многодетной семье', 'N', 1, '2019-02-26', 1, '2019-02-26'),
  (965002, 2, 'З-0431', '2020-06-22', 7, 6, 1, 1, 'Заявление о бесплатном предоставлении земельного участка многодетной семье', 'N', 1, '2020-06-22', 1, '2020-06-22'),
  (965003, 3, 'З-1207', '2022-11-08', 7, 6, 1, 1, 'Заявление о бесплатном предоставлении земельного участка многодетной семье', 'N', 1, '2022-11-08', 1, '2022-11-08'),
  (965004, 1, '02-14/356', '2024-03-04', 10, NULL, 2, 1, 'Уведомление о предложенном земельном участке', 'N', 1, '2024-03-04', 1, '2024-03-04');
-- they belong to the queue cards, not to the objects or claims with the same numbers
update Docs set KeyKind = 12 where ID between 965001 and 965004;
update SpCMCKind set ObjSpReestr_ID = 20 where ID = 190;
-- the queue gives its applicants a personal code (the bar codes above)
update SpCMCKind set UseBarCode = 'Y' where ID = 190;
