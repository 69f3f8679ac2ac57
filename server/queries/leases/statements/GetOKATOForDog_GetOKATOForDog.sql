select dbo.GetOKATOForDog(:ID)
