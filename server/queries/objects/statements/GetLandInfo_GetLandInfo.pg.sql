select * from GetLandInfo(:ID)
