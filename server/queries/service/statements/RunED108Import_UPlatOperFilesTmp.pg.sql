select case when exists(select 1 from UPlatOperFilesTmp where UPlatOper_ID = :ID and Type = 'ED108') then 1 else 0 end as IsED108
