-- Premises of the register classified for the large-family queue: one flat included in the list and taken out
-- of it again (inclusion and exclusion documents with their links), one still listed.
INSERT INTO Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, Docs_ID, DocsOut_ID, BegDat, EndDat, Prim) VALUES
  (7500, 114, 3, 4, 9, 10, timestamp '2010-03-01', timestamp '2010-03-09', 'Включена в перечень для предоставления многодетным семьям'),
  (7501, 114, 3, 4, 10, NULL, timestamp '2011-01-01', NULL, 'Повторно включена в перечень');
INSERT INTO ClassificationDocsLink (ID, Classification_ID, Docs_ID, IsOsn) VALUES
  (7500, 7500, 9, 'Y'), (7501, 7501, 10, 'Y');
INSERT INTO ClassificationDocsOutLink (ID, Classification_ID, Docs_ID, IsOsn) VALUES
  (7502, 7500, 10, 'Y');
