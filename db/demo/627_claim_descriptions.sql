-- The descriptions of claims the claims filter offers from its book ("Описание иска").
insert into SpIskName (ID, Name) values
  (7700, 'О взыскании задолженности по арендной плате и пени'),
  (7701, 'О расторжении договора аренды и освобождении помещения');
