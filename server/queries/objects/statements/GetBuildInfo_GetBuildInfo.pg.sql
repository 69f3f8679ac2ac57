select * from GetBuildInfo(:ID)
