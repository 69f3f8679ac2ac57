-- The object indicators kept as codes: the storeys and flats of the two apartment buildings, the storey and
-- rooms of a flat in the first one; the flat's storey was corrected once (the earlier row is closed).
INSERT INTO Code (ID, Key_ID, SpCode_ID, Val, BegDat, EndDat, Prim) VALUES
  (9570, 110, 9, '5', timestamp '2010-03-01', NULL, 'По техническому паспорту'),
  (9571, 110, 7, '60', timestamp '2010-03-01', NULL, NULL),
  (9572, 111, 9, '9', timestamp '2010-03-01', NULL, 'По техническому паспорту'),
  (9573, 114, 10, '2', timestamp '2010-03-01', timestamp '2015-06-30', 'Ошибочно указан этаж'),
  (9574, 114, 10, '1', timestamp '2015-07-01', NULL, 'Исправлено по выписке ЕГРН'),
  (9575, 114, 8, '2', timestamp '2010-03-01', NULL, NULL);
