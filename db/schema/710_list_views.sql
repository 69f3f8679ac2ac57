-- The main address of each card (the first live address row of kind 0) with the names of its town,
-- street, settlement, district and area (the town's own area when the address names none), as the
-- main lists show it. The first row is found by the card's key, not by a DISTINCT ON over every
-- address: a list joining the view reaches the addresses of its page's cards only.
CREATE VIEW sysMainAdrView AS
  SELECT a.Key_ID, a.ID, a.SpAdrType_ID, a.SpGorod_ID, a.SpStreet_ID, a.SpRai_ID, a.PostIndex,
         a.Dom, a.Litera, a.Korpus, a.Kv, a.AdrOther, a.SpArea_ID, a.SpNP_ID, a.Room, a.DopField1, a.DopField2,
         st.Name::varchar(64) AS Street, g.Name::varchar(64) AS Gorod, np.Name::varchar(64) AS NP,
         r.Name::varchar(32) AS Rai, aa.Name::varchar(64) AS AdrArea
    FROM Adr a
    LEFT JOIN SpGorod g ON g.ID = a.SpGorod_ID
    LEFT JOIN SpStreet st ON st.ID = a.SpStreet_ID
    LEFT JOIN SpNP np ON np.ID = a.SpNP_ID
    LEFT JOIN SpRai r ON r.ID = a.SpRai_ID
    LEFT JOIN SpArea aa ON aa.ID = coalesce(a.SpArea_ID, g.SpArea_ID)
   WHERE a.SpAdrType_ID = 0 AND coalesce(a.IsDel, 'N') <> 'Y'
     AND a.ID = (SELECT min(b.ID) FROM Adr b
                  WHERE b.Key_ID = a.Key_ID AND b.SpAdrType_ID = 0 AND coalesce(b.IsDel, 'N') <> 'Y');
