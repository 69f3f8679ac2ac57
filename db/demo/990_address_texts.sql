-- The address rows keep the names of their books' entries and the whole address as one text, as the
-- address card writes them.
UPDATE Adr a
   SET GorodPrefix = gp.Prefix, Gorod = g.Name, Rai = r.Name, NPPrefix = np.Prefix, NP = n.Name,
       StreetPrefix = sp.Prefix, Street = s.Name,
       FullAdrStr = concat_ws(', ',
         nullif(concat_ws(' ', gp.Prefix, g.Name), ''),
         nullif(concat_ws(' ', np.Prefix, n.Name), ''),
         nullif(concat_ws(' ', sp.Prefix, s.Name), ''),
         'д. ' || nullif(a.Dom, ''), nullif(a.Litera, ''), 'корп. ' || nullif(a.Korpus, ''),
         'кв. ' || nullif(a.Kv, ''), 'ком. ' || nullif(a.Room, ''), nullif(a.AdrOther, ''))
  FROM Adr x
  LEFT JOIN SpGorod g ON g.ID = x.SpGorod_ID
  LEFT JOIN SpGorodPrefix gp ON gp.ID = g.SpGorodPrefix_ID
  LEFT JOIN SpRai r ON r.ID = x.SpRai_ID
  LEFT JOIN SpNP n ON n.ID = x.SpNP_ID
  LEFT JOIN SpGorodPrefix np ON np.ID = n.SpGorodPrefix_ID
  LEFT JOIN SpStreet s ON s.ID = x.SpStreet_ID
  LEFT JOIN SpStreetPrefix sp ON sp.ID = s.SpStreetPrefix_ID
 WHERE x.ID = a.ID;

-- The department's registers write an address without a dangling separator.
UPDATE SpReestr SET AdrMask = '{[tG] [G]}{, [tN] [N]}{, [tS] [S]}{, д. [D]}{ лит. [L]}{, корп. [KR]}{, кв. [K]}{, [O]}'
 WHERE AdrMask IS NULL;

-- and the records keep their main address as the lists show it
SELECT public.EnableFAdressMask();
