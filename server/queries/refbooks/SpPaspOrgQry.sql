Select * From SpPaspOrg Order By ID
