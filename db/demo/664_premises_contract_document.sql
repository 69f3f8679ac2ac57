-- A lease contract among the documents of the basement premises 122, so that a search of the premises by a
-- contract-type document finds it; and the warehouse 126 counted in the sub-register of premises in blocks
-- of flats since 2015 (the register's sub-registers list has a row to find).
INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, EndDat, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, IsDel, User_ID,
                  ChangeDat, AddUser_ID, AddDat) VALUES
  (9600, 122, '122-А/2015', timestamp '2015-06-01', timestamp '2025-05-31', 3, 3, 2, 1,
   'Договор аренды нежилого помещения цокольного этажа', 'N', 1, timestamp '2015-06-01', 1, timestamp '2015-06-01');
INSERT INTO PodReestr (ID, Key_ID, SpPodReestr_ID, BegDat, EndDat, Docs_ID) VALUES
  (9600, 126, 61, timestamp '2015-02-10', NULL, NULL);
