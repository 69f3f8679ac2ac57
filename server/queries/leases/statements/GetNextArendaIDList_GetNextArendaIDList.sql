select dbo.GetNextArendaIDList(:ID)
