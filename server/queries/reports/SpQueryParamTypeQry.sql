Select * From SpQueryParamType Order By Name
