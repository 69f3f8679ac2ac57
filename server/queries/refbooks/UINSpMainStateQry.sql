Select * From UINSpMainState Order By ID
