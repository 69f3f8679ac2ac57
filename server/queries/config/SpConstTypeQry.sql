Select * From spConstType Order By ID
