select 1
from CardLock l
where l.Key_ID in (select a.ID from Arenda a where a.ID = :ID and :T = 'Arenda'
                   union all
                   select a.Main_ID from Arenda a where a.ID = :ID and :T = 'Arenda'
                   union all
                   select a.ID from LArenda a where a.ID = :ID and :T = 'LArenda'
                   union all
                   select a.Main_ID from LArenda a where a.ID = :ID and :T = 'LArenda')
  and coalesce(l.BegDat, date '1900-01-01') <= GetTekDate()
  and coalesce(l.EndDat, date '2079-01-01') >= GetTekDate()
limit 1
