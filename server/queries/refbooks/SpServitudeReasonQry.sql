Select * From SpServitudeReason Order By ID
