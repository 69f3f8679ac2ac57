-- The water company 302 is on the register of small and medium businesses by the tax office's extract, and came
-- into the register of subjects by the administration's order; its card's "Классификация" page (added through
-- the card's page choice) shows the first, its inclusion details the second.
INSERT INTO SpClassificationCategory (ID, Name, WorkName, IsEmergencySystem, NotNeedClassification) VALUES
 (13400, 'Реестр субъектов малого и среднего предпринимательства', 'SubjMSP', 'N', 'N');
INSERT INTO SpClassification (ID, SpClassificationCategory_ID, Name) VALUES
 (13400, 13400, 'Среднее предприятие'), (13401, 13400, 'Малое предприятие');
INSERT INTO Docs (ID, Key_ID, NDoc, DDoc, SpDocNapr_ID, SpDocType_ID, SpDocIst_ID, SpDocState_ID, Name, Files_ID, IsDel, User_ID, ChangeDat, AddUser_ID, AddDat) VALUES
  (13400, 302, 'ЮЭ9965-24-1874520', timestamp '2024-02-10', 6, 2, 1, 1,
   'Выписка из единого реестра субъектов малого и среднего предпринимательства', NULL, 'N', 1, timestamp '2024-02-10', 1, timestamp '2024-02-10'),
  (13401, 302, '118-р', timestamp '2019-03-12', 1, 1, 1, 1,
   'Распоряжение о включении предприятия в реестр субъектов', NULL, 'N', 1, timestamp '2019-03-12', 1, timestamp '2019-03-12');
INSERT INTO Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, Docs_ID, DocsOut_ID, BegDat, EndDat, Prim) VALUES
  (13400, 302, 13400, 13400, 13400, NULL, timestamp '2024-02-10', NULL, 'Сведения на 10.02.2024');
INSERT INTO ClassificationDocsLink (ID, Classification_ID, Docs_ID, IsOsn) VALUES (13400, 13400, 13400, 'Y');
INSERT INTO CreateDocsInLink (ID, Key_ID, Docs_ID, IsOsn) VALUES (13400, 302, 13401, 'Y');
-- the organisations' cards offer the classification as a page
INSERT INTO design.ReestrDockLinks (ID, Reestr_ID, SpDocks_ID, ShowTitle) VALUES (13400, 16, 27, false);
