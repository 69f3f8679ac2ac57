-- Demo rows: a boiler-house building whose premises are not yet linked to it, for the buildings card.

INSERT INTO Build (ID, Total_S, Build_Year, K_Terr, SpBase_ID, SpKatBuild_ID, Prim) VALUES
  (106, 318.6, 1967, 1.0, 1, 3, 'Отдельно стоящее здание котельной, помещения подлежат включению');

INSERT INTO Adr (ID, Key_ID, SpAdrType_ID, SpArea_ID, SpGorod_ID, SpNP_ID, SpRai_ID, SpStreet_ID, PostIndex, Dom, Litera, Korpus, Kv, Room, AdrOther) VALUES
  (340, 106, 0, NULL, 1, NULL, 1, 7, 344070, '2', NULL, NULL, NULL, NULL, NULL);
