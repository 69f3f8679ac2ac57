Select * From SpOrgF Order By ID
