Select * From SpCheckName Order By ID
