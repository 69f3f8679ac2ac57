select greatest(AdmUserCanMain(:User, coalesce(c.SpBase_ID, 0), c.Reestr, -1, coalesce(c.SpState_ID, -1), :Oper, '', '', -1),
                AdmUserCanMain(:User, 0, c.Reestr, -1, coalesce(c.SpState_ID, -1), :Oper, '', '', -1))
from (select a.SpArDogType_ID as Reestr, a.SpBase_ID, a.SpState_ID from Arenda a where a.ID = :Key
      union all
      select l.SpLArDogType_ID, l.SpBase_ID, l.SpState_ID from LArenda l where l.ID = :Key) c
where c.Reestr is not null
