-- An emergency residential house to be cleared: its flats and rooms with their owners and tenants, the
-- cost of a square metre of housing and the fund's percent, so that the house card's resettlement page
-- has groups to show. Flat 2's two rooms are held by two owners whose shares (1/2 and 2/3) add up to
-- more than the whole, as a clerk finds them in old records.
INSERT INTO SpKoef (ID, Name, FullName, WorkName, Ur, CanModify) VALUES
 (9301, 'Стоимость кв. м жилья', 'Стоимость одного квадратного метра жилья, руб.', 'OneSMHCost', 2, 'N'),
 (9302, 'Процент фонда', 'Доля фонда содействия реформированию ЖКХ, %', 'RB_PercentOfCost', 2, 'N');

INSERT INTO UrFiz (ID, Main_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, Name, FullName, INN, BegDat, IsSMBusiness, SurName, FirstName, Patronymic, DatR) VALUES
  (9350, 9350, 'С-9350', 2, 17, 1, 'Гусев П. А.', 'Гусев Павел Андреевич', '612345935011', timestamp '2010-01-01', 'N', 'Гусев', 'Павел', 'Андреевич', timestamp '1961-05-14'),
  (9351, 9351, 'С-9351', 2, 17, 1, 'Зуева Н. В.', 'Зуева Нина Викторовна', '612345935122', timestamp '2010-01-01', 'N', 'Зуева', 'Нина', 'Викторовна', timestamp '1958-11-02'),
  (9352, 9352, 'С-9352', 2, 17, 1, 'Зуев О. И.', 'Зуев Олег Игоревич', '612345935233', timestamp '2010-01-01', 'N', 'Зуев', 'Олег', 'Игоревич', timestamp '1984-03-27'),
  (9353, 9353, 'С-9353', 2, 17, 1, 'Комарова Т. С.', 'Комарова Татьяна Сергеевна', '612345935344', timestamp '2010-01-01', 'N', 'Комарова', 'Татьяна', 'Сергеевна', timestamp '1990-08-19');

INSERT INTO Appart (ID, Main_ID, Parent_ID, Obj_ID, MainObj_ID, Build_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, SpPomType_ID, Build_Year, BegDat, Appartment, SpCreateReason_ID, Memorial, IsNoReg) VALUES
  (709300, 709300, NULL, NULL, 709300, NULL, '709300', 'Аварийный жилой дом, 2 этажа, под расселение', 'Жилой дом (аварийный)', 2, 61, 1, NULL, 1936, timestamp '2010-03-01', NULL, 1, 'N', 'N'),
  (709310, 709300, 709300, 709300, 709300, NULL, '709310', 'Жилое помещение (квартира) № 1', 'Квартира № 1', 1, 1, 1, 1, 1936, timestamp '2010-03-01', '1', 1, 'N', 'N'),
  (709311, 709300, 709300, 709300, 709300, NULL, '709311', 'Жилое помещение (квартира) № 2', 'Квартира № 2', 1, 1, 1, 1, 1936, timestamp '2010-03-01', '2', 1, 'N', 'N'),
  (709312, 709300, 709311, 709300, 709300, NULL, '709312', 'Комната № 1 квартиры № 2', 'Комната № 1', 1, 1, 1, 1, 1936, timestamp '2010-03-01', '2', 1, 'N', 'N'),
  (709313, 709300, 709311, 709300, 709300, NULL, '709313', 'Комната № 2 квартиры № 2', 'Комната № 2', 1, 1, 1, 1, 1936, timestamp '2010-03-01', '2', 1, 'N', 'N'),
  (709314, 709300, 709300, 709300, 709300, NULL, '709314', 'Жилое помещение (квартира) № 3, социальный наём', 'Квартира № 3', 2, 1, 1, 1, 1936, timestamp '2010-03-01', '3', 1, 'N', 'N');

INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom, Kv, Room) VALUES
  (9360, 709300, 0, 1, 1, 1, 344010, '27', NULL, NULL),
  (9361, 709310, 0, 1, 1, 1, 344010, '27', '1', NULL),
  (9362, 709311, 0, 1, 1, 1, 344010, '27', '2', NULL),
  (9363, 709312, 0, 1, 1, 1, 344010, '27', '2', '1'),
  (9364, 709313, 0, 1, 1, 1, 344010, '27', '2', '2'),
  (9365, 709314, 0, 1, 1, 1, 344010, '27', '3', NULL);

INSERT INTO Koef (ID, Key_ID, SpKoef_ID, Val, BegDat) VALUES
  (9330, 709300, 9301, 50000, timestamp '2024-01-01'), (9331, 709300, 9302, 10, timestamp '2024-01-01'),
  (9332, 709300, 1, 184.6, timestamp '2010-03-01'),
  (9333, 709310, 1, 30, timestamp '2010-03-01'), (9334, 709310, 7, 18, timestamp '2010-03-01'),
  (9335, 709312, 1, 20, timestamp '2010-03-01'), (9336, 709313, 1, 25, timestamp '2010-03-01'),
  (9337, 709314, 1, 60, timestamp '2010-03-01'), (9338, 709314, 7, 41.5, timestamp '2010-03-01');

INSERT INTO Code (ID, Key_ID, SpCode_ID, Val) VALUES (9340, 709310, 8, '1'), (9341, 709314, 8, '2');

INSERT INTO Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, Dolja_Up, Dolja_Down) VALUES
  (9320, 709310, 9350, 3, timestamp '2005-06-01', 1, 1),
  (9321, 709312, 9351, 3, timestamp '2008-02-11', 1, 2), (9322, 709313, 9351, 3, timestamp '2008-02-11', 1, 2),
  (9323, 709312, 9352, 3, timestamp '2008-02-11', 2, 3), (9324, 709313, 9352, 3, timestamp '2008-02-11', 2, 3),
  (9325, 709314, 9353, 5, timestamp '2012-09-01', NULL, NULL);
