-- The land-lease contract 157/2020-012's own event and flag, shown on its card's "Прочее" page.
INSERT INTO SpDateName (ID, Name) VALUES (14340, 'Дата передачи участка по акту');
INSERT INTO SpCheckName (ID, Name, FullName) VALUES (14340, 'Участок огорожен', 'Участок огорожен арендатором');
INSERT INTO Dates (ID, Key_ID, SpDateName_ID, Dat, Prim) VALUES
  (14340, 700000001, 14340, timestamp '2020-05-20', 'Акт приема-передачи № 12');
INSERT INTO Checks (ID, Key_ID, SpCheckName_ID, Prim, ChangeUser_ID, ChangeDat) VALUES
  (14340, 700000001, 14340, 'Забор по периметру', 1, timestamp '2021-06-01');
