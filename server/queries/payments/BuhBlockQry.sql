Select * From BuhBlock Order By Dat Desc, ID
