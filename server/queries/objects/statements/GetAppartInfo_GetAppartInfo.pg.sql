select * from GetAppartInfo(:ID)
