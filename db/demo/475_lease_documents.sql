-- The basis of the lease 130/2024-009 that replaced 130/2019-031: the order to conclude it, the protocol
-- of the applications and the hand-over act of the premises, on its card's "Документы" page.
INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) VALUES
  (5800, 6, '1204-р', timestamp '2023-12-20', 1, 1, 1, 1, 'Распоряжение о заключении договора аренды нежилого помещения', 'N', 1, timestamp '2023-12-20', 1, timestamp '2023-12-20'),
  (5801, 6, '17', timestamp '2023-12-27', 3, 1, 1, 1, 'Протокол рассмотрения заявок на право аренды', 'N', 1, timestamp '2023-12-27', 1, timestamp '2023-12-27'),
  (5802, 6, 'б/н', timestamp '2024-01-01', 4, 2, 1, 1, 'Акт приема-передачи нежилого помещения', 'N', 1, timestamp '2024-01-01', 1, timestamp '2024-01-01');
