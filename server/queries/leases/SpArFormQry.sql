Select * From SpArForm
