-- Demo rows: areas, costs, codes and other details of the demo objects.

INSERT INTO Parts (ID, Key_ID, SpPartsName_ID) VALUES
  (140, 121, 1),
  (141, 121, 2);

INSERT INTO Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat, ArObj_ID) VALUES
  (1, 110, 1, 612.4, timestamp '2010-03-01', NULL, NULL),
  (2, 111, 1, 1480.0, timestamp '2010-03-01', NULL, NULL),
  (3, 112, 1, 31.2, timestamp '2010-03-01', NULL, NULL),
  (4, 113, 1, 44.5, timestamp '2010-03-01', NULL, NULL),
  (5, 114, 1, 58.1, timestamp '2010-03-01', NULL, NULL),
  (6, 115, 1, 30.9, timestamp '2010-03-01', NULL, NULL),
  (7, 116, 1, 44.0, timestamp '2010-03-01', NULL, NULL),
  (8, 117, 1, 61.3, timestamp '2010-03-01', NULL, NULL),
  (9, 118, 1, 36.7, timestamp '2010-03-01', NULL, NULL),
  (10, 119, 1, 52.0, timestamp '2010-03-01', NULL, NULL),
  (11, 120, 1, 71.4, timestamp '2010-03-01', NULL, NULL),
  (12, 121, 1, 124.6, timestamp '2010-03-01', NULL, NULL),
  (13, 122, 1, 86.0, timestamp '2010-03-01', NULL, NULL),
  (14, 123, 1, 2210.5, timestamp '2010-03-01', NULL, NULL),
  (15, 124, 1, 98.3, timestamp '2010-03-01', NULL, NULL),
  (16, 125, 1, 64.2, timestamp '2010-03-01', NULL, NULL),
  (17, 126, 1, 210.0, timestamp '2010-03-01', NULL, NULL),
  (18, 127, 1, 156.4, timestamp '2010-03-01', NULL, NULL),
  (19, 128, 1, 318.0, timestamp '2010-03-01', NULL, NULL),
  (20, 129, 1, 40.0, timestamp '2010-03-01', NULL, NULL),
  (21, 130, 1, 72.8, timestamp '2010-03-01', NULL, NULL),
  (22, 140, 3, 80.6, timestamp '2010-03-01', NULL, NULL),
  (23, 141, 3, 44.0, timestamp '2010-03-01', NULL, NULL);

INSERT INTO LKoef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat, ArObj_ID) VALUES
  (101, 200, 1, 1850, timestamp '2011-05-20', NULL, NULL),
  (102, 201, 1, 4200, timestamp '2011-05-20', NULL, NULL),
  (103, 202, 1, 640, timestamp '2011-05-20', NULL, NULL),
  (104, 203, 1, 980, timestamp '2011-05-20', NULL, NULL),
  (105, 204, 1, 2300, timestamp '2011-05-20', NULL, NULL),
  (106, 205, 1, 1275, timestamp '2011-05-20', NULL, NULL),
  (107, 206, 1, 3110, timestamp '2011-05-20', NULL, NULL),
  (108, 207, 1, 560, timestamp '2011-05-20', NULL, NULL),
  (109, 208, 1, 1420, timestamp '2011-05-20', NULL, NULL),
  (110, 209, 1, 760, timestamp '2011-05-20', NULL, NULL),
  (111, 210, 1, 5030, timestamp '2011-05-20', NULL, NULL),
  (112, 211, 1, 890, timestamp '2011-05-20', NULL, NULL);

INSERT INTO PartsNazn (ID, Parts_ID, SpNazn_ID, Val, BegDat) VALUES
  (1, 140, 1, 1.0, timestamp '2010-03-01'),
  (2, 141, 2, 1.2, timestamp '2010-03-01');

INSERT INTO Cost (ID, Key_ID, SpCost_ID, ForCost_ID, Summa, Dat_In, Docs_ID) VALUES
  (1, 110, 1, 1, 8450000.0, timestamp '2010-03-10', 2),
  (2, 110, 2, 2, 5239000.0, timestamp '2023-01-01', NULL),
  (3, 111, 1, 1, 21300000.0, timestamp '2010-03-10', 4),
  (4, 111, 2, 2, 13206000.0, timestamp '2023-01-01', NULL),
  (5, 112, 1, 1, 960000, timestamp '2010-03-10', 6),
  (6, 112, 2, 2, 595200.0, timestamp '2023-01-01', NULL),
  (7, 113, 1, 1, 1310000, timestamp '2010-03-10', 8),
  (8, 113, 2, 2, 812200.0, timestamp '2023-01-01', NULL),
  (9, 114, 1, 1, 1720000, timestamp '2010-03-10', 10),
  (10, 114, 2, 2, 1066400.0, timestamp '2023-01-01', NULL),
  (11, 115, 1, 1, 950000, timestamp '2010-03-10', 12),
  (12, 115, 2, 2, 589000.0, timestamp '2023-01-01', NULL),
  (13, 116, 1, 1, 1300000, timestamp '2010-03-10', 14),
  (14, 116, 2, 2, 806000.0, timestamp '2023-01-01', NULL),
  (15, 117, 1, 1, 1810000, timestamp '2010-03-10', 16),
  (16, 117, 2, 2, 1122200.0, timestamp '2023-01-01', NULL),
  (17, 118, 1, 1, 1150000, timestamp '2010-03-10', 18),
  (18, 118, 2, 2, 713000.0, timestamp '2023-01-01', NULL),
  (19, 119, 1, 1, 1590000, timestamp '2010-03-10', 20),
  (20, 119, 2, 2, 985800.0, timestamp '2023-01-01', NULL),
  (21, 120, 1, 1, 2230000, timestamp '2010-03-10', 22),
  (22, 120, 2, 2, 1382600.0, timestamp '2023-01-01', NULL),
  (23, 121, 1, 1, 3120000, timestamp '2010-03-10', 24),
  (24, 121, 2, 2, 1934400.0, timestamp '2023-01-01', NULL),
  (25, 122, 1, 1, 1540000, timestamp '2010-03-10', 26),
  (26, 122, 2, 2, 954800.0, timestamp '2023-01-01', NULL),
  (27, 123, 1, 1, 48700000, timestamp '2010-03-10', 28),
  (28, 123, 2, 2, 30194000.0, timestamp '2023-01-01', NULL),
  (29, 124, 1, 1, 760000, timestamp '2010-03-10', 30),
  (30, 124, 2, 2, 471200.0, timestamp '2023-01-01', NULL),
  (31, 125, 1, 1, 1980000, timestamp '2010-03-10', 32),
  (32, 125, 2, 2, 1227600.0, timestamp '2023-01-01', NULL),
  (33, 126, 1, 1, 2750000, timestamp '2010-03-10', 34),
  (34, 126, 2, 2, 1705000.0, timestamp '2023-01-01', NULL),
  (35, 127, 1, 1, 4100000, timestamp '2010-03-10', 36),
  (36, 127, 2, 2, 2542000.0, timestamp '2023-01-01', NULL),
  (37, 128, 1, 1, 1200000, timestamp '2010-03-10', 39),
  (38, 128, 2, 2, 744000.0, timestamp '2023-01-01', NULL),
  (39, 129, 1, 1, 1000000, timestamp '2010-03-10', 41),
  (40, 129, 2, 2, 620000.0, timestamp '2023-01-01', NULL),
  (41, 130, 1, 1, 890000, timestamp '2010-03-10', 43),
  (42, 130, 2, 2, 551800.0, timestamp '2023-01-01', NULL);

INSERT INTO Code (ID, Key_ID, SpCode_ID, Val, BegDat) VALUES
  (1, 300, 1, '1610100003006', timestamp '2005-01-01'),
  (2, 300, 3, '610101001', timestamp '2005-01-01'),
  (3, 301, 1, '1610200003016', timestamp '2005-01-01'),
  (4, 301, 3, '610201002', timestamp '2005-01-01'),
  (5, 302, 1, '1610300003026', timestamp '2005-01-01'),
  (6, 302, 3, '610301003', timestamp '2005-01-01'),
  (7, 303, 1, '1610400003036', timestamp '2005-01-01'),
  (8, 303, 3, '610401004', timestamp '2005-01-01'),
  (9, 304, 1, '1610500003046', timestamp '2005-01-01'),
  (10, 304, 3, '610501005', timestamp '2005-01-01'),
  (11, 305, 1, '1610600003056', timestamp '2005-01-01'),
  (12, 305, 3, '610601006', timestamp '2005-01-01'),
  (13, 306, 1, '1610700003066', timestamp '2005-01-01'),
  (14, 306, 3, '610701007', timestamp '2005-01-01'),
  (15, 307, 2, '330761000123450', timestamp '2012-01-01'),
  (16, 308, 2, '330861000123464', timestamp '2012-01-01');

INSERT INTO KatZem (ID, Key_ID, SpKatZem_ID, Docs_ID, BegDat) VALUES
  (1, 200, 1, 44, timestamp '2011-05-20'),
  (2, 201, 1, 46, timestamp '2011-05-20'),
  (3, 202, 1, 48, timestamp '2011-05-20'),
  (4, 203, 1, 50, timestamp '2011-05-20'),
  (5, 204, 1, 52, timestamp '2011-05-20'),
  (6, 205, 1, 54, timestamp '2011-05-20'),
  (7, 206, 1, 56, timestamp '2011-05-20'),
  (8, 207, 1, 58, timestamp '2011-05-20'),
  (9, 208, 1, 60, timestamp '2011-05-20'),
  (10, 209, 1, 62, timestamp '2011-05-20'),
  (11, 210, 1, 64, timestamp '2011-05-20'),
  (12, 211, 1, 66, timestamp '2011-05-20');

INSERT INTO ObjLand (ID, Key_ID, Land_ID) VALUES
  (1, 110, 200),
  (2, 111, 204),
  (3, 123, 201),
  (4, 124, 202);

INSERT INTO Pasp (ID, Key_ID, SpPaspType_ID, PaspSer, PaspNum, PaspDat, PaspOrg, PaspOrgCode, BegDat) VALUES
  (1, 307, 1, '60 10', '500407', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012', timestamp '2012-03-15'),
  (2, 308, 1, '60 11', '500408', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012', timestamp '2012-03-15'),
  (3, 309, 1, '60 12', '500409', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012', timestamp '2012-03-15'),
  (4, 310, 1, '60 13', '500410', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012', timestamp '2012-03-15'),
  (5, 311, 1, '60 14', '500411', timestamp '2012-03-15', 'Отделом УФМС по Северскому району', '610-012', timestamp '2012-03-15');

INSERT INTO Memorial (ID, Key_ID, SpMemorialKat_ID, RegNum, Name, BegDat) VALUES
  (1, 123, 1, '611710800230006', 'Здание мужской гимназии, 1936 г.', timestamp '2012-09-01');

INSERT INTO Checks (ID, Key_ID, SpCheckName_ID, ChangeUser_ID, ChangeDat) VALUES
  (1, 110, 1, 1, timestamp '2022-03-01'),
  (2, 111, 1, 1, timestamp '2022-03-01');

INSERT INTO Dates (ID, Key_ID, SpDateName_ID, Dat, Prim) VALUES
  (1, 123, 1, timestamp '2019-08-15', 'Последний капитальный ремонт кровли'),
  (900590, 101, 1, timestamp '1974-12-27', 'Ввод здания в эксплуатацию');

INSERT INTO Pict (ID, Key_ID, Pict, PictDesc, PictDat, FileName, FileExt, IsPublic) VALUES
  (1, 123, '\x89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154789c6360000002000100e221bc330000000049454e44ae426082'::bytea, 'Фасад здания школы', timestamp '2021-05-12', 'Фасад', '.png', 'Y');


-- Flags and characteristics of the premises 121 and its part 140, and an encumbrance of lease contract 1.
INSERT INTO Checks (ID, Key_ID, SpCheckName_ID, Prim, ChangeUser_ID, ChangeDat) VALUES
  (900001, 121, 900003, 'Вход со двора', 1, timestamp '2023-04-10');
INSERT INTO PartsDesc (ID, Parts_ID, SpPartsHar_ID, PartsType) VALUES
  (900001, 121, 4, 21),
  (900002, 121, 6, 22),
  (900003, 140, 1, 20);
INSERT INTO Servitude (ID, Key_ID, Arenda_ID, SpServitudeReason_ID, SubjName, S, Descript, BegDat) VALUES
  (900001, 1, 1, 2, 'МУП "Теплосеть"', 12.5, 'Охранная зона теплотрассы вдоль фасада', timestamp '2022-03-01');
INSERT INTO PartsNazn (ID, Parts_ID, SpNazn_ID, Val, BegDat) VALUES
  (900001, 121, 1, 1.2, timestamp '2021-01-01');

-- The warehouse 126 (leased by 130/2021-007) keeps its floor, purpose, wall material and a room of its own with
-- its area and purpose, which the contract object takes over by "Импорт из карточки объекта".
INSERT INTO Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat, ArObj_ID) VALUES
  (900126, 126, 10, 1, timestamp '2010-03-01', NULL, NULL);
INSERT INTO PartsNazn (ID, Parts_ID, SpNazn_ID, Val, BegDat) VALUES
  (900126, 126, 3, 0.8, timestamp '2010-03-01');
INSERT INTO PartsDesc (ID, Parts_ID, SpPartsHar_ID, PartsType) VALUES
  (900126, 126, 6, 22);
INSERT INTO Parts (ID, Key_ID, SpPartsName_ID) VALUES
  (900126, 126, 1);
INSERT INTO Koef (ID, Key_ID, SpKoef_ID, Val, BegDat, EndDat, ArObj_ID) VALUES
  (900127, 900126, 3, 48.5, timestamp '2010-03-01', NULL, NULL);
INSERT INTO PartsNazn (ID, Parts_ID, SpNazn_ID, Val, BegDat) VALUES
  (900127, 900126, 1, 1.2, timestamp '2010-03-01');
