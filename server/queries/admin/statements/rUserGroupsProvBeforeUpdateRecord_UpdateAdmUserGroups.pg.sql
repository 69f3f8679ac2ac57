update AdmUserGroups set IsDel = 'Y', DelUser_ID = :User, DelDat = date_trunc('minute', localtimestamp) where ID = :ID
