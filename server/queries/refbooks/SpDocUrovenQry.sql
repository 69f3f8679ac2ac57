Select * From SpDocUroven Order By ID
