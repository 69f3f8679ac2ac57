Select * From SpDateName Order By ID
