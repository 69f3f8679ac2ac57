Select * From SpCode Order By ID
