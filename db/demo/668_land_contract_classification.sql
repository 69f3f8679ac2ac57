-- The land-lease contract 157/2020-012 is classed by the decree that granted the plot as one of a plot in
-- the water main's protection zone; its card's "Прочее" page shows the class with the decree as its basis.
INSERT INTO Classification (ID, Key_ID, SpClassificationCategory_ID, SpClassification_ID, Docs_ID, DocsOut_ID, BegDat, EndDat, Prim) VALUES
  (14580, 700000001, 12700, 12700, 955001, NULL, timestamp '2020-04-28', NULL, 'Участок в охранной зоне водопровода');
INSERT INTO ClassificationDocsLink (ID, Classification_ID, Docs_ID, IsOsn) VALUES (14580, 14580, 955001, 'Y');
