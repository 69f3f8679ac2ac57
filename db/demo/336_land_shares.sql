-- Demo rows: shares in land plots. Two shares of the plot under the apartment house (ID 200) and one of
-- another plot (ID 204), in the register of shares in land plots, with their fractions, so that the
-- plot card's list of shares and the register of shares show rows. The register-tree items of the
-- shares of land plots and of all shares are in the configuration (130_configuration.sql). A share
-- names its plot's cadastral number in Kadastr only: with a number of its own it would be another
-- object registered under the plot's number.

INSERT INTO Land (ID, Main_ID, NKar, SpState_ID, SpReestr_ID, SpBase_ID, BegDat, SpCreateReason_ID, Obj_ID, SpKvartal_ID, KNum, NormalKNum, Kadastr, Descript, JilStroy, IsNoReg) VALUES
  (260, 260, 'ДЗ-260', 21, 15, 1, timestamp '2015-03-02', 1, 200, 1, NULL, NULL, '61:44:0000001:12', 'Доля в праве на участок под многоквартирным домом (кв. 3)', 'Y', 'N'),
  (261, 261, 'ДЗ-261', 21, 15, 1, timestamp '2016-07-15', 1, 200, 1, NULL, NULL, '61:44:0000001:12', 'Доля в праве на участок под многоквартирным домом (кв. 7)', 'Y', 'N'),
  (262, 262, 'ДЗ-262', 2, 15, 1, timestamp '2018-11-20', 1, 204, 2, NULL, NULL, '61:44:0000002:16', 'Доля в праве на участок под многоквартирным домом (кв. 12)', 'Y', 'N');

INSERT INTO ObjDolja (ID, Key_ID, Dolja_Up, Dolja_Down, BegDat) VALUES
  (1, 260, 52, 1000, timestamp '2015-03-02'),
  (2, 261, 61, 1000, timestamp '2016-07-15'),
  (3, 262, 1, 24, timestamp '2018-11-20');

-- a share lies where its plot lies
INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpArea_ID, SpGorod_ID, SpNP_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom, Litera, Korpus, Kv, Room, AdrOther) VALUES
  (330, 260, 0, NULL, 1, NULL, 1, 1, 344010, '100', NULL, NULL, NULL, NULL, NULL),
  (331, 261, 0, NULL, 1, NULL, 1, 1, 344010, '100', NULL, NULL, NULL, NULL, NULL),
  (332, 262, 0, NULL, 1, NULL, 1, 5, 344050, '104', NULL, NULL, NULL, NULL, NULL);
