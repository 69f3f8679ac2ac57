select SpState_ID from (select ID, SpState_ID from Arenda union all select ID, SpState_ID from LArenda) a where a.ID = :ID
