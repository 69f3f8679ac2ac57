Select * From zkSpPrescriptText Order By Name
