Select * From SpReestr Where Reestr_ID Is Not Null Order By ID
