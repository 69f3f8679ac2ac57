select dbo.GetPredArendaIDList(:ID)
