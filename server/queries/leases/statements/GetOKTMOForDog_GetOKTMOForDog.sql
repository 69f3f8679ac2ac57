select dbo.GetOKTMOForDog(:ID)
