Select * From SpDocNapr
