-- Movable property numbered in a category of its own: a number drawn for a vehicle is temporary ("В") until
-- the registration papers come in, then permanent ("П"). The school's bus already has its permanent number,
-- the minibus bought this year has none yet.
INSERT INTO SpReestrCategoryNum (ID, Name, FullName, NCounter) VALUES
 (11000, 'Движимое имущество', 'Счетчик реестровых номеров движимого имущества', 1);
INSERT INTO SpReestrCategory (ID, Name, FullName, Litera, NTemplate, SpReestrCategoryNum_ID) VALUES
 (11000, 'Движимое имущество', 'Движимое имущество (транспортные средства)', 'Д', '[#][КЛит]-[Н(5)]', 11000);
UPDATE SpReestr SET SpReestrCategory_ID = 11000 WHERE ID = 8;

INSERT INTO Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, BegDat, SpCreateReason_ID, Memorial, IsNoReg) VALUES
  (11000, 11000, '011000', 'Автобус ПАЗ-32053 для подвоза учащихся, 2019 г. в.', 'Автобус', 2, 8, 1, timestamp '2019-09-01', 1, 'N', 'N'),
  (11001, 11001, '011001', 'Микроавтобус ГАЗель NEXT пассажирский, 2026 г. в.', 'Микроавтобус', 2, 8, 1, timestamp '2026-02-16', 1, 'N', 'N');
INSERT INTO NReestr (ID, Key_ID, NReestr, DReestr, BegDat, EndDat, SimpleNumber, SpReestrCategoryNum_ID) VALUES
  (11000, 11000, 'ПД-00001', timestamp '2019-09-10', timestamp '2019-09-10', NULL, 1, 11000);
INSERT INTO Owners (ID, Key_ID, SpOwner_ID, SpOwnerType_ID, BegDat, EndDat, SpHozVed_ID, SpVidSob_ID, InvNum) VALUES
  (11000, 11000, 303, 1, timestamp '2019-09-01', NULL, 1, 1, 'ИН-11000'),
  (11001, 11001, 303, 1, timestamp '2026-02-16', NULL, 1, 1, 'ИН-11001');
INSERT INTO Cost (ID, Key_ID, SpCost_ID, Summa, Dat_In) VALUES
  (11000, 11000, 1, 2350000.00, timestamp '2019-09-01'),
  (11001, 11001, 1, 3180000.00, timestamp '2026-02-16');
-- the minibus came with the administration's order putting it on the school's balance
INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel) VALUES
  (11000, 11001, '11001-р', timestamp '2026-02-16', 1, 2, 1, 1, 'Распоряжение о включении в реестр микроавтобуса', 'N');
