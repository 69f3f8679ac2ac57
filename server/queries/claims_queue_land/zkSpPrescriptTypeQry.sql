Select * From zkSpPrescriptType Order By Name
