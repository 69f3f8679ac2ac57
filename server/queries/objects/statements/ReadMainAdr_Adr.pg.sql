select ID, SpAdrType_ID, SpArea_ID, SpGorod_ID, SpNP_ID, PostIndex, SpRai_ID, SpStreet_ID, Dom, Litera, Korpus, Kv, AdrOther
  from Adr
 where Key_ID = :ID and SpAdrType_ID = 0 and coalesce(IsDel, 'N') <> 'Y'
 order by ID
 limit 1
