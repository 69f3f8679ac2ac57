select GetMunDat(:ID)
