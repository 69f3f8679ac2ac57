-- Demo rows: a residential house whose flats are its sub-objects (their main object is the house) and a
-- room of one flat under it, so a card shows the house's whole tree. The flats' ids do not follow their
-- numbers.

INSERT INTO Appart (ID, Main_ID, Parent_ID, Obj_ID, MainObj_ID, Build_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, SpPomType_ID, Build_Year, BegDat, Appartment, SpCreateReason_ID, Memorial, IsNoReg, Kadastr) VALUES
  (160, 160, NULL, NULL, NULL, NULL, '000160', 'Многоквартирный жилой дом, 3 этажа', 'Жилой дом', 2, 61, 1, NULL, 1952, timestamp '2011-06-01', NULL, 1, 'N', 'N', '61:44:0000009:160'),
  (161, 160, 160, 160, 160, NULL, '000161', 'Жилое помещение (квартира) № 3', 'Квартира № 3', 2, 1, 1, 1, 1952, timestamp '2011-06-01', '3', 1, 'N', 'N', '61:44:0000009:161'),
  (162, 160, 160, 160, 160, NULL, '000162', 'Жилое помещение (квартира) № 1', 'Квартира № 1', 2, 1, 1, 1, 1952, timestamp '2011-06-01', '1', 1, 'N', 'N', '61:44:0000009:162'),
  (163, 160, 160, 160, 160, NULL, '000163', 'Жилое помещение (квартира) № 4', 'Квартира № 4', 2, 1, 1, 1, 1952, timestamp '2011-06-01', '4', 1, 'N', 'N', '61:44:0000009:163'),
  (164, 160, 160, 160, 160, NULL, '000164', 'Жилое помещение (квартира) № 2', 'Квартира № 2', 2, 1, 1, 1, 1952, timestamp '2011-06-01', '2', 1, 'N', 'N', '61:44:0000009:164'),
  (165, 160, 162, 162, 160, NULL, '000165', 'Жилая комната в квартире № 1', 'Комната', 2, 21, 1, 1, 1952, timestamp '2011-06-01', '1', 1, 'N', 'N', NULL);

INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpArea_ID, SpGorod_ID, SpNP_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom, Litera, Korpus, Kv, Room, AdrOther) VALUES
  (160, 160, 0, NULL, 1, NULL, 1, 3, 344030, '27', NULL, NULL, NULL, NULL, NULL),
  (161, 161, 0, NULL, 1, NULL, 1, 3, 344030, '27', NULL, NULL, '3', NULL, NULL),
  (162, 162, 0, NULL, 1, NULL, 1, 3, 344030, '27', NULL, NULL, '1', NULL, NULL),
  (163, 163, 0, NULL, 1, NULL, 1, 3, 344030, '27', NULL, NULL, '4', NULL, NULL),
  (164, 164, 0, NULL, 1, NULL, 1, 3, 344030, '27', NULL, NULL, '2', NULL, NULL),
  (165, 165, 0, NULL, 1, NULL, 1, 3, 344030, '27', NULL, NULL, '1', '1', NULL);
