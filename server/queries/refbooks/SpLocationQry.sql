Select * From SpLocation Order By ID
