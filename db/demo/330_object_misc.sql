-- Demo rows: a housing transfer.

INSERT INTO TransferGNG (ID, TransferType, SpTransferGNGState_ID, NGObj_ID, UrFiz_ID, UrFizName, NGNum, Prim) VALUES
  (1, 1, 1, 130, 307, 'ИП Лаврова А. Н.', 'П-1/2023', 'Перевод жилого помещения в нежилое под магазин');
INSERT INTO TransferGNG (ID, TransferType, SpTransferGNGState_ID, NGObj_ID, UrFiz_ID, UrFizName, Descript, AdmUsers_ID, Prim) VALUES
  (2, 2, 2, 115, NULL, NULL, 'Жилое помещение', 3, 'Возврат помещения в жилой фонд');

INSERT INTO ObjTransferGNG (ID, Key_ID, Obj_ID, IsOsn) VALUES
  (1, 1, 130, 'Y'), (2, 2, 115, 'Y');


-- A block of shares of a joint-stock company with its governance: registrar and auditors, the board
-- of directors and the audit commission with their members, and the meetings.
INSERT INTO Appart (ID, Main_ID, NKar, FullName, Name, SpState_ID, SpReestr_ID, SpBase_ID, BegDat, SpCreateReason_ID, IsNoReg) VALUES
  (131, 131, '000131', 'Акции АО «Заречноводские тепловые сети», 51 %', 'Пакет акций', 2, 12, 1, timestamp '2012-07-01', 1, 'N');
INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpGorod_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom) VALUES
  (51, 131, 0, 1, 1, 1, 344010, '3');
INSERT INTO AppartADP (ID, Emitent_ID, RegistName, RegistAdr, RegistTel, RevisorName, RevisorTel, AuditorName, AuditorTel, GenDirName, GenDirTel) VALUES
  (131, 313, 'АО «Регистратор Юг»', 'г. Заречноводск, ул. Советская, д. 3', '+7 (863) 210-44-01', 'Кудрявцева Н. В.', '+7 (863) 210-44-07',
   'ООО «Аудит-Консалт»', '+7 (863) 233-10-20', 'Осипов Д. А.', '+7 (863) 210-44-00');
INSERT INTO DirCouncil (ID, Key_ID, Name, BegDat, EndDat) VALUES (1, 131, 'Совет директоров 2024-2025', timestamp '2024-06-20', NULL);
INSERT INTO DirectorsCouncil (ID, Key_ID, DirCouncil_ID, FIO, Post, BegDat) VALUES
  (1, 131, 1, 'Ершова М. К.', 'Председатель совета директоров', timestamp '2024-06-20'),
  (2, 131, 1, 'Гаврилов С. Н.', 'Член совета директоров', timestamp '2024-06-20'),
  (3, 131, 1, 'Лепехин А. И.', 'Член совета директоров', timestamp '2024-06-20');
INSERT INTO RevCom (ID, Key_ID, Name, BegDat) VALUES (1, 131, 'Ревизионная комиссия 2024-2025', timestamp '2024-06-20');
INSERT INTO RevisionCom (ID, Key_ID, RevCom_ID, FIO, Post, BegDat) VALUES
  (1, 131, 1, 'Кудрявцева Н. В.', 'Председатель ревизионной комиссии', timestamp '2024-06-20'),
  (2, 131, 1, 'Субботин П. Р.', 'Член ревизионной комиссии', timestamp '2024-06-20');
INSERT INTO DirCouncilMeeting (ID, Key_ID, Dat, Agenda, Result, Prim, IsInternally) VALUES
  (1, 131, timestamp '2024-09-12', 'Об утверждении инвестиционной программы', 'Программа утверждена', NULL, 'Y');
INSERT INTO ShareholdGenMeeting (ID, Key_ID, Dat, Agenda, Result, Prim, IsInternally, IsExtraordinary) VALUES
  (1, 131, timestamp '2024-06-20', 'Годовой отчет, распределение прибыли, избрание совета директоров', 'Решения приняты по всем вопросам', NULL, 'N', 'N');
